// Where find first puts each field of the entry it found in the 43-byte disk transfer area.
#pragma once

#include <cstddef>

namespace dos {

constexpr size_t kTransferAreaSize = 43;
constexpr size_t kSearchStateOffset = 0;
constexpr size_t kSearchStateSize = 21;
constexpr size_t kAttributeOffset = 21;
constexpr size_t kTimeOffset = 22;
constexpr size_t kDateOffset = 24;
constexpr size_t kSizeOffset = 26;
constexpr size_t kNameOffset = 30;
constexpr size_t kNameFieldSize = 13;

}  // namespace dos

// How a DOS file service opens a file.
#pragma once

#include <cstdint>

namespace dos {

enum class OpenMode : uint8_t { kRead, kWrite, kReadWrite };

}  // namespace dos

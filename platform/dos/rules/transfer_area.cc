#include "dos/transfer_area.h"

#include <algorithm>
#include <cstring>

namespace dos {

namespace {

constexpr size_t kStatePatternOffset = 1;
constexpr size_t kStateMaskOffset = kStatePatternOffset + kNameFormLength;
constexpr unsigned kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;

void PutLittleEndian(std::span<uint8_t> at, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) {
    at[i] = static_cast<uint8_t>((value >> (kByteBits * i)) & kByteMask);
  }
}

}  // namespace

void WriteTransferArea(const SearchState& state, const FoundEntry& entry,
                       std::span<uint8_t, kTransferAreaSize> area) {
  std::memset(area.data() + kSearchStateOffset, 0, kSearchStateSize);
  area[kSearchStateOffset] = state.drive;
  std::memcpy(area.data() + kSearchStateOffset + kStatePatternOffset, state.pattern.data(),
              state.pattern.size());
  area[kSearchStateOffset + kStateMaskOffset] = state.mask;
  area[kAttributeOffset] = entry.attribute;
  PutLittleEndian(area.subspan(kTimeOffset), entry.stamp.time, 2);
  PutLittleEndian(area.subspan(kDateOffset), entry.stamp.date, 2);
  PutLittleEndian(area.subspan(kSizeOffset), entry.size, 4);
  const std::string_view name = entry.name.View();
  static_assert(ShortNameText::kMostLength < kNameFieldSize);
  std::memcpy(area.data() + kNameOffset, name.data(), name.size());
  area[kNameOffset + name.size()] = 0;
}

std::string TransferAreaView::Name() const {
  const std::span<const uint8_t, kNameFieldSize> field = NameField();
  return std::string(field.begin(), std::find(field.begin(), field.end(), uint8_t{0}));
}

}  // namespace dos

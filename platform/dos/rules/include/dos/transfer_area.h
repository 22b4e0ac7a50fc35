// The 43-byte disk transfer area that a find first fills, and the entry it reports: written
// by the DOS side, read back field by field by the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "dos/date_time_words.h"
#include "dos/dos_name.h"
#include "dos/transfer_area_layout.h"

namespace dos {

constexpr uint8_t kReadOnlyAttribute = 0x01;
constexpr uint8_t kHiddenAttribute = 0x02;
constexpr uint8_t kSystemAttribute = 0x04;
constexpr uint8_t kVolumeLabelAttribute = 0x08;
constexpr uint8_t kDirectoryAttribute = 0x10;
constexpr uint8_t kArchiveAttribute = 0x20;

struct FoundEntry {
  uint8_t attribute = 0;
  DosTimestamp stamp;
  uint32_t size = 0;
  ShortNameText name;  // NAME.EXT in capitals
};

// What the search state bytes hold: the drive (1 = A:, 0 = a host path), the searched name's
// form and the mask, as DOS keeps them for a find next.
struct SearchState {
  uint8_t drive = 0;
  NameForm pattern{};
  uint8_t mask = 0;
};

// Writes the entry into `area`: search state, attribute, time, date, size (low word first)
// and the name with its zero byte; the bytes behind the zero byte stay as they were.
void WriteTransferArea(const SearchState& state, const FoundEntry& entry,
                       std::span<uint8_t, kTransferAreaSize> area);

// The fields of the entry a find first left in a transfer area, read where it put them.
class TransferAreaView {
 public:
  explicit TransferAreaView(std::span<const uint8_t, kTransferAreaSize> area) : area_(area) {}

  uint8_t Attribute() const { return area_[kAttributeOffset]; }
  // Read for every lookup, so kept where callers inline them.
  uint16_t Time() const { return static_cast<uint16_t>(LittleEndianAt(kTimeOffset, 2)); }
  uint16_t Date() const { return static_cast<uint16_t>(LittleEndianAt(kDateOffset, 2)); }
  uint32_t Size() const { return LittleEndianAt(kSizeOffset, 4); }
  // The name field whole: the name ends at its first zero byte, and the bytes behind it may be
  // left from an earlier search.
  std::span<const uint8_t, kNameFieldSize> NameField() const {
    return area_.subspan<kNameOffset, kNameFieldSize>();
  }
  // The name up to its zero byte.
  std::string Name() const;

 private:
  // The words of the area are stored low byte first.
  uint32_t LittleEndianAt(size_t offset, size_t bytes) const {
    uint32_t value = 0;
    for (size_t i = bytes; i > 0; --i) value = (value << 8) | area_[offset + i - 1];
    return value;
  }

  std::span<const uint8_t, kTransferAreaSize> area_;
};

}  // namespace dos

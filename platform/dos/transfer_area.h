// The 43-byte disk transfer area that a find first fills, and the entry it reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "dos/dos_name.h"
#include "dos/dos_timestamp.h"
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
  std::string name;  // NAME.EXT in capitals, at most 12 characters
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

}  // namespace dos

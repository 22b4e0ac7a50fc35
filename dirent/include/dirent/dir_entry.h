// The directory entry as the program keeps it: the fields of one find-first result.
#pragma once

#include <array>
#include <cstdint>

#include "dos/transfer_area_layout.h"

namespace dirent {

// The transfer area's name field, copied whole.
constexpr size_t kEntryNameWidth = dos::kNameFieldSize;

struct DirEntry {
  // The name field copied whole: the name ends at its first zero byte, the rest is left-over.
  std::array<uint8_t, kEntryNameWidth> name{};
  int32_t size = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  int16_t attribute = 0;  // 0 to 255

  friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

}  // namespace dirent

// Find first through the register interface, as the program calls it, with the transfer
// area's fields decoded for tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/transfer_area.h"

namespace testing_support {

struct SearchAnswer {
  bool carry = false;
  uint16_t ax = 0;
  std::array<uint8_t, dos::kTransferAreaSize> area{};

  uint8_t Attribute() const { return area[dos::kAttributeOffset]; }
  uint16_t Time() const;
  uint16_t Date() const;
  uint32_t Size() const;
  // The name up to its zero byte.
  std::string Name() const;
};

// Reserves the transfer area and a specification buffer in the services' data segment once,
// then sets the transfer area (AH=1Ah) and finds first (AH=4Eh) for each search.
class SearchCall {
 public:
  explicit SearchCall(dos::DosServices& dos);

  SearchAnswer Find(std::string_view specification, uint16_t mask = kAllAttributes);
  // The transfer area's bytes as they stand in the data segment.
  std::span<uint8_t> Area();

  static constexpr uint16_t kAllAttributes = 0x3F;
  static constexpr uint16_t kSpecificationSize = 512;

 private:
  dos::DosServices& dos_;
  uint16_t area_offset_;
  uint16_t specification_offset_;
};

}  // namespace testing_support

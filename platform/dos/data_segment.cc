#include <cassert>

#include "dos/dos_services.h"
#include "dos/host/zeroed_memory.h"

namespace dos {

DataSegment::DataSegment() : bytes_(AllocateZeroedMemory(kSize)) {}

void DataSegment::FreeBytes::operator()(uint8_t* bytes) const {
  FreeZeroedMemory(bytes, kSize);
}

uint16_t DataSegment::Reserve(uint16_t size) {
  assert(reserved_ + size <= kSize);
  const auto offset = static_cast<uint16_t>(reserved_);
  reserved_ += size;
  return offset;
}

}  // namespace dos

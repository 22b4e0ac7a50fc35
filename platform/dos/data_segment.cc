#include <cassert>

#include "dos/dos_services.h"

namespace dos {

uint16_t DataSegment::Reserve(uint16_t size) {
  assert(reserved_ + size <= kSize);
  const auto offset = static_cast<uint16_t>(reserved_);
  reserved_ += size;
  return offset;
}

}  // namespace dos

#include <cassert>

#include "dos/dos_services.h"

namespace dos {

uint16_t DataSegment::Reserve(uint16_t size) {
  assert(reserved_ + size <= kSize);
  const auto offset = static_cast<uint16_t>(reserved_);
  reserved_ += size;
  return offset;
}

std::span<uint8_t> DataSegment::Bytes(uint16_t offset, uint16_t size) {
  assert(size_t{offset} + size <= kSize);
  return std::span<uint8_t>(bytes_).subspan(offset, size);
}

std::span<const uint8_t> DataSegment::Bytes(uint16_t offset, uint16_t size) const {
  assert(size_t{offset} + size <= kSize);
  return std::span<const uint8_t>(bytes_).subspan(offset, size);
}

std::span<const uint8_t> DataSegment::From(uint16_t offset) const {
  return std::span<const uint8_t>(bytes_).subspan(offset);
}

}  // namespace dos

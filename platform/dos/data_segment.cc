#include <cassert>
#include <cstdlib>
#include <new>

#include "dos/dos_services.h"

namespace dos {

namespace {

uint8_t* ZeroedBytes(size_t size) {
  void* bytes = std::calloc(size, 1);
  if (bytes == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(bytes);
}

}  // namespace

DataSegment::DataSegment() : bytes_(ZeroedBytes(kSize)) {}

void DataSegment::FreeBytes::operator()(uint8_t* bytes) const {
  std::free(bytes);
}

uint16_t DataSegment::Reserve(uint16_t size) {
  assert(reserved_ + size <= kSize);
  const auto offset = static_cast<uint16_t>(reserved_);
  reserved_ += size;
  return offset;
}

}  // namespace dos

// Memory that the host gives as zero pages, each filled in when first touched: a large buffer
// costs a run only the pages it uses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// `size` bytes, all zero; throws std::bad_alloc when the host has none to give.
uint8_t* AllocateZeroedMemory(size_t size);
// Gives back what AllocateZeroedMemory(size) gave.
void FreeZeroedMemory(uint8_t* memory, size_t size);

}  // namespace dos

#include "dos/host/zeroed_memory.h"

#include <sys/mman.h>

#include <new>

namespace dos {

uint8_t* AllocateZeroedMemory(size_t size) {
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return static_cast<uint8_t*>(memory);
}

void FreeZeroedMemory(uint8_t* memory, size_t size) {
  munmap(memory, size);
}

}  // namespace dos

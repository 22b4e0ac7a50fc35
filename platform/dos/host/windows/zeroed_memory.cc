#include "dos/host/zeroed_memory.h"

#include <windows.h>

#include <new>

namespace dos {

uint8_t* AllocateZeroedMemory(size_t size) {
  void* memory = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (memory == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(memory);
}

void FreeZeroedMemory(uint8_t* memory, size_t) {
  VirtualFree(memory, 0, MEM_RELEASE);
}

}  // namespace dos

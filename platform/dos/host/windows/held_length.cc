#include "dos/host/held_length.h"

namespace dos {

// Windows has no lease that tells a reader of a coming change in time: every answer asks.

void LetGoOfHeldLength() {}

HeldLength::~HeldLength() = default;

DosResult<int64_t> HeldLength::Of(HostDescriptor file) {
  return SeekHostFileToEnd(file);
}

void HeldLength::Forget(HostDescriptor) {}

bool HeldLength::Holds(HostDescriptor) const {
  return false;
}

}  // namespace dos

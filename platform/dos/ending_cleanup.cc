#include "dos/ending_cleanup.h"

#include "dos/host/held_length.h"
#include "dos/host/replacement_file.h"

namespace dos {

void RemovePendingFiles() {
  RemovePendingReplacementFiles();
}

void LetGoBeforeStopping() {
  LetGoOfHeldLength();
}

}  // namespace dos

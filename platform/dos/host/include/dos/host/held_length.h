// The length of an open file, asked before every record of a large FAREA.DAT. Where the host
// can promise that no other program changes a file this one only reads without telling it
// first, the length is kept in memory and answered from there until it is told; everywhere
// else, and from then on, every answer asks the system.
//
// On Linux the promise is a read lease on a local filesystem: an open for writing or a
// truncation by anyone waits until the lease is let go, and the holder gets a signal first,
// whose handler lets go at once. So a length answered from memory is the file's length at
// the moment it is asked, as a system call would have answered it.
#pragma once

#include <cstdint>

#include "dos/dos_error.h"
#include "dos/host/host_file.h"

namespace dos {

// Lets go of the lease now, from a signal handler too: before the process stops, so that no
// other program waits on a stopped one. The length is asked of the system from the next call.
void LetGoOfHeldLength();

class HeldLength {
 public:
  HeldLength() = default;
  ~HeldLength();
  HeldLength(const HeldLength&) = delete;
  HeldLength& operator=(const HeldLength&) = delete;

  // A file asked this many times in a row is held from then on, when the host allows it: the
  // lease costs about as many system calls as a small board asks lengths.
  static constexpr int kAsksBeforeHeld = 32;

  // The length of `file` now, as SeekHostFileToEnd answers it.
  DosResult<int64_t> Of(HostDescriptor file);
  // To be called before `file` is closed.
  void Forget(HostDescriptor file);
  // Whether the length of `file` is answered from memory (what tests look at).
  bool Holds(HostDescriptor file) const;

 private:
  static constexpr HostDescriptor kNone = -1;
  HostDescriptor last_asked_ = kNone;
  int asks_in_a_row_ = 0;
  HostDescriptor held_ = kNone;
  bool tried_ = false;  // one file is held at most once: FAREA.DAT
  int64_t length_ = 0;
};

}  // namespace dos

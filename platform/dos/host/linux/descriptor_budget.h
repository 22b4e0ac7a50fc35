// The descriptors the layer keeps open (directories whose names it stats one by one) are a
// budget taken from what the process may still open when the layer first keeps one: the
// momentary ones (listings, files) must always find room, so a board's areas never depend on
// the descriptor limit.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

namespace dos {

// A descriptor of the directory `path` (O_PATH), kept open for stats of the names in it, when
// the budget has room and the host opens it; else -1, and names in it are asked by their whole
// path.
int OpenKeptDirectory(const std::string& path);
// Closes a descriptor OpenKeptDirectory gave, and gives its place back.
void CloseKeptDirectory(int descriptor);
// How many times kept descriptors were asked back; read before every stat through one.
extern std::atomic<uint64_t> kept_descriptors_asked_back;
// Whether kept descriptors were asked back since `seen` (0 at first), which it brings up to
// date: their holder closes them at its next use.
inline bool KeptDescriptorsAskedBack(uint64_t& seen) {
  const uint64_t now = kept_descriptors_asked_back.load(std::memory_order_relaxed);
  if (now == seen) return false;
  seen = now;
  return true;
}
// Closes every descriptor the calling thread keeps for its own stats (host_stat.cc holds them).
void GiveBackThisThreadsDescriptors();

// After an open failed with `error`: true when the process was out of descriptors (EMFILE,
// ENFILE) and trying again is worth it, kept descriptors having been asked back (this thread's
// closed at once) and a moment waited for momentary ones of other threads to close; `attempt`
// counts the tries. False leaves `error` in errno.
bool RoomMadeAfter(int error, int& attempt);

// `open()`, a call that returns a descriptor or -1 with errno set, tried again while the
// process is out of descriptors and room can be made.
template <typename Open>
int OpenWithRoom(Open open) {
  int attempt = 0;
  for (;;) {
    const int descriptor = open();
    if (descriptor >= 0 || !RoomMadeAfter(errno, attempt)) return descriptor;
  }
}

}  // namespace dos

// A thread for the lookups ahead of the walk, started the way the host needs it: signals go to
// the walk's thread only (whose state their handlers restore), and its stack is of a size of
// its own, so that a small `ulimit -s` does not decide whether a run survives.
#pragma once

#include <functional>
#include <memory>

namespace dos {

class HostThread {
 public:
  // Runs `body` on a new thread; nothing when the host refuses another thread (a process limit).
  static std::unique_ptr<HostThread> Start(std::function<void()> body);
  // Waits for the thread's end.
  virtual ~HostThread() = default;

  // Asked by the thread itself: it never preempts another on waking, it waits for a free
  // processor, as the walk bounds the run.
  static void YieldToOthersOnWaking();
  // One round of a thread that waits awake for another's word: it lets the processor rest.
  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  // The processors the process may run its threads on, at least 1.
  static unsigned Processors();
};

}  // namespace dos

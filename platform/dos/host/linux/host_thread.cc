#include "dos/host/host_thread.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "descriptor_table.h"

namespace dos {

namespace {

// A helper stats names and reads listings; a listing is sorted on the heap. Glibc would
// otherwise give it RLIMIT_STACK, which may be a few kilobytes.
constexpr size_t kStackBytes = size_t{1} << 20;

class PosixThread : public HostThread {
 public:
  explicit PosixThread(std::function<void()> body) : body_(std::move(body)) {}
  ~PosixThread() override {
    if (started_) pthread_join(thread_, nullptr);
  }

  bool Start() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kStackBytes);
    // It inherits this thread's mask: every signal blocked while it starts.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    started_ = pthread_create(&thread_, &attributes, Run, this) == 0;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    pthread_attr_destroy(&attributes);
    return started_;
  }

 private:
  static void* Run(void* self) {
    static_cast<PosixThread*>(self)->body_();
    return nullptr;
  }

  std::function<void()> body_;
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace

std::unique_ptr<HostThread> HostThread::Start(std::function<void()> body) {
  // Before the first helper, while the walk's is the process's only thread.
  GrowDescriptorTableOnce();
  auto thread = std::make_unique<PosixThread>(std::move(body));
  if (!thread->Start()) return nullptr;
  return thread;
}

void HostThread::YieldToOthersOnWaking() {
  const sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
}

unsigned HostThread::Processors() {
  // The process's own affinity, one call: the count of processors online is read from sysfs,
  // three calls at every start.
  cpu_set_t processors;
  CPU_ZERO(&processors);
  // More processors than a cpu_set_t holds: the count online.
  if (sched_getaffinity(0, sizeof processors, &processors) != 0) {
    return std::max(std::thread::hardware_concurrency(), 1U);
  }
  return static_cast<unsigned>(std::max(CPU_COUNT(&processors), 1));
}

}  // namespace dos

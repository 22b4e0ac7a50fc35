#include "dos/host/host_thread.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace dos {

namespace {

// Windows has no signals to keep from a thread, and gives each thread the stack the program
// was linked with.
class StandardThread : public HostThread {
 public:
  explicit StandardThread(std::thread thread) : thread_(std::move(thread)) {}
  ~StandardThread() override { thread_.join(); }

 private:
  std::thread thread_;
};

}  // namespace

std::unique_ptr<HostThread> HostThread::Start(std::function<void()> body) {
  try {
    return std::make_unique<StandardThread>(std::thread(std::move(body)));
  } catch (const std::system_error&) {
    return nullptr;
  }
}

void HostThread::YieldToOthersOnWaking() {}

unsigned HostThread::Processors() {
  return std::max(std::thread::hardware_concurrency(), 1U);
}

}  // namespace dos

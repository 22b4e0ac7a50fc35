// The descriptor table is grown before the first helper thread starts, while the process has
// one thread: grown later, every helper's open would stall with it.
#include "dos/host/host_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

namespace {

// The slots of this process's descriptor table, as /proc/self/status says.
long TableSlots() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("FDSize:")) return std::stol(line.substr(7));
  }
  return -1;
}

TEST(HostThreadTest, TheFirstHelperFindsTheDescriptorTableGrown) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  const long wanted = static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1024));
  std::atomic<long> seen_by_helper{0};
  {
    const auto helper = dos::HostThread::Start([&] { seen_by_helper = TableSlots(); });
    ASSERT_NE(helper, nullptr);
  }
  EXPECT_GE(seen_by_helper.load(), wanted);
}

}  // namespace

// The descriptor table is grown before the first helper thread starts, while the process has
// one thread: grown later, every helper's open would stall with it. The machine's lookahead
// counts the processors the process may run on.
#include "dos/host/host_thread.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

#include "dos/lookahead_width.h"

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

TEST(HostThreadTest, TheMachinesLookaheadCountsTheProcessorsThisProcessMayRunOn) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  if (CPU_COUNT(&allowed) < 3) GTEST_SKIP() << "fewer than 3 processors to choose 2 of";
  // Two of the allowed processors, as `taskset` would give them.
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const dos::LookaheadWidth narrowed = dos::MachineLookaheadWidth();
  ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(narrowed.in_flight, 2U);
}

}  // namespace

#include "descriptor_table.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace dos {
namespace {

// The kernel's default soft limit, and room for the few hundred descriptors the widest
// lookahead keeps; the table costs 8 KiB.
constexpr rlim_t kHighestDescriptor = 1023;

void GrowDescriptorTable() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < 1) return;
  const rlim_t highest = std::min(limit.rlim_cur - 1, kHighestDescriptor);
  // A descriptor at the highest number grows the table to hold it; the table stays that size
  // when the descriptor is closed.
  const int grown = fcntl(0, F_DUPFD_CLOEXEC, static_cast<int>(highest));
  if (grown >= 0) close(grown);
}

}  // namespace

void GrowDescriptorTableOnce() {
  static std::once_flag grown;
  std::call_once(grown, GrowDescriptorTable);
}

}  // namespace dos

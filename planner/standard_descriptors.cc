#include "planner/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace planner {
namespace {

constexpr int kStandardDescriptors = 3;
constexpr int kStandardOutput = 1;

bool IsClosed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

StandardDescriptors OpenClosedStandardDescriptors() {
  StandardDescriptors state;
  for (int fd = 0; fd < kStandardDescriptors; ++fd) {
    if (!IsClosed(fd)) continue;
    if (fd == kStandardOutput) state.output_was_closed = true;
    // The lowest free number is `fd` itself, since every lower one is open by now.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return state;
}

}  // namespace planner

#include "standard_descriptors.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>

namespace planner {
namespace {

constexpr int kStandardDescriptors = 3;
constexpr int kStandardOutput = 1;

// The host's two differences: how a closed descriptor shows, and the null device's name.
#ifdef _WIN32
constexpr char kNullDevice[] = "NUL";

// A descriptor the C runtime has no handle for (a process started without that handle).
bool IsClosed(int fd) {
  return _get_osfhandle(fd) < 0;
}
#else
constexpr char kNullDevice[] = "/dev/null";

bool IsClosed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}
#endif

}  // namespace

StandardDescriptors OpenClosedStandardDescriptors() {
  StandardDescriptors state;
  for (int fd = 0; fd < kStandardDescriptors; ++fd) {
    if (!IsClosed(fd)) continue;
    if (fd == kStandardOutput) state.output_was_closed = true;
    // The lowest free number is `fd` itself, since every lower one is open by now.
    const int opened = open(kNullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return state;
}

}  // namespace planner

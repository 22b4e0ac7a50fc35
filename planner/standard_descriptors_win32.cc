#include <fcntl.h>
#include <io.h>

#include "planner/standard_descriptors.h"

namespace planner {
namespace {

constexpr int kStandardDescriptors = 3;
constexpr int kStandardOutput = 1;

// A descriptor the C runtime has no handle for (a process started without that handle).
bool IsClosed(int fd) {
  return _get_osfhandle(fd) < 0;
}

}  // namespace

StandardDescriptors OpenClosedStandardDescriptors() {
  StandardDescriptors state;
  for (int fd = 0; fd < kStandardDescriptors; ++fd) {
    if (!IsClosed(fd)) continue;
    if (fd == kStandardOutput) state.output_was_closed = true;
    const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened != fd && opened >= 0) {
      _dup2(opened, fd);
      _close(opened);
    }
  }
  return state;
}

}  // namespace planner

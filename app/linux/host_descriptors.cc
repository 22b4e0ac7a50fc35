#include "host_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace app {

bool IsClosedDescriptor(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

void OpenNullDeviceAs(int fd) {
  // The lowest free number is `fd` itself, since every lower one is open by now.
  const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  if (opened != fd && opened >= 0) {
    dup2(opened, fd);
    close(opened);
  }
}

}  // namespace app

#include "host_descriptors.h"

#include <fcntl.h>
#include <io.h>

namespace app {

// A descriptor the C runtime has no handle for (a process started without that handle).
bool IsClosedDescriptor(int fd) {
  return _get_osfhandle(fd) < 0;
}

void OpenNullDeviceAs(int fd) {
  // The lowest free number is `fd` itself, since every lower one is open by now.
  const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
  if (opened != fd && opened >= 0) {
    _dup2(opened, fd);
    _close(opened);
  }
}

}  // namespace app

#include "dos/host_drives.h"

namespace dos {

DriveMap HostDefaultDrives() {
  return {{'C', "/"}};
}

}  // namespace dos

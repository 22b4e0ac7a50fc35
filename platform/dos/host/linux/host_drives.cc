#include "dos/host/host_drives.h"

namespace dos {

std::map<char, std::string> HostDefaultDrives() {
  return {{'C', "/"}};
}

}  // namespace dos

#include "dos/host_faults.h"

#include <cerrno>

namespace dos {

void HostFaults::Note(const std::string& host_path, int error) {
  if (error == 0 || error == ENOENT || error == ENOTDIR) return;
  if (!noted_paths_.insert(host_path).second) return;
  faults_.push_back({host_path, error});
}

}  // namespace dos

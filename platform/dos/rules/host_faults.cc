#include "dos/host_faults.h"

#include <cerrno>

namespace dos {

void HostFaults::NoteFailure(const std::string& host_path, int error) {
  // A name too long for the host cannot exist there either: DOS says the path is not found.
  if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) return;
  if (!noted_paths_.insert(host_path).second) return;
  faults_.push_back({host_path, error});
}

}  // namespace dos

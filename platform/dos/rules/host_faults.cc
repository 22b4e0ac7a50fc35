#include "dos/host_faults.h"

namespace dos {

void HostFaults::NoteFailure(const std::string& host_path, HostError error) {
  // A name too long for the host cannot exist there either: DOS says the path is not found.
  if (error == HostError::no_such_file_or_directory || error == HostError::not_a_directory ||
      error == HostError::filename_too_long) {
    return;
  }
  if (!noted_paths_.insert(host_path).second) return;
  faults_.push_back({host_path, error});
}

}  // namespace dos

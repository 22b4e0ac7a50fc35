// Failures of the host that DOS has no word for (permission denied, an I/O error), met while
// looking names up: DOS answers them as a missing name, so they are kept here, once per host
// path, for the run to name at its end.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "dos/host_error.h"

namespace dos {

struct HostFault {
  std::string host_path;
  HostError error;
};

class HostFaults {
 public:
  // Notes that a call on `host_path` failed with `error`, unless the error only says that a
  // name does not exist or cannot (DOS's "File not found" and "Path not found").
  // Asked after every stat, so a success costs no call.
  void Note(const std::string& host_path, HostError error) {
    if (error != kHostOk) NoteFailure(host_path, error);
  }
  const std::vector<HostFault>& All() const { return faults_; }

 private:
  void NoteFailure(const std::string& host_path, HostError error);

  std::vector<HostFault> faults_;
  std::unordered_set<std::string> noted_paths_;
};

}  // namespace dos

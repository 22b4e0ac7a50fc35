// Failures of the host that DOS has no word for (permission denied, an I/O error), met while
// looking names up: DOS answers them as a missing name, so they are kept here, once per host
// path, for the run to name at its end. So is a file left holding an earlier run's content.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "dos/host_error.h"

namespace dos {

enum class HostFaultKind : uint8_t {
  kLookup,     // a name could not be looked up
  kStaleFile,  // a file the run replaces kept what it held, and could not be emptied
};

struct HostFault {
  std::string host_path;
  HostError error;
  HostFaultKind kind = HostFaultKind::kLookup;
};

class HostFaults {
 public:
  // Notes that a call on `host_path` failed with `error`, unless the error only says that a
  // name does not exist or cannot (DOS's "File not found" and "Path not found").
  // Asked after every stat, so a success costs no call.
  void Note(const std::string& host_path, HostError error) {
    if (error != kHostOk) NoteFailure(host_path, error);
  }
  // Notes that `host_path` still holds what it held before the run, which `error` kept it from
  // emptying.
  void NoteStaleFile(const std::string& host_path, HostError error) {
    faults_.push_back({host_path, error, HostFaultKind::kStaleFile});
  }
  const std::vector<HostFault>& All() const { return faults_; }

 private:
  void NoteFailure(const std::string& host_path, HostError error);

  std::vector<HostFault> faults_;
  std::unordered_set<std::string> noted_paths_;
};

}  // namespace dos

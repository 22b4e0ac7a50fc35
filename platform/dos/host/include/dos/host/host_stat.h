// The host's answer for one path's attributes, and whether a directory is the host's root:
// the calls that a lookup makes of the host, kept behind this seam so that the DOS rules above
// it are the same on Linux and on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "dos/host_error.h"

namespace dos {

// A board may spread its files over thousands of directories: past this many kept open (by a
// thread, or by the walk's resolver), names are asked by their whole path. All of them together
// take no more than a budget of what the process may still open (on Linux), so that a run never
// takes the descriptors its own files and listings need.
constexpr size_t kMostKeptDirectories = 256;

// What a host entry is, as far as DOS can tell.
enum class HostEntryKind : uint8_t { kFile, kDirectory, kDevice, kOther };

// What DOS asks of a host entry.
struct HostEntryInfo {
  HostEntryKind kind = HostEntryKind::kOther;
  bool read_only = false;  // its owner may not write it
  uint64_t size = 0;       // a file's size in bytes
  std::time_t modified = 0;

  bool IsDirectory() const { return kind == HostEntryKind::kDirectory; }
  bool IsFile() const { return kind == HostEntryKind::kFile; }
};

struct HostStat {
  HostError error = kHostOk;
  HostEntryInfo info;

  bool ok() const { return error == kHostOk; }
};

// Follows links, as DOS sees the file a link leads to.
HostStat StatHostPath(const std::string& host_path);
// True for the root of the host's file system ("/"), or of a Windows drive ("C:/").
bool IsHostRoot(const std::string& host_path);
// Whether two host paths lead to one entry (links followed).
bool SameHostEntry(const std::string& a, const std::string& b);
// The same answer as StatHostPath, with the directory part kept open by this thread after its
// first use (a few hundred directories at most), so that the system walks one name instead of
// the whole path, and threads that stat side by side do not all take the same directories'
// locks. A directory that is replaced afterwards is no longer seen: for names statted as they
// are foreseen, not for a resolution step by step, which must see the directories as they are
// now. Windows is asked by the whole path each time. `opened_directory` tells whether this call
// opened the directory first: its time is not that of a stat alone.
HostStat StatThroughKeptDirectory(const std::string& host_path, bool& opened_directory);

// One host directory kept open, so that a name in it is statted without the system walking the
// directory's path again. Where it cannot be opened, the descriptor budget has no room for it
// (or on Windows) names are asked by their whole path; so they are once the process ran short
// of descriptors and asked kept ones back, which it closes at its next stat.
class HostDirectory {
 public:
  HostDirectory() = default;
  explicit HostDirectory(const std::string& host_path);
  ~HostDirectory();
  HostDirectory(HostDirectory&& other) noexcept;
  HostDirectory& operator=(HostDirectory&& other) noexcept;

  // Puts the same answer as StatHostPath for `host_path`, whose last `name_length` characters
  // are a name in this directory, into `answer` (asked for every lookup: no copy of the stat).
  void Stat(const std::string& host_path, size_t name_length, HostStat& answer) const;
  // The same answer for `name`, a name in this directory ended by a zero byte, into `answer`;
  // false, with nothing asked, when the directory is not kept open (or no longer: given back).
  bool StatName(const char* name, HostStat& answer) const;
  bool IsOpen() const { return descriptor_ >= 0; }

 private:
  // Given back at a stat, which changes no answer: the names are then asked by their path.
  mutable int descriptor_ = -1;
  mutable uint64_t asked_back_seen_ = 0;  // the budget's asking back last seen
};

}  // namespace dos

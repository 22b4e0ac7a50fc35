// How a DOS path is written on the host when each of its names stands as written: the host
// directory it starts from (its drive's, the current one or the host's root) and its names
// joined by "/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos_path.h"

namespace dos {

// Drive letter (capital) to the host directory it stands for.
using DriveMap = std::map<char, std::string>;

// Where the run stands: the host directory that relative paths start from and, when it lies
// in a mapped drive, that drive (the current drive) and how many directories below the
// drive's root it lies.
struct CurrentDirectory {
  // A host directory outside every drive: paths without a drive letter are the host's.
  CurrentDirectory(std::string host = ".") : host_path(std::move(host)) {}
  CurrentDirectory(std::string host, char on_drive, size_t below_root)
      : host_path(std::move(host)), drive(on_drive), depth(below_root) {}

  std::string host_path;
  char drive = 0;  // the capital letter, or 0
  size_t depth = 0;
};

// Where the walk of a path's components begins on the host.
struct HostStart {
  const std::string* directory = nullptr;  // nothing for a drive that is not mapped
  size_t first = 0;                        // the first component to walk: the ".." before it are
                                           // taken by `directory`
  bool below_root = false;                 // `directory` lies below a drive's root
};

class HostSpelling {
 public:
  HostSpelling(DriveMap drives, CurrentDirectory current);

  // Takes `text` apart as a DOS path on the current drive, or a host path (dos/dos_path.h).
  void Parse(std::string_view text, DosPath& path) const {
    ParseDosPath(text, path, current_.drive);
  }
  // The drive that Parse puts a path of `text` on.
  char DriveOf(std::string_view text) const { return DriveOfText(text, current_.drive); }
  // Where `path` starts: a drive's root, or on the current drive for a path that names no root
  // its current directory, from which ".." climbs no higher than the drive's root (the other
  // drives' current directories are their roots); the host's root or the current directory
  // for a host path, from which ".." climbs on the host.
  HostStart Start(const DosPath& path) const;
  // Puts `path` as written into `host`; false when a component cannot be a host name as it
  // stands (a wildcard, a name beginning with ".", on a drive a character DOS refuses) or the
  // drive is not mapped. Reads nothing that changes, so any thread may call it.
  bool Spell(const DosPath& path, std::string& host) const;
  // Tells this spelling, and its copies, from every other made in the process: what a thread
  // keeps of one spelling is not taken for another's.
  uint64_t Serial() const { return serial_; }

 private:
  uint64_t serial_;
  DriveMap drives_;
  CurrentDirectory current_;
  // The current directory and the ones above it on the current drive, below its root.
  std::vector<std::string> current_and_above_;
  std::string host_root_;
};

// A component of `path` that can stand for a host name as written: a drive's path takes no
// character DOS refuses; a host path (no drive) takes the host's names as they are
// ("/srv/c++/bbs").
bool IsPlainName(std::string_view component, const DosPath& path);
// A plain component that DOS looks for by its own spelling: in a host path any, in a drive's
// path a valid 8.3 name only, as DOS cuts every other name to its 8.3 form before it looks.
bool StandsAsWritten(std::string_view component, const DosPath& path);
// Appends "/" (unless `path` ends in one) and `name`.
void AppendHostName(std::string& path, std::string_view name);
// `directory` and `name` joined by one "/".
std::string JoinHostPath(std::string_view directory, std::string_view name);

}  // namespace dos

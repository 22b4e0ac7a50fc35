// How a DOS path is written on the host when each of its names stands as written: the host
// directory it starts from (its drive's, the current one or the host's root) and its names
// joined by "/".
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "dos/dos_path.h"

namespace dos {

// Drive letter (capital) to the host directory it stands for.
using DriveMap = std::map<char, std::string>;

class HostSpelling {
 public:
  HostSpelling(DriveMap drives, std::string current_directory);

  // The host directory `path` starts from; nothing for a drive that is not mapped.
  const std::string* Base(const DosPath& path) const;
  // Puts `path` as written into `host`; false when a component cannot be a host name as it
  // stands (a wildcard, a name beginning with ".", on a drive a character DOS refuses) or the
  // drive is not mapped. Reads nothing that changes, so any thread may call it.
  bool Spell(const DosPath& path, std::string& host) const;

 private:
  DriveMap drives_;
  std::string current_directory_;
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

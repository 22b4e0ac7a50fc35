// Where a DOS path leads on the host: drive map, current directory, 8.3 and case matching of
// each component against cached directory listings.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/directory_listing.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/drive_map.h"

namespace platform {

// The host directory that holds a path's final name.
struct ResolvedDirectory {
  std::string host_path;
  bool relative = false;    // reached from the current directory
  bool below_root = false;  // a drive or rooted path that went down at least one directory

  // A drive's root or the host's "/": its listing holds no "." and "..".
  bool IsDosRoot() const;
};

class PathResolver {
 public:
  PathResolver(DriveMap drives, std::string current_directory);

  // Puts into `host` the host path the DOS path names and true when every component exists
  // under exactly its own name, found with one stat and no listing; false otherwise, or when
  // the path has wildcards or names beginning with ".". `host` is the caller's buffer, kept
  // between calls so that its room is reused.
  bool LiteralPath(const DosPath& path, std::string& host, struct stat& info) const;
  // Resolves every component but the final name (all of them when there is none). Fails with
  // "path not found" for an unmapped drive, a missing directory or a wildcard in a directory.
  DosResult<ResolvedDirectory> ResolveDirectory(const DosPath& path);
  // The host name in `directory` that `name` (no wildcards) stands for: the exact name when it
  // exists, else the first listed name equal ignoring case or in its 8.3 form, whose stat
  // `accept` takes. Nothing when there is none.
  template <typename Accept>
  std::optional<std::string> FindName(const std::string& directory, std::string_view name,
                                      Accept accept);

  ListingCache& Listings() { return listings_; }

 private:
  // The host directory a path starts from; nothing for a drive that is not mapped.
  const std::string* Base(const DosPath& path) const;

  DriveMap drives_;
  std::string current_directory_;
  std::string host_root_;
  ListingCache listings_;
};

// `directory` and `name` joined by one "/".
std::string JoinHostPath(std::string_view directory, std::string_view name);
// Appends "/" (unless `path` ends in one) and `name`.
void AppendHostName(std::string& path, std::string_view name);
bool IsHostRoot(const std::string& host_path);

template <typename Accept>
std::optional<std::string> PathResolver::FindName(const std::string& directory,
                                                  std::string_view name, Accept accept) {
  struct stat info {};
  std::string candidate = JoinHostPath(directory, name);
  if (stat(candidate.c_str(), &info) == 0 && accept(info)) return std::string(name);
  const DirectoryListing* listing = listings_.Find(directory);
  if (listing == nullptr) return std::nullopt;
  const auto try_name = [&](const std::string& listed) {
    candidate = JoinHostPath(directory, listed);
    return stat(candidate.c_str(), &info) == 0 && accept(info);
  };
  if (const std::optional<NameForm> form = PatternForm(name)) {
    for (const ListedName& listed : listing->WithForm(*form)) {
      if (try_name(listed.name)) return listed.name;
    }
  }
  for (const std::string& listed : listing->WithLongName(name)) {
    if (try_name(listed)) return listed;
  }
  return std::nullopt;
}

}  // namespace platform

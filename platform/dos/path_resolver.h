// Where a DOS path leads on the host: drive map, current directory, 8.3 and case matching of
// each component against cached directory listings.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dos/directory_listing.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/drive_map.h"

namespace dos {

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
  // A path's directories as an earlier resolution found them on the host.
  struct HeldDirectory {
    std::string host_path;
    bool exact = false;  // every component found under exactly its own name
  };
  // The remembered host directory of the path's directories (all components but the final
  // name); nothing when they were not resolved yet.
  const HeldDirectory* Remembered(const DosPath& path);
  // The host name a plain `name` (no wildcards, no device, not beginning with ".") stands for
  // in `directory`, taken from its listing when that is held already: puts the host path into
  // `host` and returns the listed name when its stat is accepted. Nothing when the listing is
  // not held, names nothing, or the stat fails; the caller then resolves step by step. An
  // unlisted exact name is not looked for here: the caller tries it first wherever its
  // directories exist as spelt.
  template <typename Accept>
  const std::string* HeldName(const HeldDirectory& directory, std::string_view name,
                              std::string& host, Accept accept);

  ListingCache& Listings() { return listings_; }
  // Forgets one directory's listing and every remembered directory (its entries changed).
  void Forget(const std::string& host_directory);

 private:
  // The host directory a path starts from; nothing for a drive that is not mapped.
  const std::string* Base(const DosPath& path) const;
  // Fills `directory_key_` with the drive, root and directory components of `path`.
  const std::string& DirectoryKey(const DosPath& path);

  DriveMap drives_;
  std::string current_directory_;
  std::string host_root_;
  ListingCache listings_;
  std::unordered_map<std::string, HeldDirectory> directories_;
  // Reused for every key, so that a lookup does not allocate.
  std::string directory_key_;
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

template <typename Accept>
const std::string* PathResolver::HeldName(const HeldDirectory& directory, std::string_view name,
                                          std::string& host, Accept accept) {
  const DirectoryListing* listing = listings_.Held(directory.host_path);
  if (listing == nullptr) return nullptr;
  const std::string* listed = listing->Resolve(name);
  if (listed == nullptr) return nullptr;
  host = directory.host_path;
  AppendHostName(host, *listed);
  struct stat info {};
  return stat(host.c_str(), &info) == 0 && accept(info) ? listed : nullptr;
}

}  // namespace dos

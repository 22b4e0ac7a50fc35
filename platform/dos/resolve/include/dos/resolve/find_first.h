// Find first as DOS answers it, over the host file system: the first entry that matches a
// search path and an attribute mask.
#pragma once

#include <cstdint>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/host/local_stamps.h"
#include "dos/resolve/path_resolver.h"
#include "dos/transfer_area.h"

namespace dos {

class FindFirst {
 public:
  explicit FindFirst(PathResolver& resolver) : resolver_(resolver) {}

  // Fails with "file not found" (2), "path not found" (3, also for a path that names no
  // entry: a root, or one ending in a separator) or "no more files" (18) for a wildcard that
  // matches nothing. A mask of exactly 08h asks for the volume label alone; there is none, so
  // it finds nothing (18) once the directory exists.
  DosResult<FoundEntry> Search(std::string_view search_path, uint16_t mask);
  // The search state of the last search (valid after a success).
  const SearchState& State() const { return state_; }

 private:
  DosResult<FoundEntry> SearchWildcard(const ResolvedDirectory& directory, const NameForm& pattern,
                                       uint16_t mask);

  PathResolver& resolver_;
  // Kept between calls so that their room is reused.
  DosPath path_;
  SearchState state_;
  LocalStamps stamps_;
};

}  // namespace dos

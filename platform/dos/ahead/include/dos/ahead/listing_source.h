// Where a directory's listing may come from besides the host: one read ahead on another thread.
#pragma once

#include <optional>
#include <string>

#include "dos/directory_listing.h"
#include "dos/host_error.h"

namespace dos {

// Listings read ahead of the walk on other threads: the cache takes one of them instead of
// reading the directory itself.
class ListingSource {
 public:
  virtual ~ListingSource() = default;
  // Moves out the listing of `host_directory` read ahead (nothing, with the host's failure in
  // `error`, when it could not be read); false when none was asked for.
  virtual bool TakeListing(const std::string& host_directory,
                           std::optional<DirectoryListing>& listing, HostError& error) = 0;
};

}  // namespace dos

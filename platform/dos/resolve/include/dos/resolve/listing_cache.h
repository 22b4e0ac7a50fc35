// Host directory listings read once per run and kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "dos/ahead/listing_source.h"
#include "dos/directory_listing.h"

namespace dos {

class ListingCache {
 public:
  // Listings read ahead are taken from `source`; none: each is read when first asked for.
  void TakeListingsFrom(ListingSource* source) { source_ = source; }
  // Whether the listing of `host_directory` was asked for already, read or not.
  bool Knows(const std::string& host_directory) const {
    return listings_.find(host_directory) != listings_.end();
  }
  // The listing of `host_directory`, read on first use; nothing when it cannot be read.
  const DirectoryListing* Find(const std::string& host_directory);
  // The listing of `host_directory` when it was read already; never reads one.
  const DirectoryListing* Kept(const std::string& host_directory);
  // Forgets one directory's listing (its entries changed).
  void Forget(const std::string& host_directory) {
    last_ = nullptr;
    listings_.erase(host_directory);
  }
  // How many directory listings were read from the host so far.
  uint64_t ListingsRead() const { return listings_read_; }
  // Why the last listing that could not be read failed, or kHostOk; cleared by the call.
  HostError TakeReadError() { return std::exchange(read_error_, kHostOk); }

 private:
  using Listings = std::unordered_map<std::string, std::optional<DirectoryListing>>;

  // The entry of `host_directory`, if it was read; the last one found is checked first, as
  // lookups come in runs in one directory (an area's list, then its index).
  Listings::value_type* Lookup(const std::string& host_directory);

  Listings listings_;
  Listings::value_type* last_ = nullptr;
  ListingSource* source_ = nullptr;
  uint64_t listings_read_ = 0;
  HostError read_error_ = kHostOk;
};

}  // namespace dos

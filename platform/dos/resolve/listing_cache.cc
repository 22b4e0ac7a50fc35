#include "dos/resolve/listing_cache.h"

#include "dos/host/host_directory.h"

namespace dos {

ListingCache::Listings::value_type* ListingCache::Lookup(const std::string& host_directory) {
  if (last_ != nullptr && last_->first == host_directory) return last_;
  const auto it = listings_.find(host_directory);
  if (it == listings_.end()) return nullptr;
  last_ = &*it;
  return last_;
}

const DirectoryListing* ListingCache::Find(const std::string& host_directory) {
  if (Lookup(host_directory) == nullptr) {
    ++listings_read_;
    std::optional<DirectoryListing> listing;
    if (source_ == nullptr || !source_->TakeListing(host_directory, listing, read_error_)) {
      listing = ReadDirectoryListing(host_directory, read_error_);
    }
    last_ = &*listings_.emplace(host_directory, std::move(listing)).first;
  }
  return last_->second ? &*last_->second : nullptr;
}

const DirectoryListing* ListingCache::Kept(const std::string& host_directory) {
  const Listings::value_type* entry = Lookup(host_directory);
  return entry != nullptr && entry->second ? &*entry->second : nullptr;
}

}  // namespace dos

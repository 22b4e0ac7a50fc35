// The directories that the parallel floor's areas lie in, each opened once and shared by every
// thread: by its path as written, or, with capitals, by names matched without case in each
// parent's listing, read once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bench/folded_listing.h"

namespace bench {

class FloorDirectories {
 public:
  struct Directory {
    std::once_flag ready;
    int fd = -1;            // -1 where it cannot be found or opened: its files count as missing
    FoldedListing listing;  // read only with capitals
  };

  explicit FloorDirectories(bool capitals) : capitals_(capitals) {}
  ~FloorDirectories();
  FloorDirectories(const FloorDirectories&) = delete;
  FloorDirectories& operator=(const FloorDirectories&) = delete;

  // The directory at `path` ("" for the current one), opened by the first thread that asks;
  // the others wait for it. The entry lives as long as this object.
  const Directory& Get(std::string_view path);

 private:
  void Open(Directory& directory, std::string_view path);

  const bool capitals_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<Directory>> directories_;
};

}  // namespace bench

#include <cerrno>

#include "dos/host/host_directory.h"

namespace dos {

std::optional<DirectoryListing> ReadDirectoryListing(const std::string& host_directory,
                                                     int& error) {
  DirectoryListing::Builder builder;
  bool fits = true;
  error = ForEachHostName(host_directory,
                          [&](std::string_view name) { fits = fits && builder.Add(name); });
  if (error == 0 && !fits) error = EOVERFLOW;
  if (error != 0) return std::nullopt;
  return builder.Finish();
}

}  // namespace dos

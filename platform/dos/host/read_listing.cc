#include "dos/host/host_directory.h"

namespace dos {

std::optional<DirectoryListing> ReadDirectoryListing(const std::string& host_directory,
                                                     HostError& error) {
  DirectoryListing::Builder builder;
  bool fits = true;
  error = ForEachHostName(host_directory,
                          [&](std::string_view name) { fits = fits && builder.Add(name); });
  if (error == kHostOk && !fits) error = HostError::value_too_large;
  if (error != kHostOk) return std::nullopt;
  return builder.Finish();
}

}  // namespace dos

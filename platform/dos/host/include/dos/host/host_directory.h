// Reading the names of one host directory: readdir on Linux, FindFirstFileW on Windows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dos/directory_listing.h"
#include "dos/host_error.h"

namespace dos {

// Calls `each` with every name the directory holds (in the host's order, "." and ".." among
// them where the host lists them); returns kHostOk, or why the directory cannot be read.
HostError ForEachHostName(const std::string& host_directory,
                          const std::function<void(std::string_view)>& each);

// The listing of `host_directory`; nothing, with the host's failure in `error`, when it cannot
// be read.
std::optional<DirectoryListing> ReadDirectoryListing(const std::string& host_directory,
                                                     HostError& error);

}  // namespace dos

// Reading the names of one host directory: readdir on Linux, FindFirstFileW on Windows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dos {

// Calls `each` with every name the directory holds (in the host's order, "." and ".." among
// them where the host lists them); false when the directory cannot be read.
bool ForEachHostName(const std::string& host_directory,
                     const std::function<void(std::string_view)>& each);

}  // namespace dos

// Which drive the directory kormak runs in is, in DOS terms: the one whose host directory holds
// it, the deepest where mounts nest.
#pragma once

#include <string>

#include "dos/host_spelling.h"

namespace dos {

// `host_path` (a directory) as the current directory among `drives`: on the drive whose host
// directory it is or lies below, the nearest above it where several do (the first letter of
// those that share one directory), with how many directories below that drive's root it lies;
// outside every drive when none holds it.
CurrentDirectory CurrentDirectoryAmong(const DriveMap& drives, std::string host_path = ".");

}  // namespace dos

// Which host directory each DOS drive letter stands for.
#pragma once

#include <map>
#include <string>

namespace dos {

// Drive letter (capital) to the host directory it stands for.
using DriveMap = std::map<char, std::string>;

// KORVEX_DRIVE_<letter>=<host directory> for each letter set (an empty value counts as not
// set), over the host's own drives (dos/host_drives.h: C: is "/" on Linux).
DriveMap DriveMapFromEnvironment();

}  // namespace dos

// The drives a DOS path can name when no KORVEX_DRIVE_<letter> says otherwise: C: as the
// host's root on Linux, each of the machine's own drives as itself on Windows.
#pragma once

#include <map>
#include <string>

namespace dos {

// Drive letter (capital) to the host directory it stands for.
std::map<char, std::string> HostDefaultDrives();

}  // namespace dos

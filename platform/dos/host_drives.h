// The drives a DOS path can name when no KORVEX_DRIVE_<letter> says otherwise: C: as the
// host's root on Linux, each of the machine's own drives as itself on Windows.
#pragma once

#include "dos/drive_map.h"

namespace dos {

DriveMap HostDefaultDrives();

}  // namespace dos

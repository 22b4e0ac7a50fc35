// The words for where a DOS path led on the host, shared by --explain and standard error.
#pragma once

#include <string>
#include <string_view>

#include "dos/drive_map.h"
#include "dos/host_dos.h"

namespace app {

// "found", "no such drive", "no such directory", "no such file", "host fault: <reason>",
// "device", "wildcard", "names no file".
std::string WhereWords(const dos::PathWhere& where);

// How drive `letter` (a capital) was set up, for a line naming a path on it:
// "C: is /srv, from KORVEX_DRIVE_C", "C: is /; set KORVEX_DRIVE_C or KORVEX_DOSBOX_CONF",
// "Q: is no drive; set KORVEX_DRIVE_Q or KORVEX_DOSBOX_CONF".
std::string DriveNote(char letter, const dos::DriveMap& drives);

// What standard error says beside "Error Opening" (without "kormak: "): the name DOS was asked
// for, why it was not opened (`reason` when the name was found), the host path tried, and for a
// name with a drive letter how that drive was set up.
std::string UnopenedAreaFileReport(std::string_view dos_name, std::string_view reason,
                                   const dos::PathWhere& where, const dos::DriveMap& drives);

}  // namespace app

// Windows file times (100 ns steps from 1601, UTC) and the host's time_t seconds from 1970.
#pragma once

#include <windows.h>

#include <ctime>
#include <optional>

namespace dos {

std::time_t TimeFromFileTime(const FILETIME& time);
// Nothing for a time before 1601 or beyond what a file time can hold.
std::optional<FILETIME> FileTimeFromTime(std::time_t when);

}  // namespace dos

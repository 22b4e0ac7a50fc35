// Lays a planned board out on disk: its area files with their times, FAREA.DAT, the host-path
// records the floors read, the expected batch file and the peers' build files.
#pragma once

#include <filesystem>
#include <vector>

#include "bench/board_plan.h"

namespace bench {

// Names of the files written into the board's root beside FAREA.DAT.
constexpr const char* kAreaFileName = "FAREA.DAT";
// FAREA.DAT records whose paths are the host paths, already resolved: the floor's input.
constexpr const char* kHostAreaFileName = "hostarea.dat";
// The same host paths in capitals, on a capitals board only: the parallel floor's input there,
// so that it too matches every name without case.
constexpr const char* kCapitalHostAreaFileName = "hostcaps.dat";
constexpr const char* kExpectedBatchName = "expected.bat";
constexpr const char* kMakefileName = "Makefile";
constexpr const char* kNinjaFileName = "build.ninja";

// Writes the board into `root` (made when missing). Throws std::runtime_error on failure.
void WriteBoard(const std::vector<PlannedArea>& plan, PathForm form,
                const std::filesystem::path& root);

}  // namespace bench

// What the host tests share: the environment of their runs of the built binary, a run as an
// ordinary user, the temporary files a run may leave behind, and a board of hostile names.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/run/kormak_process.h"

namespace host_tests {

// All a host test's run of kormak sees of the environment, unless it adds variables.
inline const std::vector<std::string> kInUtc = {"TZ=UTC"};

// kormak in `directory` as an ordinary user, to whom permissions apply: root, which passes
// every permission check, drops to nobody (with setpriv) for the run.
run_tests::ProcessResult RunAsOrdinaryUser(const std::filesystem::path& directory);

// The names in `directory` that begin with a dot: a temporary batch file left behind shows
// here.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& directory);

// A board of one due area, whose plan is testing_support::AreaCommands(1).
inline constexpr std::string_view kOneDueArea = R"(
Due   | due.lst   | 1995-06-09 14:05:42 | due.idx   | 1995-06-08 10:00:00
)";
// An earlier run's kormakx.bat: a plan that must never be taken for a later run's.
inline constexpr std::string_view kOldPlan = "DEL C:\\*.*\r\n";

// One record of FAREA.DAT, in bytes.
constexpr off_t kRecordSize = 1280;
// FAREA.DAT as millions of empty records, holes of a sparse file: a walk long enough to be
// interrupted.
void WriteLongAreaFile(const std::filesystem::path& file);

// The board description of `count` due areas whose names each hold CR LF, a DOS command and
// CR LF again: text that must never become a line of the batch file.
std::string HostileDueAreas(int count);

}  // namespace host_tests

// What the host tests share: the environment of their runs of the built binary, a run as an
// ordinary user, the temporary files a run may leave behind, and a board of hostile names.
#pragma once

#include <filesystem>
#include <string>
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

// The board description of `count` due areas whose names each hold CR LF, a DOS command and
// CR LF again: text that must never become a line of the batch file.
std::string HostileDueAreas(int count);

}  // namespace host_tests

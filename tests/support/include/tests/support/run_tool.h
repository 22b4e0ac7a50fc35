// Runs an outside tool for a test: no terminal, standard input from /dev/null, its output in
// a log file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs `argv` (found on PATH) with `environment` ("NAME=value", replacing variables of the
// same name) added to this process's environment; returns its exit status, or -1 when it
// could not start or did not exit normally.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::filesystem::path& log);

}  // namespace testing_support

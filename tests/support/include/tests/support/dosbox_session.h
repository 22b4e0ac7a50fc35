// DOSBox run headless for a test: no window, no sound, the fastest CPU it offers, ended by
// the "exit" that the last configuration's [autoexec] gives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs DOSBox with quiet settings and then `configurations` as its -conf files, in order, in
// `work` (which gets its settings file and log); `environment` ("NAME=value") is added to ours.
// Returns the exit status; the log is in `work`/dosbox.log.
int RunDosbox(const std::filesystem::path& work,
              const std::vector<std::filesystem::path>& configurations,
              const std::vector<std::string>& environment);

}  // namespace testing_support

// Runs the built kormak binary as a user would: in a directory, with its standard output
// redirected to a file and standard input from /dev/null, in an environment of our choosing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace run_tests {

struct ProcessResult {
  int status;          // the exit status, or -1 when the process did not exit normally
  std::string output;  // everything it wrote to standard output
  std::string errors;  // everything it wrote to standard error
};

// `environment` is all the process sees (no variable is inherited).
ProcessResult RunKormak(const std::filesystem::path& directory,
                        const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment);

// Every file below `directory` with its bytes and modification time, to show that a run
// changed nothing but what it owns.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type modified;
  friend bool operator==(const FileState&, const FileState&) = default;
};
std::map<std::string, FileState> SnapshotFiles(const std::filesystem::path& directory);

}  // namespace run_tests

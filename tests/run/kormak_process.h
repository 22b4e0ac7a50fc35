// Runs the built kormak binary as a user or a host would: in a directory, with standard input
// from /dev/null, standard output to a file (or closed, full, a pipe nobody reads), in an
// environment of our choosing.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace run_tests {

// A runner that starts kormak as nobody, for a test run as root, which passes every permission
// check.
inline const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                                   "--clear-groups"};

// Where the binary's standard output goes.
enum class Output { kFile, kClosed, kFullDevice, kClosedPipe };

struct RunOptions {
  Output output = Output::kFile;
  // A command found on PATH that starts kormak (setpriv or prlimit with their options).
  std::vector<std::string> runner = {};
  // The runner starts kormak as another user, who may not reach the build tree (a clone in a
  // directory only its owner may enter): kormak is run from a copy anyone may run.
  bool as_other_user = false;
  // Called with the process id once kormak has started; the run is waited for after it.
  std::function<void(int)> while_running = {};
  // A process group of its own, whose parent is in another: only there does a stop signal stop
  // it when the tests run without job control (the group of a session's leader ignores it).
  bool own_process_group = false;
};

struct ProcessResult {
  int status = -1;     // the exit status, or -1 when the process did not exit normally
  int signal = 0;      // the signal that ended it, or 0
  std::string output;  // everything it wrote to standard output, when that went to a file
  std::string errors;  // everything it wrote to standard error
};

// `environment` is all the process sees (no variable is inherited).
ProcessResult RunKormak(const std::filesystem::path& directory,
                        const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment,
                        const RunOptions& options = {});

// Every file below `directory` with its bytes and modification time, to show that a run
// changed nothing but what it owns.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type modified;
  friend bool operator==(const FileState&, const FileState&) = default;
};
std::map<std::string, FileState> SnapshotFiles(const std::filesystem::path& directory);

}  // namespace run_tests

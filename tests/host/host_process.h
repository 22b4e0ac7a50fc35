// Runs the built kormak binary with its standard descriptors set up as a host may hand them
// over: closed, on a full device, on a pipe nobody reads, or on a file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace host_tests {

enum class Output { kFile, kClosed, kFullDevice, kClosedPipe };

struct HostResult {
  int status = -1;     // the exit status, or -1 when the process was ended by a signal
  int signal = 0;      // the signal that ended it, or 0
  std::string output;  // standard output, when it went to a file
  std::string error;   // standard error
};

// Runs kormak in `directory` with `arguments`, standard input from /dev/null and the
// environment TZ=UTC plus `environment`; `while_running`, if given, is called with its
// process id once it has started. A `runner` (a command found on PATH, such as setpriv with
// its options) starts kormak when given.
HostResult RunKormak(const std::filesystem::path& directory,
                     const std::vector<std::string>& arguments, Output output,
                     const std::vector<std::string>& environment = {},
                     const std::function<void(int)>& while_running = {},
                     const std::vector<std::string>& runner = {});

// RunKormak in `directory` as an ordinary user, to whom permissions apply: root, which passes
// every permission check, drops to nobody (with setpriv) for the run.
HostResult RunAsOrdinaryUser(const std::filesystem::path& directory);

// The board description of `count` due areas whose names each hold CR LF, a DOS command and
// CR LF again: text that must never become a line of the batch file.
std::string HostileDueAreas(int count);
// The batch file of `count` due areas without "/A".
std::string IndexLines(int count);

}  // namespace host_tests

// The sh command line that runs the console probe program in a test terminal.
#pragma once

#include <string>

#include "tests/support/tmux_session.h"

namespace console_testing {

// Runs the probe with `scenario`, reporting into `dir`.
inline std::string ProbeCommand(const std::string& scenario, const std::string& dir) {
  return "exec " + testing_support::ShellQuote(KORMAK_CONSOLE_PROBE) + " " + scenario + " " +
         testing_support::ShellQuote(dir);
}

}  // namespace console_testing

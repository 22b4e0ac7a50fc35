// kormak: plans the re-indexing of a board's file areas whose list file is newer than their index.
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/output_writer.h"
#include "dos/command_tail.h"
#include "dos/host_dos.h"
#include "planner/exit_status.h"
#include "planner/host_report.h"
#include "planner/run_driver.h"
#include "planner/standard_descriptors.h"

namespace {

constexpr int kStandardOutput = 1;

constexpr std::string_view kUsage =
    "Usage: kormak [directory] [/A]\n"
    "Reads FAREA.DAT in the directory (the current one when none is given), shows the file\n"
    "areas whose list file is newer than their index file, and writes kormakx.bat with a\n"
    "DUNVREL /F:<area> line for each; with /A each is preceded by ZELPORAK /F:<area>.\n"
    "Drive letters in paths map to host directories through KORVEX_DRIVE_<letter>.\n"
    "Exit status: 0 done, 1 kormakx.bat or FAREA.DAT incomplete or the report not written,\n"
    "255 kormakx.bat not created.\n";
constexpr std::string_view kVersion =
    "kormak " KORMAK_VERSION
    "\nCopyright (C) 2026 Korvex.\n"
    "License MIT: <https://opensource.org/licenses/MIT>. There is NO WARRANTY.\n";

bool IsOnlyArgument(int argc, char** argv, const char* option) {
  return argc == 2 && std::strcmp(argv[1], option) == 0;
}

// A report that did not reach standard output is named, and the run is not a success.
int EndWithOutput(int status, planner::StandardDescriptors descriptors, int output_error) {
  if (descriptors.output_was_closed) output_error = EBADF;
  if (output_error == 0) return status;
  planner::ReportHostFailure("standard output", output_error);
  return planner::StatusAfterHostFailure(status);
}

int Run(int argc, char** argv, planner::StandardDescriptors descriptors) {
  dos::HostDos dos(dos::DriveMapFromEnvironment());
  std::unique_ptr<console::Console> console = console::MakeProcessConsole();
  console::TerminalKeyboard keyboard;
  planner::RunDriver driver({*console, dos, keyboard, dos::CommandTailFromArguments(argc, argv)});
  const int status = driver.Run();
  console->Flush();
  return EndWithOutput(status, descriptors, console->OutputError());
}

}  // namespace

int main(int argc, char** argv) {
  const planner::StandardDescriptors descriptors = planner::OpenClosedStandardDescriptors();
#ifdef SIGPIPE  // Windows has no such signal: a write to a closed pipe just fails there
  // A reader that goes away must not end the process: its writes fail with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
#endif
  if (IsOnlyArgument(argc, argv, "--help")) {
    return EndWithOutput(planner::kSuccessStatus, descriptors,
                         console::WriteAllBytes(kStandardOutput, kUsage));
  }
  if (IsOnlyArgument(argc, argv, "--version")) {
    return EndWithOutput(planner::kSuccessStatus, descriptors,
                         console::WriteAllBytes(kStandardOutput, kVersion));
  }
  return Run(argc, argv, descriptors);
}

// kormak: plans the re-indexing of a board's file areas whose list file is newer than their index.
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/output_writer.h"
#include "dos/command_tail.h"
#include "dos/host_dos.h"
#include "planner/command_line_options.h"
#include "planner/exit_status.h"
#include "planner/host_report.h"
#include "planner/run_driver.h"
#include "planner/signal_exit.h"
#include "planner/standard_descriptors.h"
#include "planner/usage_text.h"

namespace {

constexpr int kStandardOutput = 1;

// A report that did not reach standard output is named, and the run is not a success.
int EndWithOutput(int status, planner::StandardDescriptors descriptors, int output_error) {
  if (descriptors.output_was_closed) output_error = EBADF;
  if (output_error == 0) return status;
  planner::ReportHostFailure("standard output", output_error);
  return planner::StatusAfterHostFailure(status);
}

// KORVEX_LOOKAHEAD when it is set and valid, else the machine's own.
dos::LookaheadWidth LookaheadFromEnvironment() {
  const char* width = std::getenv("KORVEX_LOOKAHEAD");
  if (width == nullptr || *width == '\0') return dos::MachineLookaheadWidth();
  if (const std::optional<dos::LookaheadWidth> set = dos::ParseLookaheadWidth(width)) return *set;
  planner::ReportOnStandardError("KORVEX_LOOKAHEAD must be a number from 1 to 256; not used");
  return dos::MachineLookaheadWidth();
}

// One lookup in flight that never widens leaves no helper to take hints, so the walk makes
// none: no board has that many records.
int32_t FewestRecordsLookedAhead(dos::LookaheadWidth lookahead) {
  if (lookahead.LooksAhead()) return planner::kFewestRecordsLookedAhead;
  return std::numeric_limits<int32_t>::max();
}

int Run(const std::vector<const char*>& arguments, planner::StandardDescriptors descriptors) {
  dos::DriveSetup drives = dos::DrivesFromEnvironment();
  if (!drives.ok()) {
    planner::ReportOnStandardError(drives.refusal);
    return planner::kDriveSetupStatus;
  }
  const dos::LookaheadWidth lookahead = LookaheadFromEnvironment();
  dos::HostDos dos(std::move(drives.drives), ".", lookahead);
  std::unique_ptr<console::Console> console = console::MakeProcessConsole();
  // A signal during the key wait (a resize, a continue) gets the screen repainted there.
  console::TerminalKeyboard keyboard([&console] { console->Flush(); });
  planner::RunDriver driver(
      {*console, dos, keyboard,
       dos::CommandTailFromArguments(static_cast<int>(arguments.size()), arguments.data()),
       FewestRecordsLookedAhead(lookahead)});
  int status = driver.Run();
  console->Flush();
  // The DOS report on the screen names no file; standard error names it as GNU tools do.
  for (const planner::FailedFile& failed : driver.FailedFiles()) {
    planner::ReportFailure(failed.name, failed.error.Message());
  }
  // DOS saw these lookups fail as missing names; the user must hear why, and the run is not
  // a success.
  for (const dos::HostFault& fault : dos.HostFaults()) {
    planner::ReportHostFailure(fault.host_path, fault.error);
    status = planner::StatusAfterHostFailure(status);
  }
  return EndWithOutput(status, descriptors, console->OutputError());
}

}  // namespace

int main(int argc, char** argv) {
  const planner::StandardDescriptors descriptors = planner::OpenClosedStandardDescriptors();
  planner::InstallSignalHandlers();
  const planner::CommandLine command_line = planner::ReadCommandLine(argc, argv);
  switch (command_line.request) {
    case planner::CommandLineRequest::kHelp:
      return EndWithOutput(planner::kSuccessStatus, descriptors,
                           console::WriteAllBytes(kStandardOutput, planner::kUsageText));
    case planner::CommandLineRequest::kVersion:
      return EndWithOutput(planner::kSuccessStatus, descriptors,
                           console::WriteAllBytes(kStandardOutput, planner::kVersionText));
    case planner::CommandLineRequest::kUnrecognizedOption:
      planner::ReportOnStandardError(
          planner::UnrecognizedOptionReport(command_line.unrecognized_option));
      return planner::kUsageStatus;
    case planner::CommandLineRequest::kRun:
      break;
  }
  try {
    return Run(command_line.run_arguments, descriptors);
  } catch (const std::exception& failure) {
    // The host ran out of something DOS has no word for (memory, threads); the run driver has
    // left kormakx.bat as it was.
    planner::ReportOnStandardError(failure.what());
    return planner::kHostFailureStatus;
  }
}

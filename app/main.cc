// kormak: plans the re-indexing of a board's file areas whose list file is newer than their index.
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line_options.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/output_writer.h"
#include "console/terminal_restore.h"
#include "dos/command_tail.h"
#include "dos/ending_cleanup.h"
#include "dos/host_dos.h"
#include "explain_lines.h"
#include "host_report.h"
#include "path_where_text.h"
#include "planner/exit_status.h"
#include "planner/run_driver.h"
#include "process_signals.h"
#include "standard_descriptors.h"
#include "usage_text.h"

namespace {

constexpr int kStandardOutput = 1;

// A report that did not reach standard output is named, and the run is not a success.
int EndWithOutput(int status, app::StandardDescriptors descriptors, int output_error) {
  if (descriptors.output_was_closed) output_error = EBADF;
  if (output_error == 0) return status;
  app::ReportHostFailure("standard output", output_error);
  return app::StatusAfterHostFailure(status);
}

// KORVEX_LOOKAHEAD when it is set and valid, else the machine's own.
dos::LookaheadWidth LookaheadFromEnvironment() {
  const char* width = std::getenv("KORVEX_LOOKAHEAD");
  if (width == nullptr || *width == '\0') return dos::MachineLookaheadWidth();
  if (const std::optional<dos::LookaheadWidth> set = dos::ParseLookaheadWidth(width)) return *set;
  app::ReportOnStandardError("KORVEX_LOOKAHEAD must be a number from 1 to 256; not used");
  return dos::MachineLookaheadWidth();
}

// One lookup in flight that never widens leaves no helper to take hints, so the walk makes
// none: no board has that many records.
int32_t FewestRecordsLookedAhead(dos::LookaheadWidth lookahead) {
  if (lookahead.LooksAhead()) return planner::kFewestRecordsLookedAhead;
  return std::numeric_limits<int32_t>::max();
}

// Beside the DOS screen's "Error Opening", which names no host path: where the name led, and
// how its drive was set up. A host fault there is named with the others.
void ReportUnopenedAreaFile(const planner::FailedFile& unopened, dos::HostDos& dos,
                            const dos::DriveMap& drives) {
  const dos::PathWhere where = dos.Where(unopened.name);
  if (where.outcome == dos::PathOutcome::kHostFault) return;
  for (const dos::HostFault& fault : dos.HostFaults()) {
    if (fault.host_path == where.host_path) return;
  }
  app::ReportOnStandardError(
      app::UnopenedAreaFileReport(unopened.name, unopened.error.Message(), where, drives));
}

// Standard error after the run, in the order the run met it: where FAREA.DAT was looked for,
// the drives that are disk images, the files that failed, the host's faults. Returns the status
// the run ends with.
int ReportWhatTheRunMet(const planner::RunDriver& driver, dos::HostDos& dos,
                        const dos::DriveMap& drives,
                        const std::map<char, std::string>& image_drives, int status) {
  if (driver.UnopenedAreaFile()) ReportUnopenedAreaFile(*driver.UnopenedAreaFile(), dos, drives);
  // A disk image's drive is no drive here: where the board named one, the line that made it so.
  for (const auto& [letter, line] : image_drives) {
    if (dos.AskedForUnmappedDrive(letter)) app::ReportOnStandardError(line);
  }
  // The DOS report on the screen names no file; standard error names it as GNU tools do.
  for (const planner::FailedFile& failed : driver.FailedFiles()) {
    app::ReportFailure(app::QuotedName(failed.name), failed.error.Message());
  }
  // DOS saw these lookups fail as missing names, or has no word for a file left as it was; the
  // user must hear why, and the run is not a success.
  for (const dos::HostFault& fault : dos.HostFaults()) {
    std::string subject = app::QuotedName(fault.host_path);
    if (fault.kind == dos::HostFaultKind::kStaleFile) {
      subject += ": holds an earlier plan, not emptied";
    }
    // The error conditions of <system_error> are the C runtime's errno numbers.
    app::ReportHostFailure(subject, static_cast<int>(fault.error));
    status = app::StatusAfterHostFailure(status);
  }
  return status;
}

int Run(const std::vector<const char*>& arguments, app::StandardDescriptors descriptors,
        bool explain) {
  dos::DriveSetup drives = dos::DrivesFromEnvironment();
  if (!drives.ok()) {
    app::ReportOnStandardError(drives.refusal);
    return planner::kDriveSetupStatus;
  }
  // An explained walk looks each path up once more after the walk's own lookup: one at a time,
  // so that nothing taken ahead stands between the two.
  const dos::LookaheadWidth lookahead =
      explain ? dos::LookaheadWidth{} : LookaheadFromEnvironment();
  const std::map<char, std::string> image_drives = std::move(drives.image_drives);
  const dos::DriveMap drive_map = drives.drives;
  dos::HostDos dos(std::move(drives.drives), std::move(drives.current), lookahead);
  std::unique_ptr<console::Console> console =
      explain ? app::MakeSilentConsole() : console::MakeProcessConsole();
  app::ExplainLines explained(dos, kStandardOutput);
  // A signal during the key wait (a resize, a continue) gets the screen repainted there.
  console::TerminalKeyboard keyboard([&console] { console->Flush(); });
  planner::RunDriver driver(
      {*console, dos, keyboard,
       dos::CommandTailFromArguments(static_cast<int>(arguments.size()), arguments.data()),
       FewestRecordsLookedAhead(lookahead), explain ? &explained : nullptr});
  int status = driver.Run();
  console->Flush();
  const int output_error = explain ? explained.Finish() : console->OutputError();
  status = ReportWhatTheRunMet(driver, dos, drive_map, image_drives, status);
  return EndWithOutput(status, descriptors, output_error);
}

// What the rooms below leave to be undone when a signal ends or stops the run.
void InstallSignalCleanups() {
  app::OnEndingSignal(console::RestoreTerminal);
  app::OnEndingSignal(dos::RemovePendingFiles);
  app::OnStopSignal(console::RestoreTerminal);
  app::OnStopSignal(dos::LetGoBeforeStopping);
  app::InstallSignalHandlers();
}

}  // namespace

int main(int argc, char** argv) {
  const app::StandardDescriptors descriptors = app::OpenClosedStandardDescriptors();
  InstallSignalCleanups();
  const app::CommandLine command_line = app::ReadCommandLine(argc, argv);
  switch (command_line.request) {
    case app::CommandLineRequest::kHelp:
      return EndWithOutput(planner::kSuccessStatus, descriptors,
                           console::WriteAllBytes(kStandardOutput, app::kUsageText));
    case app::CommandLineRequest::kVersion:
      return EndWithOutput(planner::kSuccessStatus, descriptors,
                           console::WriteAllBytes(kStandardOutput, app::kVersionText));
    case app::CommandLineRequest::kUnrecognizedOption:
      app::ReportOnStandardError(app::UnrecognizedOptionReport(command_line.unrecognized_option),
                                 app::kTryHelp);
      return planner::kUsageStatus;
    case app::CommandLineRequest::kRun:
      break;
  }
  try {
    return Run(command_line.run_arguments, descriptors, command_line.explain);
  } catch (const std::exception& failure) {
    // The host ran out of something DOS has no word for (memory, threads); the run driver has
    // left kormakx.bat as it was.
    app::ReportOnStandardError(failure.what());
    return planner::kHostFailureStatus;
  }
}

// kormak: plans the re-indexing of a board's file areas whose list file is newer than their index.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/output_writer.h"
#include "console/terminal_restore.h"
#include "descriptor_table.h"
#include "dos/command_tail.h"
#include "dos/ending_cleanup.h"
#include "dos/host_dos.h"
#include "host_report.h"
#include "planner/exit_status.h"
#include "planner/run_driver.h"
#include "process_signals.h"
#include "standard_descriptors.h"

namespace {

constexpr int kStandardOutput = 1;

constexpr std::string_view kUsage =
    "Usage: kormak [directory] [/A]\n"
    "Reads FAREA.DAT in the directory (the current one when none is given), shows the file\n"
    "areas whose list file is newer than their index file, and writes kormakx.bat with a\n"
    "DUNVREL /F:<area> line for each; with /A each is preceded by ZELPORAK /F:<area>.\n"
    "Drive letters in paths map to host directories through the mounts of the DOSBox\n"
    "configuration files in KORVEX_DOSBOX_CONF and through KORVEX_DRIVE_<letter>.\n"
    "KORVEX_LOOKAHEAD=N sets the lookups in flight ahead of the walk (1: one at a time).\n"
    "Exit status: 0 done, 1 kormakx.bat or FAREA.DAT incomplete, or a failure of the host\n"
    "named on standard error (the report not written, a file not looked up, the run stopped\n"
    "by what the host ran out of), 2 drives not set up, 255 kormakx.bat not created.\n";
constexpr std::string_view kVersion =
    "kormak " KORMAK_VERSION
    "\nCopyright (C) 2026 Korvex.\n"
    "License MIT: <https://opensource.org/licenses/MIT>. There is NO WARRANTY.\n";

bool IsOnlyArgument(int argc, char** argv, const char* option) {
  return argc == 2 && std::strcmp(argv[1], option) == 0;
}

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

int Run(int argc, char** argv, app::StandardDescriptors descriptors) {
  dos::DriveSetup drives = dos::DrivesFromEnvironment();
  if (!drives.ok()) {
    app::ReportOnStandardError(drives.refusal);
    return planner::kDriveSetupStatus;
  }
  const dos::LookaheadWidth lookahead = LookaheadFromEnvironment();
  dos::HostDos dos(std::move(drives.drives), ".", lookahead);
  std::unique_ptr<console::Console> console = console::MakeProcessConsole();
  // A signal during the key wait (a resize, a continue) gets the screen repainted there.
  console::TerminalKeyboard keyboard([&console] { console->Flush(); });
  planner::RunDriver driver({*console, dos, keyboard, dos::CommandTailFromArguments(argc, argv),
                             FewestRecordsLookedAhead(lookahead)});
  int status = driver.Run();
  console->Flush();
  // DOS saw these lookups fail as missing names, or has no word for a file left as it was; the
  // user must hear why, and the run is not a success.
  for (const dos::HostFault& fault : dos.HostFaults()) {
    std::string subject = app::QuotedName(fault.host_path);
    if (fault.kind == dos::HostFaultKind::kStaleFile)
      subject += ": holds an earlier plan, not emptied";
    // The error conditions of <system_error> are the C runtime's errno numbers.
    app::ReportHostFailure(subject, static_cast<int>(fault.error));
    status = app::StatusAfterHostFailure(status);
  }
  return EndWithOutput(status, descriptors, console->OutputError());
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
  app::GrowDescriptorTable();
  InstallSignalCleanups();
  if (IsOnlyArgument(argc, argv, "--help")) {
    return EndWithOutput(planner::kSuccessStatus, descriptors,
                         console::WriteAllBytes(kStandardOutput, kUsage));
  }
  if (IsOnlyArgument(argc, argv, "--version")) {
    return EndWithOutput(planner::kSuccessStatus, descriptors,
                         console::WriteAllBytes(kStandardOutput, kVersion));
  }
  try {
    return Run(argc, argv, descriptors);
  } catch (const std::exception& failure) {
    // The host ran out of something DOS has no word for (memory, threads); the run driver has
    // left kormakx.bat as it was.
    app::ReportOnStandardError(failure.what());
    return planner::kHostFailureStatus;
  }
}

// kormak: plans the re-indexing of a board's file areas whose list file is newer than their index.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/console.h"
#include "console/keyboard.h"
#include "dos/command_tail.h"
#include "dos/linux_dos.h"
#include "planner/run_driver.h"

namespace {

constexpr const char* kUsage =
    "Usage: kormak [directory] [/A]\n"
    "Reads FAREA.DAT in the directory (the current one when none is given), shows the file\n"
    "areas whose list file is newer than their index file, and writes kormakx.bat with a\n"
    "DUNVREL /F:<area> line for each; with /A each is preceded by ZELPORAK /F:<area>.\n"
    "Drive letters in paths map to host directories through KORVEX_DRIVE_<letter>;\n"
    "KORVEX_LOOKAHEAD=N sets the lookups in flight ahead of the walk (1: one at a time).\n"
    "Exit status: 0 done, 1 kormakx.bat or FAREA.DAT incomplete, 255 kormakx.bat not created.\n";

bool IsOnlyArgument(int argc, char** argv, const char* option) {
  return argc == 2 && std::strcmp(argv[1], option) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (IsOnlyArgument(argc, argv, "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (IsOnlyArgument(argc, argv, "--version")) {
    std::puts("kormak " KORMAK_VERSION);
    return 0;
  }
  dos::LookaheadWidth lookahead = dos::MachineLookaheadWidth();
  if (const char* width = std::getenv("KORVEX_LOOKAHEAD"); width != nullptr && *width != '\0') {
    if (const std::optional<dos::LookaheadWidth> set = dos::ParseLookaheadWidth(width)) {
      lookahead = *set;
    } else {
      std::fputs("kormak: KORVEX_LOOKAHEAD must be a number from 1 to 256; not used\n", stderr);
    }
  }
  dos::LinuxDos dos(dos::DriveMapFromEnvironment(), ".", lookahead);
  std::unique_ptr<console::Console> console = console::MakeProcessConsole();
  console::TerminalKeyboard keyboard;
  planner::RunDriver driver({*console, dos, keyboard, dos::CommandTailFromArguments(argc, argv)});
  const int status = driver.Run();
  console->Flush();
  return status;
}

// A program on the process console for the terminal tests: shows a scenario, reports through
// files in a directory, and waits for a key.
//   console_probe screen|stream DIR  shows the scenario, writes DIR/ready, waits for a key
//   console_probe key DIR            writes DIR/ready, waits for DIR/go, waits for a key,
//                                    writes DIR/done with the input bytes left, waits for DIR/exit
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/keyboard.h"
#include "tests/console/probe_scenarios.h"

namespace {

void Report(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path partial = file.string() + ".partial";
  std::ofstream(partial) << text;
  std::filesystem::rename(partial, file);
}

void AwaitFile(const std::filesystem::path& file) {
  while (!std::filesystem::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Bytes waiting on standard input, read without blocking.
int PendingInputBytes() {
  termios saved{};
  if (tcgetattr(0, &saved) != 0) return -1;
  termios polling = saved;
  polling.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  polling.c_cc[VMIN] = 0;
  polling.c_cc[VTIME] = 0;
  tcsetattr(0, TCSANOW, &polling);
  int count = 0;
  char byte = 0;
  while (read(0, &byte, 1) == 1) ++count;
  tcsetattr(0, TCSANOW, &saved);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string scenario = argv[1];
  const std::filesystem::path dir = argv[2];
  console::TerminalKeyboard keyboard;

  if (scenario == "key") {
    Report(dir / "ready", "");
    AwaitFile(dir / "go");
    Report(dir / "waiting", "");
    keyboard.WaitForKey();
    Report(dir / "done", std::to_string(PendingInputBytes()));
    AwaitFile(dir / "exit");
    return 0;
  }

  auto console = console::MakeProcessConsole();
  if (scenario == "screen") {
    console_testing::ShowScreenScenario(*console);
  } else if (scenario == "stream") {
    console_testing::ShowStreamScenario(*console);
  } else {
    return 2;
  }
  console->Flush();
  Report(dir / "ready", keyboard.Interactive() ? "interactive" : "redirected");
  keyboard.WaitForKey();
  return 0;
}

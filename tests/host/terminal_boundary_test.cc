// Bytes from FAREA.DAT on a real terminal (tmux): whatever the terminal's size and type, they
// show as code page 437 glyphs and never act on it as control codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::WaitUntil;

// A name that sets the window title, clears the screen, turns it red and forges a line.
const std::string kHostileName = "Area%1B]2;PWNED%07%1B[2J%1B[31m%0D%0AForged";
const std::string kHostileBytes = "Area\x1b]2;PWNED\a\x1b[2J\x1b[31m\r\nForged";

std::string Glyphs(std::string_view bytes) {
  std::string shown;
  for (const char code : bytes) shown += console::Cp437Glyph(static_cast<uint8_t>(code));
  return shown;
}

struct TerminalCase {
  const char* name;
  int width;
  int height;
  std::string setup;  // run in the pane before kormak
  std::string term;
};

TEST(TerminalBoundaryTest, NoByteOfAnAreaNameActsOnTheTerminal) {
  KORMAK_REQUIRE_TOOL("tmux");
  const TerminalCase cases[] = {
      {"80x25, the screen form", 80, 25, "", "xterm"},
      {"80x24, the stream form", 80, 24, "", "xterm"},
      {"a size that reads as 0x0", 80, 25, "stty rows 0 cols 0; ", "xterm"},
      {"TERM=dumb", 80, 25, "", "dumb"},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::TempDir dir;
    tools::LayOutBoard(tools::ParseBoardDescription(
                           kHostileName + " | a.lst | 1995-06-09 14:05:42 | a.idx | 1995-06-08 "
                                          "10:00:00\n"),
                       dir.path());
    TmuxSession tmux(c.width, c.height);
    const std::string bytes = (dir.path() / "bytes").string();
    tmux.Start("cd " + ShellQuote(dir.path().string()) +
               " && while [ ! -e go ]; do sleep 0.02; done; " + c.setup + "env -i TZ=UTC TERM=" +
               c.term + " " + ShellQuote(KORMAK_BINARY) + "; echo $? > status; exec sleep 600");
    const std::string title = tmux.PaneTitle();
    tmux.CopyOutputTo(bytes);
    dir.Write("go", "");
    ASSERT_TRUE(WaitUntil([&] { return dir.Exists("status"); })) << "kormak did not end";
    EXPECT_EQ(dir.Read("status"), "0\n");
    std::vector<std::string> shown;
    const std::string expected_glyphs = Glyphs(kHostileBytes);
    const bool glyphs_shown = WaitUntil([&] {
      shown = tmux.Capture();
      for (const std::string& row : shown) {
        if (row.find(expected_glyphs) != std::string::npos) return true;
      }
      return false;
    });
    EXPECT_TRUE(glyphs_shown) << "the name's glyphs are not on the terminal";
    EXPECT_EQ(tmux.PaneTitle(), title);
    // tmux copies the bytes in its own time.
    std::string written;
    EXPECT_TRUE(WaitUntil([&] {
      written = testing_support::ReadFile(bytes);
      return written.find("Revise:") != std::string::npos;
    })) << "the output was not copied";
    for (const std::string forbidden : {"\x1b]", "\a", "\x1b[2J", "\x1b[31m", "\r\nForged"}) {
      EXPECT_EQ(written.find(forbidden), std::string::npos)
          << "raw bytes of the name reached the terminal";
    }
  }
}

// A host path in FAREA.DAT that fails on the host (its directory is a loop of links) is named
// on standard error, which is the terminal too: quoted and escaped, it cannot act on it.
TEST(TerminalBoundaryTest, AHostPathNamedOnStandardErrorDoesNotActOnTheTerminal) {
  KORMAK_REQUIRE_TOOL("tmux");
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(
                         "Loop | loop/%1B]2;PWNED%07%1B[2J.lst | missing | a.idx | 1995-06-08 "
                         "10:00:00\n"),
                     dir.path());
  fs::remove_all(dir.path() / "loop");
  fs::create_symlink("loop", dir.path() / "loop");
  TmuxSession tmux(80, 25);
  tmux.Start("cd " + ShellQuote(dir.path().string()) +
             " && while [ ! -e go ]; do sleep 0.02; done; env -i TZ=UTC TERM=xterm " +
             ShellQuote(KORMAK_BINARY) + " >report; echo $? > status; exec sleep 600");
  const std::string title = tmux.PaneTitle();
  dir.Write("go", "");
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("status"); })) << "kormak did not end";
  EXPECT_EQ(dir.Read("status"), "1\n");
  // The line is wider than the pane: its start is on one row.
  const std::string start = R"(kormak: './loop/'$'\033'']2;PWNED'$'\a\033''[2J.lst': Too many)";
  const bool shown = WaitUntil([&] {
    for (const std::string& row : tmux.Capture()) {
      if (row.starts_with(start)) return true;
    }
    return false;
  });
  EXPECT_TRUE(shown) << "the host-fault line is not on the terminal as quoted";
  EXPECT_EQ(tmux.PaneTitle(), title);
}

}  // namespace

// Bytes from FAREA.DAT, a DOSBox configuration or the environment reach standard error only
// as printable text: a host path as GNU tools quote a file name, any other line with its
// control bytes escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;
using run_tests::ProcessResult;

// Whether every byte but the line ends is printable ASCII.
bool AllPrintable(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char byte) { return byte == '\n' || (byte >= ' ' && byte <= '~'); });
}

TEST(StandardErrorTest, AHostPathIsQuotedAsGnuToolsQuoteAFileName) {
  const struct {
    const char* what;
    std::string described;  // the list file's name in the board description (%XX a byte)
    std::string shown;      // as the host-fault line shows its host path
  } cases[] = {
      {"a title and a clear", "%1B]2;PWNED%07%1B[2J.lst",
       R"('./loop/'$'\033'']2;PWNED'$'\a\033''[2J.lst')"},
      {"a line end", "a%0Ab.lst", R"('./loop/a'$'\n''b.lst')"},
      {"UTF-8 bytes", "%C3%A9t%C3%A9.lst", R"('./loop/'$'\303\251''t'$'\303\251''.lst')"},
      {"a blank", "a b.lst", "'./loop/a b.lst'"},
      {"a quote", "it's.lst", R"('./loop/it'\''s.lst')"},
      {"a plain name", "plain.lst", "./loop/plain.lst"},
  };
  std::string description;
  std::string expected;
  bool first = true;
  for (const auto& c : cases) {
    description += std::string(c.what) + " | loop/" + c.described +
                   " | missing | a.idx | 1995-06-08 10:00:00\n";
    expected += "kormak: " + c.shown + ": Too many levels of symbolic links\n";
    // The directory itself is named once, after the first path through it.
    if (first) expected += "kormak: ./loop: Too many levels of symbolic links\n";
    first = false;
  }
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(description), dir.path());
  fs::remove_all(dir.path() / "loop");
  fs::create_symlink("loop", dir.path() / "loop");

  const ProcessResult result = run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, expected);
}

TEST(StandardErrorTest, AConfigurationsWordsAndNamesFromTheEnvironmentShowNoControlByte) {
  const testing_support::TempDir dir;
  const fs::path configuration = dir.Write("dosbox.conf",
                                           "[autoexec]\nmount c \"/none\xe2\x80\xae"
                                           "delif\"\n");
  const fs::path missing = dir.path() / "x\x1b]2;PWNED\a.conf";
  const struct {
    const char* what;
    std::string setting;
    std::string shown;  // a piece of the line
  } cases[] = {
      // A control byte in a line is refused before any word is quoted; a right-to-left mark
      // in a missing directory's name is quoted with the name.
      {"a mount's directory", configuration.string(), R"(none\342\200\256delif)"},
      {"the configuration's name", missing.string(), R"(x\033]2;PWNED\a.conf)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult result =
        run_tests::RunKormak(dir.path(), {}, {"TZ=UTC", "KORVEX_DOSBOX_CONF=" + c.setting});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.errors.starts_with("kormak: ")) << result.errors;
    EXPECT_NE(result.errors.find(c.shown), std::string::npos) << result.errors;
    EXPECT_TRUE(AllPrintable(result.errors)) << result.errors;
  }
}

}  // namespace

// make-board: lays out a board (FAREA.DAT, list and index files with their times) from a
// description file, for the tests and the sample.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/board_layout.h"

namespace {

constexpr const char* kUsage =
    "Usage: make-board [--farea RELATIVE-PATH] [--trailing-bytes N] DESCRIPTION BOARD-DIR\n"
    "DESCRIPTION (\"-\" for standard input) has one area a line:\n"
    "  name | list path | list time | index path | index time\n"
    "a time being YYYY-MM-DD hh:mm:ss (local time, TZ honoured) or \"missing\";\n"
    "%XX gives any byte. FAREA.DAT goes to BOARD-DIR (or --farea below it).\n";

std::string ReadDescription(const std::string& name) {
  std::ostringstream text;
  if (name == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    text << in.rdbuf();
  }
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  tools::BoardOptions options;
  std::string positional[2];
  int positionals = 0;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      if (argument == "--farea" && i + 1 < argc) {
        options.farea_path = argv[++i];
      } else if (argument == "--trailing-bytes" && i + 1 < argc) {
        options.trailing_bytes = std::stoul(argv[++i]);
      } else if (argument == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (positionals < 2 && (argument == "-" || argument[0] != '-')) {
        positional[positionals++] = argument;
      } else {
        std::fputs(kUsage, stderr);
        return 2;
      }
    }
    if (positionals != 2) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    tools::LayOutBoard(tools::ParseBoardDescription(ReadDescription(positional[0])), positional[1],
                       options);
  } catch (const std::exception& failure) {
    std::cerr << "make-board: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}

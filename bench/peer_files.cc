#include "bench/peer_files.h"

namespace bench {

std::string MakeMakefile(const std::vector<PlannedArea>& plan) {
  std::string text =
      "MAKEFLAGS += --no-builtin-rules\n"
      ".SUFFIXES:\n"
      ".PHONY: all\n"
      "all:";
  for (const PlannedArea& area : plan) text += " \\\n  " + area.index_host;
  text += "\n";
  for (const PlannedArea& area : plan) {
    text += area.index_host + ": " + area.list_host +
            "\n\tDUNVREL /F:" + std::to_string(area.number) + "\n";
  }
  return text;
}

std::string MakeNinjaFile(const std::vector<PlannedArea>& plan) {
  std::string text =
      "rule dunvrel\n"
      "  command = DUNVREL /F:$area\n"
      "  description = DUNVREL /F:$area\n"
      "  generator = 1\n";
  for (const PlannedArea& area : plan) {
    text += "build " + area.index_host + ": dunvrel " + area.list_host +
            "\n  area = " + std::to_string(area.number) + "\n";
  }
  return text;
}

}  // namespace bench

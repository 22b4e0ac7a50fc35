#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

int RunTimer(const std::string& arguments) {
  const std::string line = std::string(BENCH_ELAPSED_PATH) + " " + arguments + " 2>/dev/null";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ElapsedTest, WritesTheRunTimeAndPassesTheCommandsStatusOn) {
  TempDir dir;
  const std::string time_file = (dir.path() / "time").string();
  EXPECT_EQ(RunTimer(time_file + " sh -c 'sleep 0.2; exit 3'"), 3);
  const double seconds = std::strtod(dir.Read("time").c_str(), nullptr);
  EXPECT_GE(seconds, 0.2);
}

TEST(ElapsedTest, ACommandThatCannotStartOrIsKilledIsNotASuccess) {
  TempDir dir;
  const std::string time_file = (dir.path() / "time").string();
  EXPECT_EQ(RunTimer(time_file + " /nonexistent/program"), 127);
  EXPECT_FALSE(dir.Exists("time"));
  EXPECT_EQ(RunTimer(time_file + " sh -c 'kill -TERM $$'"), 128 + SIGTERM);
}

}  // namespace

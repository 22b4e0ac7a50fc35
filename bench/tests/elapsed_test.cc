#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

int RunTimer(const std::string& arguments) {
  const std::string line = std::string(BENCH_ELAPSED_PATH) + " " + arguments + " 2>/dev/null";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Times {
  double elapsed = -1;
  double cpu = -1;
};

Times ReadTimes(const TempDir& dir) {
  Times times;
  std::istringstream(dir.Read("time")) >> times.elapsed >> times.cpu;
  return times;
}

TEST(ElapsedTest, WritesTheRunTimeAndPassesTheCommandsStatusOn) {
  TempDir dir;
  const std::string time_file = (dir.path() / "time").string();
  EXPECT_EQ(RunTimer(time_file + " sh -c 'sleep 0.2; exit 3'"), 3);
  const Times sleeping = ReadTimes(dir);
  EXPECT_GE(sleeping.elapsed, 0.2);
  // Waiting is no work.
  EXPECT_GE(sleeping.cpu, 0);
  EXPECT_LT(sleeping.cpu, sleeping.elapsed);
  // A child that works, and its own child that works, both count.
  const std::string loop = "i=0; while [ $i -lt 100000 ]; do i=$((i+1)); done";
  EXPECT_EQ(RunTimer(time_file + " sh -c '" + loop + "; sh -c \"" + loop + "\"'"), 0);
  EXPECT_GT(ReadTimes(dir).cpu, 0);
}

// Which of descriptors 200 (held by the timer's parent) and 1023 the command starts with.
std::string HighDescriptorsOfCommand(const std::string& timer_options) {
  TempDir dir;
  const std::string listing = (dir.path() / "fds").string();
  // A descriptor the timer's parent holds, not closed on exec, as bash holds 255.
  const int held = fcntl(open("/dev/null", O_RDONLY), F_DUPFD, 200);
  const std::string command =
      timer_options + " " + (dir.path() / "time").string() +
      " sh -c 'for n in 200 1023; do [ -e /proc/$$/fd/$n ] && printf \"$n \"; "
      "done >" +
      listing + "; true'";
  const int status = RunTimer(command);
  close(held);
  return status == 0 ? dir.Read("fds") : "exit " + std::to_string(status);
}

TEST(ElapsedTest, TheCommandGetsNoInheritedDescriptorOrOnlyTheGrownTablesLast) {
  EXPECT_EQ(HighDescriptorsOfCommand(""), "");
  EXPECT_EQ(HighDescriptorsOfCommand("--grown"), "1023 ");
}

TEST(ElapsedTest, ACommandThatCannotStartOrIsKilledIsNotASuccess) {
  TempDir dir;
  const std::string time_file = (dir.path() / "time").string();
  EXPECT_EQ(RunTimer(time_file + " /nonexistent/program"), 127);
  EXPECT_FALSE(dir.Exists("time"));
  EXPECT_EQ(RunTimer(time_file + " sh -c 'kill -TERM $$'"), 128 + SIGTERM);
}

}  // namespace

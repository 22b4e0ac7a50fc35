// bench_elapsed: runs a command and writes its wall-clock time and its CPU time (user and
// system, its children's included) in seconds into a file, so that a run inside a terminal pane
// can be timed from outside. Exits with the command's status. The command starts as cron starts
// a program: with descriptors 0-2 only, from a process that holds no other, so its descriptor
// table has the size a new process gets (64 slots on Linux). With --grown it starts with
// descriptor 1023 open as well, a table already grown to 1,024 slots.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

extern char** environ;

namespace {

constexpr int kGrownDescriptor = 1023;
// The status a shell gives a command that could not be started.
constexpr int kCannotRun = 127;
// ... and one that a signal ended, plus the signal's number.
constexpr int kSignalled = 128;

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const bool grown = argc > 1 && std::string_view(argv[1]) == "--grown";
  const int time_file = grown ? 2 : 1;
  const int command = time_file + 1;
  if (argc <= command) {
    std::fputs("usage: bench_elapsed [--grown] TIME-FILE COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  // A table is copied at fork at the size the parent's highest descriptor needs, and kept
  // through exec, even where that descriptor is closed on exec (bash's 255, a tmux pane's).
  if (close_range(3, ~0U, 0) != 0) {
    std::fprintf(stderr, "bench_elapsed: cannot close descriptors: %s\n", std::strerror(errno));
    return kCannotRun;
  }
  if (grown) {
    const int held = open("/dev/null", O_RDONLY);
    if (held < 0 || dup2(held, kGrownDescriptor) < 0 || close(held) != 0) {
      std::fprintf(stderr, "bench_elapsed: cannot hold descriptor %d: %s\n", kGrownDescriptor,
                   std::strerror(errno));
      return kCannotRun;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, argv[command], nullptr, nullptr, argv + command, environ);
  if (spawned != 0) {
    std::fprintf(stderr, "bench_elapsed: cannot run %s: %s\n", argv[command],
                 std::strerror(spawned));
    return kCannotRun;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return kCannotRun;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  std::FILE* out = std::fopen(argv[time_file], "w");
  if (out == nullptr || std::fprintf(out, "%.6f %.6f\n", elapsed.count(), cpu) < 0 ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "bench_elapsed: cannot write %s\n", argv[time_file]);
    return kCannotRun;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return kSignalled + WTERMSIG(status);
}

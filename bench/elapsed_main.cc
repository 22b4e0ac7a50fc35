// bench_elapsed: runs a command and writes its wall-clock time in seconds into a file, so that a
// run inside a terminal pane can be timed from outside. Exits with the command's status. The
// command starts as cron starts a program: with descriptors 0-2 only, from a process that holds
// no other, so its descriptor table has the size a new process gets (64 slots on Linux).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

constexpr int kFirstCommandArgument = 2;
// The status a shell gives a command that could not be started.
constexpr int kCannotRun = 127;
// ... and one that a signal ended, plus the signal's number.
constexpr int kSignalled = 128;

}  // namespace

int main(int argc, char** argv) {
  if (argc <= kFirstCommandArgument) {
    std::fputs("usage: bench_elapsed TIME-FILE COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  // A table is copied at fork at the size the parent's highest descriptor needs, and kept
  // through exec, even where that descriptor is closed on exec (bash's 255, a tmux pane's).
  if (close_range(3, ~0U, 0) != 0) {
    std::fprintf(stderr, "bench_elapsed: cannot close descriptors: %s\n", std::strerror(errno));
    return kCannotRun;
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[kFirstCommandArgument], nullptr, nullptr,
                                   argv + kFirstCommandArgument, environ);
  if (spawned != 0) {
    std::fprintf(stderr, "bench_elapsed: cannot run %s: %s\n", argv[kFirstCommandArgument],
                 std::strerror(spawned));
    return kCannotRun;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kCannotRun;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fprintf(out, "%.6f\n", elapsed.count()) < 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "bench_elapsed: cannot write %s\n", argv[1]);
    return kCannotRun;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return kSignalled + WTERMSIG(status);
}

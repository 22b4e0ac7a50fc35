#include "tests/run/kormak_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/argument_pointers.h"
#include "tests/support/temp_dir.h"

namespace run_tests {
namespace {

// In the child: standard output as `output` asks; false when it could not be set up.
bool SetUpOutput(Output output, const std::filesystem::path& file) {
  switch (output) {
    case Output::kFile: {
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      return fd >= 0 && dup2(fd, STDOUT_FILENO) >= 0;
    }
    case Output::kClosed:
      return close(STDOUT_FILENO) == 0;
    case Output::kFullDevice: {
      const int fd = open("/dev/full", O_WRONLY);
      return fd >= 0 && dup2(fd, STDOUT_FILENO) >= 0;
    }
    case Output::kClosedPipe: {
      int fds[2];
      if (pipe(fds) != 0) return false;
      close(fds[0]);
      // The test runner may ignore SIGPIPE; the tool must not rely on either.
      signal(SIGPIPE, SIG_DFL);
      return dup2(fds[1], STDOUT_FILENO) >= 0;
    }
  }
  return false;
}

// The copy of the binary that runs as another user, made once per test program in a directory
// of its own that anyone may enter, and removed with it at the program's end.
const std::string& BinaryAnyoneMayRun() {
  namespace fs = std::filesystem;
  static const testing_support::TempDir directory;
  static const std::string copy = [] {
    const fs::path path = directory.path() / "kormak";
    fs::copy_file(KORMAK_BINARY, path);
    const fs::perms anyone_may_run = fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec;
    fs::permissions(directory.path(), anyone_may_run);
    fs::permissions(path, anyone_may_run);
    return path.string();
  }();
  return copy;
}

}  // namespace

ProcessResult RunKormak(const std::filesystem::path& directory,
                        const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const RunOptions& options) {
  const testing_support::TempDir capture;
  const std::filesystem::path output = capture.path() / "stdout";
  const std::filesystem::path errors = capture.path() / "stderr";
  std::vector<std::string> argv = options.runner;
  argv.push_back(options.as_other_user ? BinaryAnyoneMayRun() : KORMAK_BINARY);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argv_pointers = testing_support::ArgumentPointers(argv);
  std::vector<char*> envp_pointers = testing_support::ArgumentPointers(envp);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (options.own_process_group && setpgid(0, 0) != 0) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
        chdir(directory.c_str()) != 0 || !SetUpOutput(options.output, output)) {
      _exit(127);
    }
    // The runner is looked up on this process's PATH, not on the environment given.
    execvpe(argv_pointers[0], argv_pointers.data(), envp_pointers.data());
    _exit(127);
  }
  if (options.while_running) options.while_running(child);
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");
  ProcessResult result;
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  result.output = testing_support::ReadFile(output);
  result.errors = testing_support::ReadFile(errors);
  return result;
}

std::map<std::string, FileState> SnapshotFiles(const std::filesystem::path& directory) {
  std::map<std::string, FileState> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    files[std::filesystem::relative(entry.path(), directory).string()] = {
        testing_support::ReadFile(entry.path()), entry.last_write_time()};
  }
  return files;
}

}  // namespace run_tests

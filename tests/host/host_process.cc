#include "tests/host/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/argument_pointers.h"
#include "tests/support/expected_batch.h"
#include "tests/support/temp_dir.h"

namespace host_tests {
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

}  // namespace

HostResult RunKormak(const std::filesystem::path& directory,
                     const std::vector<std::string>& arguments, Output output,
                     const std::vector<std::string>& environment,
                     const std::function<void(int)>& while_running,
                     const std::vector<std::string>& runner) {
  const testing_support::TempDir capture;
  const std::filesystem::path out_file = capture.path() / "stdout";
  const std::filesystem::path error_file = capture.path() / "stderr";
  std::vector<std::string> argv = runner;
  argv.push_back(KORMAK_BINARY);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = {"TZ=UTC"};
  envp.insert(envp.end(), environment.begin(), environment.end());
  std::vector<char*> argv_pointers = testing_support::ArgumentPointers(argv);
  std::vector<char*> envp_pointers = testing_support::ArgumentPointers(envp);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
        chdir(directory.c_str()) != 0 || !SetUpOutput(output, out_file)) {
      _exit(127);
    }
    execvpe(argv_pointers[0], argv_pointers.data(), envp_pointers.data());
    _exit(127);
  }
  if (while_running) while_running(child);
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");
  HostResult result;
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  result.output = testing_support::ReadFile(out_file);
  result.error = testing_support::ReadFile(error_file);
  return result;
}

HostResult RunAsOrdinaryUser(const std::filesystem::path& directory) {
  if (geteuid() != 0) return RunKormak(directory, {}, Output::kFile);
  return RunKormak(directory, {}, Output::kFile, {}, {},
                   {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
}

std::string HostileDueAreas(int count) {
  std::string description;
  for (int area = 1; area <= count; ++area) {
    const std::string number = std::to_string(area);
    description += "Area%0D%0ADEL C:\\*.* /Y%0D%0A | a";
    description += number;
    description += ".lst | 1995-06-09 14:05:42 | a";
    description += number;
    description += ".idx | 1995-06-08 10:00:00\n";
  }
  return description;
}

std::string IndexLines(int count) {
  std::string lines;
  for (int area = 1; area <= count; ++area) lines += testing_support::AreaCommands(area);
  return lines;
}

}  // namespace host_tests

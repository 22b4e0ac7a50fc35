#include "tests/run/kormak_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/argument_pointers.h"
#include "tests/support/temp_dir.h"

namespace run_tests {

ProcessResult RunKormak(const std::filesystem::path& directory,
                        const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment) {
  const testing_support::TempDir output_dir;
  const std::filesystem::path output = output_dir.path() / "stdout";
  const std::filesystem::path errors = output_dir.path() / "stderr";
  std::vector<std::string> argv = {KORMAK_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argv_pointers = testing_support::ArgumentPointers(argv);
  std::vector<char*> envp_pointers = testing_support::ArgumentPointers(envp);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(err, STDERR_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0 ||
        chdir(directory.c_str()) != 0) {
      _exit(127);
    }
    execve(argv_pointers[0], argv_pointers.data(), envp_pointers.data());
    _exit(127);
  }
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");
  const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return {status, testing_support::ReadFile(output), testing_support::ReadFile(errors)};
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

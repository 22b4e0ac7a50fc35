#include "tests/host/other_user.h"

#include "tests/host/host_process.h"

namespace host_tests {

namespace fs = std::filesystem;

run_tests::ProcessResult RunAsOtherUser(const Identity& identity, const fs::path& directory,
                                        const std::vector<std::string>& arguments) {
  std::vector<std::string> runner = {"setpriv", "--reuid=" + std::to_string(identity.user),
                                     "--regid=" + std::to_string(identity.group)};
  if (identity.other_groups.empty()) {
    runner.emplace_back("--clear-groups");
  } else {
    std::string groups = "--groups=";
    for (const gid_t group : identity.other_groups) {
      if (groups.back() != '=') groups += ',';
      groups += std::to_string(group);
    }
    runner.push_back(groups);
  }
  return run_tests::RunKormak(directory, arguments, kInUtc,
                              {.runner = runner, .as_other_user = true});
}

}  // namespace host_tests

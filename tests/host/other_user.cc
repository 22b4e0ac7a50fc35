#include "tests/host/other_user.h"

#include "tests/host/host_process.h"

namespace host_tests {

namespace fs = std::filesystem;

OtherUserRuns::OtherUserRuns() {
  fs::permissions(place_.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  fs::copy_file(KORMAK_BINARY, place_.path() / "kormak");
}

run_tests::ProcessResult OtherUserRuns::Run(const Identity& identity, const fs::path& directory,
                                            const std::vector<std::string>& arguments) const {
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
                              {.runner = runner, .binary = place_.path() / "kormak"});
}

}  // namespace host_tests

// kormak run as another user and group (setpriv, as root), from the copy of the binary that
// any user can reach: the build may lie in a directory only its owner may enter.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/run/kormak_process.h"
#include "tests/support/required_tool.h"

namespace host_tests {

struct Identity {
  uid_t user;
  gid_t group;
  std::vector<gid_t> other_groups = {};
};

run_tests::ProcessResult RunAsOtherUser(const Identity& identity,
                                        const std::filesystem::path& directory,
                                        const std::vector<std::string>& arguments = {});

}  // namespace host_tests

// Tests that run as other users need root, which CI has, and setpriv.
#define KORMAK_REQUIRE_OTHER_USERS()                                        \
  do {                                                                      \
    if (geteuid() != 0) GTEST_SKIP() << "only root may run as other users"; \
    KORMAK_REQUIRE_TOOL("setpriv");                                         \
  } while (false)

#include "tests/support/required_tool.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace testing_support {

std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path == nullptr ? "/usr/bin:/bin" : path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

bool ToolsRequired() {
  const char* value = std::getenv("KORMAK_REQUIRE_TOOLS");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

}  // namespace testing_support

#include "dos/host/host_environment.h"

#include <pwd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace dos {

namespace {

constexpr char kHomeVariable[] = "HOME";
// Account records are small; a buffer past this is a broken name service, not a record.
constexpr size_t kFirstRecordBuffer = 4096;
constexpr size_t kLargestRecordBuffer = size_t{1} << 20;

}  // namespace

std::optional<std::string> HostVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> HostHomeDirectory(const std::string& user) {
  if (user.empty()) return HostVariable(kHomeVariable);
  std::vector<char> buffer(kFirstRecordBuffer);
  passwd account{};
  passwd* found = nullptr;
  while (getpwnam_r(user.c_str(), &account, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < kLargestRecordBuffer) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr) return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace dos

#include "dos/host/host_environment.h"

#include <windows.h>

#include "utf16.h"

namespace dos {

namespace {

constexpr char kHomeVariable[] = "HOME";

}  // namespace

std::optional<std::string> HostVariable(const std::string& name) {
  const std::wstring wide_name = WideFromUtf8(name);
  // A size counts the closing zero; 0 is a variable that is not set.
  DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  std::wstring value;
  while (size != 0) {
    value.resize(size);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    if (length < size) {
      value.resize(length);
      return Utf8FromWide(value);
    }
    size = length;  // it grew in between
  }
  return std::nullopt;
}

std::optional<std::string> HostHomeDirectory(const std::string& user) {
  // DOSBox on Windows reads no account records: "~user" stays as written there.
  if (!user.empty()) return std::nullopt;
  return HostVariable(kHomeVariable);
}

}  // namespace dos

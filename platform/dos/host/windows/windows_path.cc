#include "windows_path.h"

#include <string_view>

#include "utf16.h"

namespace dos {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// "." and ".." are directories of their own; any other name Windows would cut short.
bool WindowsCutsShort(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.back() == ' ' || name.back() == '.';
}

}  // namespace

std::optional<std::wstring> WindowsPath(const std::string& host_path) {
  size_t start = 0;
  for (size_t i = 0; i <= host_path.size(); ++i) {
    if (i < host_path.size() && !IsSeparator(host_path[i])) continue;
    if (WindowsCutsShort(std::string_view(host_path).substr(start, i - start))) {
      return std::nullopt;
    }
    start = i + 1;
  }
  return WideFromUtf8(host_path);
}

}  // namespace dos

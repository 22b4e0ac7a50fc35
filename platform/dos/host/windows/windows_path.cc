#include "windows_path.h"

#include <array>
#include <cctype>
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

// Whether Windows takes `name` for one of its devices: the part before any dot or colon,
// without the blanks that end it, is a device's name in any case.
bool WindowsDevice(std::string_view name) {
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string capitals(name);
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 6> kNamed = {"AUX", "CON",    "NUL",
                                                             "PRN", "CONIN$", "CONOUT$"};
  for (const std::string_view device : kNamed) {
    if (capitals == device) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9.
  return capitals.size() == 4 && (capitals.starts_with("COM") || capitals.starts_with("LPT")) &&
         capitals[3] >= '1' && capitals[3] <= '9';
}

}  // namespace

std::optional<std::wstring> WindowsPath(const std::string& host_path) {
  size_t start = 0;
  for (size_t i = 0; i <= host_path.size(); ++i) {
    if (i < host_path.size() && !IsSeparator(host_path[i])) continue;
    const std::string_view name = std::string_view(host_path).substr(start, i - start);
    if (WindowsCutsShort(name) || WindowsDevice(name)) return std::nullopt;
    start = i + 1;
  }
  return WideFromUtf8(host_path);
}

}  // namespace dos

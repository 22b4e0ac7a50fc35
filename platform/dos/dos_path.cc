#include "dos/dos_path.h"

#include "dos/dos_name.h"

namespace dos {

namespace {

constexpr char kDriveColon = ':';

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void ParseDosPath(std::string_view text, DosPath& path) {
  path.drive = 0;
  path.components.clear();
  if (text.size() >= 2 && IsLetter(text[0]) && text[1] == kDriveColon) {
    path.drive = ToUpperAscii(text[0]);
    text.remove_prefix(2);
  }
  path.rooted = !text.empty() && IsSeparator(text[0]);
  // ".." may climb out of a relative host path only; elsewhere it stops at the root.
  const bool may_climb = path.drive == 0 && !path.rooted;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view component = text.substr(start, end - start);
    if (component == "..") {
      if (!path.components.empty() && path.components.back() != "..") {
        path.components.pop_back();
      } else if (may_climb) {
        path.components.push_back(component);
      }
    } else if (!component.empty() && component != ".") {
      path.components.push_back(component);
    }
    start = end + 1;
  }
  path.has_final_name = !path.components.empty() && !IsSeparator(text.back());
}

}  // namespace dos

#include "dos/host/host_paths.h"

namespace dos {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

bool IsWholeHostPath(std::string_view path) {
  if (path.starts_with('/')) return true;
  return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);
}

char HostPathListSeparator() {
  return ';';
}

}  // namespace dos

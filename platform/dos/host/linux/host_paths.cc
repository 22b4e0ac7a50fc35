#include "dos/host/host_paths.h"

namespace dos {

bool IsWholeHostPath(std::string_view path) {
  return path.starts_with('/');
}

char HostPathListSeparator() {
  return ':';
}

}  // namespace dos

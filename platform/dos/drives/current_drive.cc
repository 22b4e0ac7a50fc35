#include "dos/current_drive.h"

#include <cstddef>
#include <utility>

#include "dos/host/host_stat.h"

namespace dos {

namespace {

constexpr char kParent[] = "..";
// A DOS directory path holds at most 64 bytes, so no current directory lies deeper than this
// below its drive's root; the climb also ends there where a host cannot tell its root.
constexpr size_t kDeepestCurrentDirectory = 32;

}  // namespace

CurrentDirectory CurrentDirectoryAmong(const DriveMap& drives, std::string host_path) {
  if (drives.empty()) return {std::move(host_path)};
  // The directory itself, then each one above it: the parent the host gives, as its relative
  // paths climb.
  std::string above = host_path;
  for (size_t depth = 0; depth <= kDeepestCurrentDirectory; ++depth) {
    for (const auto& [letter, root] : drives) {
      if (SameHostEntry(above, root)) return {std::move(host_path), letter, depth};
    }
    if (IsHostRoot(above)) break;
    AppendHostName(above, kParent);
  }
  return {std::move(host_path)};
}

}  // namespace dos

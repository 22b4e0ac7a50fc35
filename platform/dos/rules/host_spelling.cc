#include "dos/host_spelling.h"

#include <atomic>
#include <span>
#include <utility>

#include "dos/dos_name.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";
constexpr std::string_view kParent = "..";

uint64_t NextSerial() {
  static std::atomic<uint64_t> made{0};
  return made.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

bool IsPlainName(std::string_view component, const DosPath& path) {
  return IsPlainComponent(component, path.drive != 0);
}

bool StandsAsWritten(std::string_view component, const DosPath& path) {
  return IsPlainName(component, path) && (path.drive == 0 || HostNameForm(component));
}

void AppendHostName(std::string& path, std::string_view name) {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string joined;
  joined.reserve(directory.size() + 1 + name.size());
  joined += directory;
  AppendHostName(joined, name);
  return joined;
}

HostSpelling::HostSpelling(DriveMap drives, CurrentDirectory current)
    : serial_(NextSerial()),
      drives_(std::move(drives)),
      current_(std::move(current)),
      host_root_(kHostRoot) {
  // A current drive that is not mapped is none.
  if (current_.drive != 0 && !drives_.contains(current_.drive)) current_.drive = 0;
  current_and_above_.push_back(current_.host_path);
  if (current_.drive == 0) return;
  // The root itself is spelt as its drive spells it.
  for (size_t level = 1; level < current_.depth; ++level) {
    current_and_above_.push_back(JoinHostPath(current_and_above_.back(), kParent));
  }
}

HostStart HostSpelling::Start(const DosPath& path) const {
  if (path.drive == 0) {
    return {path.rooted ? &host_root_ : &current_and_above_.front(), 0, false};
  }
  const auto drive = drives_.find(path.drive);
  if (drive == drives_.end()) return {};
  size_t climbs = 0;
  while (climbs < path.components.size() && path.components[climbs] == kParent) ++climbs;
  if (path.rooted || path.drive != current_.drive) return {&drive->second, climbs, false};
  // DOS stays at the root, however many ".." climb past it.
  if (climbs >= current_.depth) return {&drive->second, climbs, false};
  return {&current_and_above_[climbs], climbs, true};
}

bool HostSpelling::Spell(const DosPath& path, std::string& host) const {
  const HostStart start = Start(path);
  if (start.directory == nullptr) return false;
  const auto walked = std::span(path.components).subspan(start.first);
  for (const std::string_view component : walked) {
    if (component != kParent && !StandsAsWritten(component, path)) return false;
  }
  // Reused by its caller, the text keeps its room: no allocation once it has grown.
  host.assign(*start.directory);
  for (const std::string_view component : walked) AppendHostName(host, component);
  return true;
}

}  // namespace dos

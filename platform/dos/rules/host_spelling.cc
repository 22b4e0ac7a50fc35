#include "dos/host_spelling.h"

#include <utility>

#include "dos/dos_name.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";
constexpr std::string_view kParent = "..";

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

HostSpelling::HostSpelling(DriveMap drives, std::string current_directory)
    : drives_(std::move(drives)),
      current_directory_(std::move(current_directory)),
      host_root_(kHostRoot) {}

const std::string* HostSpelling::Base(const DosPath& path) const {
  if (path.drive != 0) {
    const auto it = drives_.find(path.drive);
    return it == drives_.end() ? nullptr : &it->second;
  }
  return path.rooted ? &host_root_ : &current_directory_;
}

bool HostSpelling::Spell(const DosPath& path, std::string& host) const {
  const std::string* base = Base(path);
  if (base == nullptr) return false;
  for (const std::string_view component : path.components) {
    if (component != kParent && !StandsAsWritten(component, path)) return false;
  }
  // Reused by its caller, the text keeps its room: no allocation once it has grown.
  host.assign(*base);
  for (const std::string_view component : path.components) AppendHostName(host, component);
  return true;
}

}  // namespace dos

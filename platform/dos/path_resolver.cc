#include "dos/path_resolver.h"

#include <utility>

#include "dos/dos_name.h"
#include "dos/host_stat.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";
constexpr std::string_view kParent = "..";
// Ends every component in a remembered directory's key; no component holds one.
constexpr char kKeySeparator = '\\';

bool IsDirectory(const std::string& path) {
  const HostStat answer = StatHostPath(path);
  return answer.ok() && S_ISDIR(answer.info.st_mode);
}

// DOS sees no host name that begins with ".", and cannot search directories by wildcard.
bool IsPlainName(std::string_view component) {
  return !component.empty() && component.front() != '.' && !HasWildcards(component);
}

}  // namespace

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

bool ResolvedDirectory::IsDosRoot() const {
  return relative ? IsHostRoot(host_path) : !below_root;
}

PathResolver::PathResolver(DriveMap drives, std::string current_directory)
    : drives_(std::move(drives)),
      current_directory_(std::move(current_directory)),
      host_root_(kHostRoot) {}

const std::string* PathResolver::Base(const DosPath& path) const {
  if (path.drive != 0) {
    const auto it = drives_.find(path.drive);
    return it == drives_.end() ? nullptr : &it->second;
  }
  return path.rooted ? &host_root_ : &current_directory_;
}

bool PathResolver::LiteralPath(const DosPath& path) {
  if (!path.has_final_name) return false;
  const std::string* base = Base(path);
  if (base == nullptr) return false;
  host_path_ = *base;
  for (const std::string_view component : path.components) {
    if (component != kParent && !IsPlainName(component)) return false;
    AppendHostName(host_path_, component);
  }
  return StatCandidate();
}

bool PathResolver::StatCandidate() {
  const HostStat answer = StatHostPath(host_path_);
  info_ = answer.info;
  return answer.ok();
}

DosResult<ResolvedDirectory> PathResolver::ResolveDirectory(const DosPath& path) {
  const DosError not_found{DosFailure::kPathNotFound};
  const std::string* base = Base(path);
  if (base == nullptr) return not_found;
  ResolvedDirectory resolved{*base, path.drive == 0 && !path.rooted, false};
  bool exact = true;
  const size_t directories = path.components.size() - (path.has_final_name ? 1 : 0);
  for (size_t i = 0; i < directories; ++i) {
    const std::string_view component = path.components[i];
    if (component == kParent) {
      AppendHostName(resolved.host_path, component);
      continue;
    }
    if (!IsPlainName(component)) return not_found;
    const std::optional<NameMatch> match =
        FindName(resolved.host_path, component, nullptr, PatternForm(component),
                 [](const struct stat& info) { return S_ISDIR(info.st_mode); });
    if (!match) return not_found;
    exact = exact && match->host_name == component;
    AppendHostName(resolved.host_path, match->host_name);
    resolved.below_root = !resolved.relative;
  }
  // A drive mapped to a missing directory has no root to search.
  if (directories == 0 && !IsDirectory(resolved.host_path)) return not_found;
  directories_.insert_or_assign(DirectoryKey(path), HeldDirectory{resolved.host_path, exact});
  return resolved;
}

const PathResolver::HeldDirectory* PathResolver::Remembered(const DosPath& path) {
  // Paths spelt exactly never resolve step by step, so they need not build a key.
  if (directories_.empty()) return nullptr;
  const auto it = directories_.find(DirectoryKey(path));
  return it == directories_.end() ? nullptr : &it->second;
}

void PathResolver::Forget(const std::string& host_directory) {
  listings_.Forget(host_directory);
  directories_.clear();
}

const std::string& PathResolver::DirectoryKey(const DosPath& path) {
  const size_t directories = path.components.size() - (path.has_final_name ? 1 : 0);
  directory_key_.clear();
  directory_key_ += path.drive;
  directory_key_ += path.rooted ? kKeySeparator : ' ';
  for (size_t i = 0; i < directories; ++i) {
    directory_key_ += path.components[i];
    directory_key_ += kKeySeparator;
  }
  return directory_key_;
}

}  // namespace dos

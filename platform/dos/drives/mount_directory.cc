#include "mount_directory.h"

#include <optional>

#include "configuration_words.h"
#include "dos/dos_name.h"
#include "dos/host/host_directory.h"
#include "dos/host/host_environment.h"
#include "dos/host/host_paths.h"
#include "dos/host/host_stat.h"

namespace dos {

namespace {

constexpr char kHome = '~';
constexpr char kHostSeparator = '/';
constexpr char kHostRoot[] = "/";

bool IsHostDirectory(const std::string& path) {
  const HostStat answer = StatHostPath(path);
  return answer.ok() && answer.info.IsDirectory();
}

// The entry of `directory` equal to `name` ignoring case; empty when there is none.
std::string EntryIgnoringCase(const std::string& directory, std::string_view name) {
  const std::string wanted = Capitalised(name);
  std::string found;
  ForEachHostName(directory, [&](std::string_view entry) {
    if (found.empty() && Capitalised(entry) == wanted) found = entry;
  });
  return found;
}

// `path` (from the root, missing) as it exists when the case of its names does not count;
// empty when it does not exist that way either.
std::string ExistingInAnotherCase(std::string_view path) {
  std::string found = kHostRoot;
  size_t start = 1;
  while (start < path.size()) {
    size_t end = path.find(kHostSeparator, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const std::string entry = EntryIgnoringCase(found, component);
    if (entry.empty()) return {};
    if (found.back() != kHostSeparator) found += kHostSeparator;
    found += entry;
  }
  return IsHostDirectory(found) ? found : std::string();
}

// `word` with a leading "~" or "~user" put as DOSBox puts it; the refusal when it cannot be.
MountDirectory WithHome(std::string_view word) {
  std::string path(word);
  if (path.empty() || path.front() != kHome) return {path, {}};
  const size_t end = std::min(path.find(kHostSeparator), path.size());
  const std::string user = path.substr(1, end - 1);
  const std::optional<std::string> home = HostHomeDirectory(user);
  if (!home && user.empty()) return {{}, "\"~\" is the home directory, and HOME is not set"};
  if (!home) {
    return {
        {},
        "no home directory is known for " + Quoted(path.substr(0, end)) + "; give the whole path"};
  }
  path.replace(0, end, *home);
  return {path, {}};
}

}  // namespace

MountDirectory MountDirectoryOf(std::string_view word) {
  MountDirectory directory = WithHome(word);
  if (!directory.refusal.empty()) return directory;
  std::string& path = directory.path;
  if (!IsWholeHostPath(path)) {
    return {{},
            Quoted(path) +
                " is a relative path, which DOSBox takes from the directory it was started "
                "in; give the whole path"};
  }
  if (!StatHostPath(path).ok()) {
    const std::string other = ExistingInAnotherCase(path);
    if (!other.empty()) {
      return {{},
              "there is no directory " + Quoted(path) + ", only " + Quoted(other) +
                  " (case counts on the host, and DOSBox mounts nothing)"};
    }
    return {{}, "there is no directory " + Quoted(path)};
  }
  if (!IsHostDirectory(path)) return {{}, Quoted(path) + " is not a directory"};
  while (path.size() > 1 && path.back() == kHostSeparator) path.pop_back();
  return directory;
}

}  // namespace dos

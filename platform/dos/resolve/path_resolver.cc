#include "dos/resolve/path_resolver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "dos/dos_device.h"
#include "dos/dos_name.h"
#include "dos/host/host_stat.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";
constexpr std::string_view kParent = "..";
// Ends every component in a remembered directory's key; no component holds one.
constexpr char kKeySeparator = '\\';

bool IsDirectory(const std::string& path) {
  const HostStat answer = StatHostPath(path);
  return answer.ok() && answer.info.IsDirectory();
}

// A drive's path takes no character DOS refuses; a host path (no drive) takes the host's names
// as they are ("/srv/c++/bbs").
bool IsPlainName(std::string_view component, const DosPath& path) {
  return IsPlainComponent(component, path.drive != 0);
}

// The drive letter a path begins with, in capitals, or 0.
char DriveLetterOf(std::string_view path) {
  const char letter = path.size() >= 2 && path[1] == ':' ? ToUpperAscii(path[0]) : '\0';
  return letter >= 'A' && letter <= 'Z' ? letter : '\0';
}

// A final component that the path's taking apart keeps as it is: a name that is padded, or
// "." or "..", changes which directories the text before it names.
bool IsOrdinaryName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.back() != ' ';
}

// Where the text after the last separator begins (0 when there is none).
size_t LastSeparatorEnd(std::string_view path) {
#ifdef __GLIBC__
  // Asked for every search: glibc's search from the end takes a word at a time.
  const char* const first = path.data();
  const void* backslash = memrchr(first, '\\', path.size());
  const char* after = backslash == nullptr ? first : static_cast<const char*>(backslash) + 1;
  const size_t rest = static_cast<size_t>(first + path.size() - after);
  if (const void* slash = memrchr(after, '/', rest)) after = static_cast<const char*>(slash) + 1;
  return static_cast<size_t>(after - first);
#else
  size_t end = path.size();
  while (end > 0 && path[end - 1] != '\\' && path[end - 1] != '/') --end;
  return end;
#endif
}

// Where a path's final component begins, as the path is taken apart: after the last
// separator, or after a drive that no separator follows.
size_t FinalNameStart(std::string_view path) {
  const size_t start = LastSeparatorEnd(path);
  return start == 0 && DriveLetterOf(path) != 0 ? 2 : start;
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

bool PathResolver::SpeltPath(const DosPath& path, std::string& host) const {
  const std::string* base = Base(path);
  if (base == nullptr) return false;
  size_t length = base->size();
  for (const std::string_view component : path.components) {
    if (component != kParent && !IsPlainName(component, path)) return false;
    length += 1 + component.size();
  }
  // Put together in place, as AppendHostName would: one "/" between parts, none doubled.
  host.resize(length);
  char* const out = host.data();
  size_t at = base->size();
  base->copy(out, at);
  for (const std::string_view component : path.components) {
    if (at == 0 || out[at - 1] != '/') out[at++] = '/';
    component.copy(out + at, component.size());
    at += component.size();
  }
  host.resize(at);
  return true;
}

bool PathResolver::LiteralPath(const DosPath& path) {
  return path.has_final_name && SpeltPath(path, host_path_) && StatCandidate();
}

void PathResolver::SpellDirectories(std::string_view text, DirectoriesAsWritten& directories) {
  ParseDosPath(text, scratch_path_);
  directories.spelt = SpeltPath(scratch_path_, directories.host_path);
}

bool PathResolver::StatShortNameFirst(std::string_view search_path, ShortNameFound& name) {
  name.drive = DriveLetterOf(search_path);
  const size_t start = FinalNameStart(search_path);
  const std::string_view text = search_path.substr(start);
  if (!IsOrdinaryName(text)) return false;
  const std::optional<NameForm> form = HostNameForm(text);
  if (!form || DeviceNamed(*form)) return false;
  name.form = *form;
  // A valid 8.3 name is a plain component: name characters only, not beginning with ".".
  if (!directories_.empty()) return StatInKeptListing(search_path, text, name);
  const std::string_view directory_text = search_path.substr(0, start);
  DirectoriesAsWritten* directories = spelt_directories_.FindOrAdd(
      directory_text, [this](std::string_view key, DirectoriesAsWritten& spelt) {
        SpellDirectories(key, spelt);
        return true;
      });
  if (directories == nullptr) {
    SpellDirectories(directory_text, spelt_scratch_);
    directories = &spelt_scratch_;
  }
  if (!directories->spelt) return false;
  name.host_name = text;
  name.host_form = &name.form;
  KeepDescriptor(*directories);
  name.info = StatInDirectory(directories->host_path, &directories->kept, text, false)
                  ? &answer_.info
                  : nullptr;
  return true;
}

bool PathResolver::StatInKeptListing(std::string_view search_path, std::string_view text,
                                     ShortNameFound& name) {
  // The text before the name, split as KeptDirectoryOfText splits it.
  KeptDirectory* kept = KeptDirectoryOfTextBefore(search_path, search_path.size() - text.size());
  if (kept == nullptr) return false;
  const ListedMatch listed = kept->listing->Resolve(text, name.form, &kept->walk_place);
  if (!listed.name) return true;
  name.host_name = *listed.name;
  name.host_form = listed.form;
  // A listing ends each name it holds with a zero byte.
  name.info = StatInDirectory(kept->host_path, kept->descriptor, *listed.name, true) ? &answer_.info
                                                                                     : nullptr;
  return true;
}

bool PathResolver::StatInDirectory(const std::string& directory_path,
                                   const KeptHostDirectory* directory, std::string_view name,
                                   bool zero_after_name) {
  // Room for a valid 8.3 name and its zero byte.
  std::array<char, ShortNameText::kMostLength + 1> copied;
  const char* terminated = zero_after_name ? name.data() : nullptr;
  if (terminated == nullptr && name.size() < copied.size()) {
    name.copy(copied.data(), name.size());
    copied[name.size()] = '\0';
    terminated = copied.data();
  }
  if (ahead_ == nullptr && directory != nullptr && terminated != nullptr &&
      directory->StatName(terminated, answer_)) {
    if (answer_.ok()) {
      return true;
    }
    // The whole path only now, for the fault it names.
    PutHostPath(directory_path, name);
    return TookStat();
  }
  PutHostPath(directory_path, name);
  return StatCandidate(directory, name.size());
}

void PathResolver::PutHostPath(const std::string& directory, std::string_view name) {
  // As AppendHostName would, without growing the text twice.
  const bool slash = directory.empty() || directory.back() != '/';
  host_path_.resize(directory.size() + (slash ? 1 : 0) + name.size());
  char* out = std::copy(directory.begin(), directory.end(), host_path_.data());
  if (slash) *out++ = '/';
  std::copy(name.begin(), name.end(), out);
}

void PathResolver::KeepDescriptor(DirectoriesAsWritten& directories) {
  if (directories.kept_tried || spelt_descriptors_ >= kMostKeptDirectories) return;
  directories.kept_tried = true;
  directories.kept = KeptHostDirectory(directories.host_path);
  if (directories.kept.IsOpen()) ++spelt_descriptors_;
}

bool PathResolver::StatCandidate(const KeptHostDirectory* directory, size_t name_length) {
  if (ahead_ != nullptr && ahead_->Answer(host_path_, answer_)) return TookStat();
  if (directory == nullptr) return StatNow();
  directory->Stat(host_path_, name_length, answer_);
  return TookStat();
}

bool PathResolver::StatNow() {
  answer_ = StatHostPath(host_path_);
  return TookStat();
}

bool PathResolver::TookStat() {
  faults_.Note(host_path_, answer_.error);
  return answer_.ok();
}

bool PathResolver::SpeltAsWritten(std::string_view search_path, std::string& host,
                                  SpeltName& spelt) const {
  // One path a thread, so that its room is reused.
  thread_local DosPath path;
  ParseDosPath(search_path, path);
  const FinalName name = FinalNameOf(path);
  if (!path.has_final_name || !name.Plain() || name.device || !SpeltPath(path, host)) return false;
  // As FindEntry finds a name statted as written.
  spelt.drive = path.drive;
  spelt.pattern = name.form.value_or(NameForm{});
  spelt.reported = ReportedName(name.is_short_name ? &*name.form : nullptr, name.text).View();
  spelt.known = true;
  return true;
}

std::optional<AnswerAhead> PathResolver::WholeAnswer() {
  if (ahead_ == nullptr) return std::nullopt;
  const std::optional<AnswerAhead> answer = ahead_->WholeAnswer();
  // A name spelt as written is what the search stats first only while no directory is
  // remembered; one spelt by a kept listing stays so until the queue is dropped.
  if (!answer || (answer->lookup->as_written && !directories_.empty())) return std::nullopt;
  return answer;
}

std::optional<KeptDirectory> PathResolver::KeptDirectoryOf(const DosPath& path) {
  const HeldDirectory* held = Remembered(path);
  if (held == nullptr || held->exact) return std::nullopt;
  const DirectoryListing* listing = ListingOf(*held);
  if (listing == nullptr) return std::nullopt;
  return KeptDirectory{held->host_path, listing, &held->kept, {}};
}

const KeptDirectory* PathResolver::KeptDirectoryOfText(std::string_view search_path) {
  // The text before the final name names the same directories whatever name follows, as long
  // as that is an ordinary name: ".", ".." or blanks would take a directory from them.
  const size_t start = FinalNameStart(search_path);
  if (!IsOrdinaryName(search_path.substr(start))) return nullptr;
  return KeptDirectoryOfTextBefore(search_path, start);
}

KeptDirectory* PathResolver::KeptDirectoryOfTextBefore(std::string_view search_path,
                                                       size_t name_start) {
  return kept_by_text_.FindOrAdd(
      search_path.substr(0, name_start), [&](std::string_view, KeptDirectory& kept) {
        ParseDosPath(search_path, scratch_path_);
        std::optional<KeptDirectory> found = KeptDirectoryOf(scratch_path_);
        if (found) kept = std::move(*found);
        return found.has_value();
      });
}

bool PathResolver::SpeltInListing(std::string_view search_path, const KeptDirectory& directory,
                                  std::string& host, SpeltName& spelt) {
  thread_local DosPath path;
  ParseDosPath(search_path, path);
  const FinalName name = FinalNameOf(path);
  if (!path.has_final_name || !name.Plain() || name.device) return false;
  const ListedMatch listed = directory.listing->Resolve(name.text, name.form);
  if (!listed.name) return false;
  host = directory.host_path;
  AppendHostName(host, *listed.name);
  // As FindEntry finds a name in the kept listing of its remembered directory.
  spelt.drive = path.drive;
  spelt.pattern = name.form.value_or(NameForm{});
  spelt.reported = ReportedName(listed.form, *listed.name).View();
  spelt.known = true;
  return true;
}

std::optional<std::string> PathResolver::PredictedHostPath(const DosPath& path,
                                                           const FinalName& name) {
  if (!path.has_final_name || !name.Plain() || name.device) return std::nullopt;
  std::string host;
  const HeldDirectory* held = Remembered(path);
  // The same choice of way as FindEntry makes, from the same state.
  if (held == nullptr || held->exact) {
    if (!SpeltPath(path, host)) return std::nullopt;
    return host;
  }
  const DirectoryListing* listing = ListingOf(*held);
  if (listing == nullptr) return std::nullopt;
  const ListedMatch listed = listing->Resolve(name.text, name.form);
  if (!listed.name) return std::nullopt;
  host = held->host_path;
  AppendHostName(host, *listed.name);
  return host;
}

std::optional<std::string> PathResolver::ListingToCome(const DosPath& path) {
  const std::string* base = Base(path);
  if (base == nullptr) return std::nullopt;
  std::string directory = *base;
  const size_t directories = path.components.size() - (path.has_final_name ? 1 : 0);
  // The directories as their listings resolve them, then the final name's directory.
  for (size_t i = 0;; ++i) {
    if (!listings_.Knows(directory)) return directory;
    const DirectoryListing* listing = listings_.Held(directory);
    if (listing == nullptr || i == directories) return std::nullopt;
    const std::string_view component = path.components[i];
    if (component == kParent || !IsPlainName(component, path)) return std::nullopt;
    const ListedMatch listed = listing->Resolve(component, PatternForm(component));
    if (!listed.name) return std::nullopt;
    AppendHostName(directory, *listed.name);
  }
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
    if (!IsPlainName(component, path)) return not_found;
    const std::optional<NameMatch> match =
        FindName(resolved.host_path, component, nullptr, PatternForm(component),
                 [](const HostEntryInfo& info) { return info.IsDirectory(); });
    if (!match) return not_found;
    exact = exact && match->host_name == component;
    AppendHostName(resolved.host_path, match->host_name);
    resolved.below_root = !resolved.relative;
  }
  // A drive mapped to a missing directory has no root to search.
  if (directories == 0 && !IsDirectory(resolved.host_path)) return not_found;
  Remember(path, resolved, exact);
  return resolved;
}

void PathResolver::Remember(const DosPath& path, const ResolvedDirectory& resolved, bool exact) {
  const auto [it, added] = directories_.try_emplace(DirectoryKey(path));
  HeldDirectory& held = it->second;
  // A directory searched again (a wildcard, a device) keeps what it holds.
  if (!added && held.host_path == resolved.host_path && held.exact == exact) return;
  if (!added) {
    // Found anew elsewhere (its names changed): what was foreseen from it no longer holds.
    if (ahead_ != nullptr) ahead_->Drop();
    ForgetKeptDirectories();
  }
  held.host_path = resolved.host_path;
  held.exact = exact;
  held.listing = nullptr;
  if (held.kept.IsOpen()) --kept_directories_;
  held.kept = KeptHostDirectory();
  if (!exact && kept_directories_ < kMostKeptDirectories) {
    held.kept = KeptHostDirectory(held.host_path);
    if (held.kept.IsOpen()) ++kept_directories_;
  }
}

const PathResolver::HeldDirectory* PathResolver::Remembered(const DosPath& path) {
  // Paths spelt exactly never resolve step by step, so they need not build a key.
  if (directories_.empty()) return nullptr;
  const std::string& key = DirectoryKey(path);
  // An area's list and index files mostly share their directories.
  if (last_held_ != nullptr && key == last_held_key_) return last_held_;
  const auto it = directories_.find(key);
  if (it == directories_.end()) return nullptr;
  last_held_key_ = it->first;
  last_held_ = &it->second;
  return last_held_;
}

const DirectoryListing* PathResolver::ListingOf(const HeldDirectory& held) {
  // Listings are forgotten only with every remembered directory, so the one found stays.
  if (held.listing == nullptr) held.listing = listings_.Held(held.host_path);
  return held.listing;
}

void PathResolver::Forget(const std::string& host_directory) {
  // Lookups ahead may be reading the listing that goes: they are dropped first.
  if (ahead_ != nullptr) ahead_->Drop();
  ForgetKeptDirectories();
  listings_.Forget(host_directory);
  last_held_ = nullptr;
  directories_.clear();
  kept_directories_ = 0;
}

void PathResolver::ForgetKeptDirectories() {
  kept_by_text_.Clear();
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

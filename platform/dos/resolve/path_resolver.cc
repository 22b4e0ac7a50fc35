#include "dos/resolve/path_resolver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "dos/dos_device.h"
#include "dos/dos_name.h"
#include "dos/entry_rule.h"
#include "dos/host/host_stat.h"

namespace dos {

namespace {

constexpr std::string_view kParent = "..";
// Ends every component in a kept directory's key; no component holds one.
constexpr char kKeySeparator = '\\';

bool IsDirectory(const std::string& path) {
  const HostStat answer = StatHostPath(path);
  return answer.ok() && answer.info.IsDirectory();
}

}  // namespace

bool ResolvedDirectory::IsDosRoot() const {
  return relative ? IsHostRoot(host_path) : !below_root;
}

PathResolver::PathResolver(DriveMap drives, CurrentDirectory current)
    : spelling_(std::move(drives), std::move(current)) {}

bool PathResolver::LiteralPath(const DosPath& path) {
  return path.has_final_name && spelling_.Spell(path, host_path_) && StatCandidate();
}

void PathResolver::SpellDirectories(std::string_view text, SpeltDirectories& directories) {
  spelling_.Parse(text, scratch_path_);
  directories.emplace();
  directories->exact = true;
  if (!spelling_.Spell(scratch_path_, directories->host_path)) directories.reset();
}

bool PathResolver::StatShortNameFirst(std::string_view search_path, ShortNameFound& name) {
  name.drive = spelling_.DriveOf(search_path);
  const size_t start = FinalComponentStart(search_path);
  const std::string_view text = search_path.substr(start);
  if (!IsOrdinaryName(text)) return false;
  const std::optional<NameForm> form = HostNameForm(text);
  if (!form || DeviceNamed(*form)) return false;
  name.form = *form;
  // A valid 8.3 name is a plain component: name characters only, not beginning with ".".
  if (!SpellsEveryPathAsWritten()) return StatInKeptListing(search_path, text, name);
  const std::string_view directory_text = search_path.substr(0, start);
  SpeltDirectories* spelt = spelt_directories_.FindOrAdd(
      directory_text, [this](std::string_view key, SpeltDirectories& directories) {
        SpellDirectories(key, directories);
        return true;
      });
  if (spelt == nullptr) {
    SpellDirectories(directory_text, spelt_scratch_);
    spelt = &spelt_scratch_;
  }
  if (!spelt->has_value()) return false;
  KeptDirectory& directories = **spelt;
  name.host_name = text;
  name.host_form = &name.form;
  KeepDescriptor(directories);
  name.info = StatInDirectory(directories.host_path, &directories.descriptor, text, false)
                  ? &answer_.info
                  : nullptr;
  return true;
}

bool PathResolver::StatInKeptListing(std::string_view search_path, std::string_view text,
                                     ShortNameFound& name) {
  // The text before the name, split as KeptDirectoryOfText splits it.
  KeptDirectory* kept = KeptDirectoryOfTextBefore(search_path, search_path.size() - text.size());
  if (kept == nullptr) return false;
  const ListedMatch listed = ChooseListedName(*kept->listing, text, name.form, &kept->walk_place,
                                              LongSpellingOf(name.drive));
  if (!listed.name) return true;
  name.host_name = *listed.name;
  name.host_form = listed.form;
  // A listing ends each name it holds with a zero byte.
  name.info = StatInDirectory(kept->host_path, &kept->descriptor, *listed.name, true)
                  ? &answer_.info
                  : nullptr;
  return true;
}

bool PathResolver::StatInDirectory(const std::string& directory_path,
                                   const HostDirectory* directory, std::string_view name,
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
  // Reused for every lookup, the text keeps its room: no allocation once it has grown.
  host_path_.assign(directory);
  AppendHostName(host_path_, name);
}

void PathResolver::KeepDescriptor(KeptDirectory& directories) {
  if (directories.descriptor_tried || spelt_descriptors_ >= kMostKeptDirectories) return;
  directories.descriptor_tried = true;
  directories.descriptor = HostDirectory(directories.host_path);
  if (directories.descriptor.IsOpen()) ++spelt_descriptors_;
}

bool PathResolver::StatCandidate(const HostDirectory* directory, size_t name_length) {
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

std::optional<AnswerAhead> PathResolver::WholeAnswer() {
  if (ahead_ == nullptr) return std::nullopt;
  const std::optional<AnswerAhead> answer = ahead_->WholeAnswer();
  // A name spelt as written is what the search stats first only while no directory is
  // kept; one spelt by a kept listing stays so until the queue is dropped.
  if (!answer || (answer->lookup->as_written && !SpellsEveryPathAsWritten())) return std::nullopt;
  return answer;
}

KeptDirectory* PathResolver::ListedDirectoryOf(const DosPath& path) {
  KeptDirectory* kept = KeptDirectoryOf(path);
  if (kept == nullptr || kept->exact || ListingOf(*kept) == nullptr) return nullptr;
  return kept;
}

const KeptDirectory* PathResolver::KeptDirectoryOfText(std::string_view search_path) {
  // The text before the final name names the same directories whatever name follows, as long
  // as that is an ordinary name: ".", ".." or blanks would take a directory from them.
  const size_t start = FinalComponentStart(search_path);
  if (!IsOrdinaryName(search_path.substr(start))) return nullptr;
  return KeptDirectoryOfTextBefore(search_path, start);
}

KeptDirectory* PathResolver::KeptDirectoryOfTextBefore(std::string_view search_path,
                                                       size_t name_start) {
  KeptDirectory* const* kept = kept_by_text_.FindOrAdd(
      search_path.substr(0, name_start), [&](std::string_view, KeptDirectory*& found) {
        spelling_.Parse(search_path, scratch_path_);
        found = ListedDirectoryOf(scratch_path_);
        return found != nullptr;
      });
  return kept == nullptr ? nullptr : *kept;
}

std::optional<std::string> PathResolver::PredictedHostPath(const DosPath& path,
                                                           const FinalName& name) {
  if (!path.has_final_name || !name.Plain() || name.device) return std::nullopt;
  std::string host;
  KeptDirectory* kept = KeptDirectoryOf(path);
  if (SpeltAsWrittenIn(kept)) {
    if (!spelling_.Spell(path, host)) return std::nullopt;
    return host;
  }
  const DirectoryListing* listing = ListingOf(*kept);
  if (listing == nullptr) return std::nullopt;
  const ListedMatch listed =
      ChooseListedName(*listing, name.text, name.form, nullptr, LongSpellingOf(path.drive));
  if (!listed.name) return std::nullopt;
  host = kept->host_path;
  AppendHostName(host, *listed.name);
  return host;
}

std::optional<std::string> PathResolver::ListingToCome(const DosPath& path) {
  const HostStart start = spelling_.Start(path);
  if (start.directory == nullptr) return std::nullopt;
  std::string directory = *start.directory;
  const size_t directories = path.components.size() - (path.has_final_name ? 1 : 0);
  // The directories as their listings resolve them, then the final name's directory.
  for (size_t i = start.first;; ++i) {
    if (!listings_.Knows(directory)) return directory;
    const DirectoryListing* listing = listings_.Kept(directory);
    if (listing == nullptr || i == directories) return std::nullopt;
    const std::string_view component = path.components[i];
    if (component == kParent || !IsPlainName(component, path)) return std::nullopt;
    const ListedMatch listed = ChooseListedName(*listing, component, PatternForm(component),
                                                nullptr, LongSpellingOf(path.drive));
    if (!listed.name) return std::nullopt;
    AppendHostName(directory, *listed.name);
  }
}

DosResult<ResolvedDirectory> PathResolver::ResolveDirectory(const DosPath& path) {
  const DosError not_found{DosFailure::kPathNotFound};
  const HostStart start = spelling_.Start(path);
  if (start.directory == nullptr) {
    unmapped_drives_asked_ |= DriveBit(path.drive);
    return not_found;
  }
  ResolvedDirectory resolved{*start.directory, path.drive == 0 && !path.rooted, start.below_root};
  bool exact = true;
  const size_t directories = path.components.size() - (path.has_final_name ? 1 : 0);
  for (size_t i = start.first; i < directories; ++i) {
    const std::string_view component = path.components[i];
    if (component == kParent) {
      AppendHostName(resolved.host_path, component);
      continue;
    }
    if (!IsPlainName(component, path)) return not_found;
    const std::optional<NameMatch> match =
        FindName(resolved.host_path, path, component, nullptr, PatternForm(component),
                 [](const HostEntryInfo& info) { return info.IsDirectory(); });
    if (!match) return not_found;
    exact = exact && match->host_name == component;
    AppendHostName(resolved.host_path, match->host_name);
    resolved.below_root = !resolved.relative;
  }
  // A drive mapped to a missing directory has no root to search.
  if (directories <= start.first && !IsDirectory(resolved.host_path)) return not_found;
  Keep(path, resolved, exact);
  return resolved;
}

void PathResolver::Keep(const DosPath& path, const ResolvedDirectory& resolved, bool exact) {
  const auto [it, added] = directories_.try_emplace(DirectoryKey(path));
  KeptDirectory& kept = it->second;
  // A directory searched again (a wildcard, a device) keeps what it holds.
  if (!added && kept.host_path == resolved.host_path && kept.exact == exact) return;
  if (!added) {
    // Found anew elsewhere (its names changed): what was foreseen from it no longer holds.
    if (ahead_ != nullptr) ahead_->Drop();
    ForgetKeptDirectories();
  }
  kept.host_path = resolved.host_path;
  kept.exact = exact;
  kept.listing = nullptr;
  kept.walk_place = {};
  if (kept.descriptor.IsOpen()) --kept_directories_;
  kept.descriptor = HostDirectory();
  if (!exact && kept_directories_ < kMostKeptDirectories) {
    kept.descriptor = HostDirectory(kept.host_path);
    if (kept.descriptor.IsOpen()) ++kept_directories_;
  }
}

KeptDirectory* PathResolver::KeptDirectoryOf(const DosPath& path) {
  // Paths spelt exactly never resolve step by step, so they need not build a key.
  if (directories_.empty()) return nullptr;
  const std::string& key = DirectoryKey(path);
  // An area's list and index files mostly share their directories.
  if (last_kept_ != nullptr && key == last_kept_key_) return last_kept_;
  const auto it = directories_.find(key);
  if (it == directories_.end()) return nullptr;
  last_kept_key_ = it->first;
  last_kept_ = &it->second;
  return last_kept_;
}

const DirectoryListing* PathResolver::ListingOf(KeptDirectory& kept) {
  // Listings are forgotten only with every kept directory, so the one found stays.
  if (kept.listing == nullptr) kept.listing = listings_.Kept(kept.host_path);
  return kept.listing;
}

void PathResolver::Forget(const std::string& host_directory) {
  // Lookups ahead may be reading the listing that goes: they are dropped first.
  if (ahead_ != nullptr) ahead_->Drop();
  ForgetKeptDirectories();
  listings_.Forget(host_directory);
  last_kept_ = nullptr;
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

// Where a DOS path leads on the host: drive map, current directory, 8.3 and case matching of
// each component against cached directory listings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dos/ahead/stat_ahead.h"
#include "dos/directory_listing.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/entry_rule.h"
#include "dos/final_name.h"
#include "dos/host/host_stat.h"
#include "dos/host_faults.h"
#include "dos/host_spelling.h"
#include "dos/resolve/listing_cache.h"
#include "dos/text_table.h"

namespace dos {

// The host directory that holds a path's final name.
struct ResolvedDirectory {
  std::string host_path;
  bool relative = false;    // a host path reached from the current directory
  bool below_root = false;  // a drive or rooted path that lies below its root

  // A drive's root or the host's "/": its listing holds no "." and "..".
  bool IsDosRoot() const;
};

// The host entry a path's final name stands for. The views last until the next resolution.
struct HostEntry {
  bool found = false;
  // The entry's whole host path; when there is none, the host directory that lacks it.
  std::string_view host_path;
  std::string_view host_name;
  const NameForm* short_form = nullptr;  // the host name's form, when it is a valid 8.3 name
  const HostEntryInfo* info = nullptr;   // the entry's stat, when it is found
};

// A final name that is a valid 8.3 name, looked up before its path is taken apart.
struct ShortNameFound {
  char drive = 0;                       // the search path's drive (dos/dos_path.h), or 0
  NameForm form{};                      // the final name's form
  std::string_view host_name;           // the host name it stands for, when one was found
  const NameForm* host_form = nullptr;  // that host name's form, when it is a valid 8.3 name
  const HostEntryInfo* info = nullptr;  // its stat, when it was statted without failure
};

class PathResolver {
 public:
  PathResolver(DriveMap drives, CurrentDirectory current);

  // The one resolution of a final name that is no wildcard and no device, to an entry whose
  // stat `accept` takes. Three ways, cheapest first: the path exactly as written, one stat
  // (not tried when its directories are known to exist under other names only); the kept
  // listing of its kept directory, one stat; step by step, each component matched in
  // its directory's listing by 8.3 form or ignoring case. Fails with "path not found" when a
  // directory does not resolve, the path names no final entry or a drive's path holds a
  // character DOS refuses. A name that begins with "." is found only exactly as written: DOS sees
  // no such host name.
  // With `first_way_made`, StatShortNameFirst has made the first way already.
  template <typename Accept>
  DosResult<HostEntry> FindEntry(const DosPath& path, const FinalName& name, Accept accept,
                                 bool first_way_made = false);
  // FindEntry's first way for a final name that is a valid 8.3 name and no device, made
  // without taking the whole path apart, as the text before the name always names the same
  // directories: the name as written while no directory is kept (the text is spelt once),
  // or as the kept listing of its kept directory spells it. False when neither way
  // applies; else `name` holds the name, and what was found of it.
  bool StatShortNameFirst(std::string_view search_path, ShortNameFound& name);
  // Resolves every component but the final name (all of them when there is none). Fails with
  // "path not found" for an unmapped drive, a missing directory or a wildcard in a directory.
  DosResult<ResolvedDirectory> ResolveDirectory(const DosPath& path);

  // The host path that a lookup of `path` stats first, when the resolution can tell it now
  // without a system call: the path as written, or the name as the kept listing of its
  // kept directory resolves it. Nothing for a wildcard, a device, a name beginning with
  // "." or a path whose directories were not resolved yet: those run in order.
  std::optional<std::string> PredictedHostPath(const DosPath& path, const FinalName& name);
  // No directory is kept (none resolved step by step, or all forgotten since), so every lookup
  // of a plain name stats its path as written first: SpeltAsWrittenIn holds for every path.
  bool SpellsEveryPathAsWritten() const { return directories_.empty(); }
  // How paths are spelt on the host as written; it never changes, so any thread may use it.
  const HostSpelling& Spelling() const { return spelling_; }
  // The kept directory of `path`'s directories, when a lookup resolves its final name in that
  // directory's listing (it is not spelt exactly there, and its listing is read).
  KeptDirectory* ListedDirectoryOf(const DosPath& path);
  // ListedDirectoryOf the directories that `search_path` names, found by their text: each text
  // is resolved once (until Forget) instead of once a lookup, for the first thousand texts or
  // so. It lasts until Forget, which drops every lookup ahead first.
  const KeptDirectory* KeptDirectoryOfText(std::string_view search_path);
  // Stats of host paths taken ahead of the walk, consulted before each stat a lookup makes of
  // a name; none: every stat is made when the lookup asks.
  void TakeStatsFrom(StatAhead* ahead) {
    ahead_ = ahead;
    listings_.TakeListingsFrom(ahead);
  }
  // The host directory whose listing a lookup of `path` reads first, when it is not read yet
  // and every directory on the way resolves in listings kept already: what a helper can read
  // ahead of the walk. A lookup that finds its names as written reads none; then the listing
  // read ahead is not used.
  std::optional<std::string> ListingToCome(const DosPath& path);
  // A search of `search_path` begins: its stat taken ahead, if any, is the next one to answer.
  void BeginSearch(std::string_view search_path) {
    if (ahead_ != nullptr) ahead_->Searching(search_path);
  }
  // The current search's whole answer taken ahead, when it is the one a resolution now would
  // give: a name spelt as written while no directory is kept, or spelt by the kept
  // listing of its kept directory (a directory forgotten or found anew drops every
  // lookup ahead). The search takes it with TakeWholeAnswer.
  std::optional<AnswerAhead> WholeAnswer();
  void TakeWholeAnswer() { ahead_->TakeAnswer(); }

  ListingCache& Listings() { return listings_; }
  // The host paths whose stat or listing failed for a reason other than a missing name.
  const HostFaults& Faults() const { return faults_; }
  // Whether a path named drive `letter` (a capital), which no host directory stands for.
  bool AskedForUnmappedDrive(char letter) const {
    return (unmapped_drives_asked_ & DriveBit(letter)) != 0;
  }
  // Notes such a failure met by a search outside the resolver (a wildcard's listing).
  void NoteHostFault(const std::string& host_path, HostError error) {
    faults_.Note(host_path, error);
  }
  // Notes a file that the run could not replace nor empty.
  void NoteStaleFile(const std::string& host_path, HostError error) {
    faults_.NoteStaleFile(host_path, error);
  }
  // Forgets one directory's listing and every kept directory (its entries changed).
  void Forget(const std::string& host_directory);

 private:
  // A host name found in a directory; its host path is in `host_path_`, its stat in `answer_`.
  struct NameMatch {
    std::string_view host_name;
    const NameForm* short_form = nullptr;
  };

  // True when every component exists under exactly its own name: `host_path_` and `answer_`
  // then hold its host path and stat. False too for wildcards and names beginning with ".".
  bool LiteralPath(const DosPath& path);
  // The kept host directory of the path's directories (all components but the final name);
  // nothing when they were not resolved yet.
  KeptDirectory* KeptDirectoryOf(const DosPath& path);
  // Whether a lookup in the directories `kept` finds its final name as written first: while
  // they are not kept, or kept under exactly their own names. Otherwise their listing spells it.
  static bool SpeltAsWrittenIn(const KeptDirectory* kept) { return kept == nullptr || kept->exact; }
  // The listing of a kept directory, when it was read; never reads one.
  const DirectoryListing* ListingOf(KeptDirectory& kept);
  // The host name in `directory` that `name` of `path` (no wildcards; 8.3 form `form`, its own
  // form `short_form` when it is a valid 8.3 name) stands for, by the one rule: the exact name
  // when it stands as written and exists, else the first listed candidate whose stat `accept`
  // takes.
  template <typename Accept>
  std::optional<NameMatch> FindName(const std::string& directory, const DosPath& path,
                                    std::string_view name, const NameForm* short_form,
                                    const std::optional<NameForm>& form, Accept accept);
  // A search path's directories as written, as the spelling puts them on the host: nothing when
  // a directory cannot stand for a host name as written. Its descriptor is opened at the first
  // name statted in it, while fewer than the most are kept.
  using SpeltDirectories = std::optional<KeptDirectory>;
  void SpellDirectories(std::string_view text, SpeltDirectories& directories);
  // KeptDirectoryOfText, the final name beginning at `name_start`.
  KeptDirectory* KeptDirectoryOfTextBefore(std::string_view search_path, size_t name_start);
  // StatShortNameFirst's way through a kept directory's kept listing; `text` is the
  // final name, whose form `name` holds.
  bool StatInKeptListing(std::string_view search_path, std::string_view text, ShortNameFound& name);
  // The stat of `name` in the host directory `directory_path` (kept open as `directory`, when
  // it is) into `answer_`, as StatCandidate makes it for their joined path. Asked for every
  // lookup: while no stats are taken ahead, a name in an open directory is statted by itself
  // and the joined path is put into `host_path_` only for a failure, to be noted with it.
  // `zero_after_name`: a zero byte follows `name` where it lies.
  bool StatInDirectory(const std::string& directory_path, const HostDirectory* directory,
                       std::string_view name, bool zero_after_name);
  // Puts `directory` and `name` joined by one "/" into `host_path_`.
  void PutHostPath(const std::string& directory, std::string_view name);
  // Opens the descriptor of `directories`, the first time only, while fewer than the most are
  // kept.
  void KeepDescriptor(KeptDirectory& directories);
  // Drops every kept directory found by its text (the lookups ahead that use them are gone).
  void ForgetKeptDirectories();
  // Fills `directory_key_` with the drive, root and directory components of `path`.
  const std::string& DirectoryKey(const DosPath& path);
  // The stat of `host_path_` into `answer_` on one of the two ways that predictions foresee: the
  // one taken ahead for it, or made now (through `directory` when given, whose name in it is
  // the last `name_length` characters).
  bool StatCandidate(const HostDirectory* directory = nullptr, size_t name_length = 0);
  // The stat of `host_path_` into `answer_`, made now: step by step, nothing was foreseen.
  bool StatNow();
  // Notes the stat just made into `answer_` among the faults when it failed.
  bool TookStat();
  // Remembers `path`'s directories as found at `resolved`, keeping a descriptor of a directory
  // found under other names than written.
  void Keep(const DosPath& path, const ResolvedDirectory& resolved, bool exact);
  HostEntry Found(const NameMatch& match) const {
    return {true, host_path_, match.host_name, match.short_form, &answer_.info};
  }

  HostSpelling spelling_;
  ListingCache listings_;
  // By the drive, root and directory components of the paths that name them; the nodes stay
  // where they are, so lookups ahead hold pointers to them.
  std::unordered_map<std::string, KeptDirectory> directories_;
  std::string_view last_kept_key_;  // the key of the last one found, and the one itself
  KeptDirectory* last_kept_ = nullptr;
  size_t kept_directories_ = 0;  // how many of them hold a descriptor
  // Reused for every lookup, so that a lookup does not allocate.
  std::string directory_key_;
  std::string host_path_;
  HostStat answer_;  // filled in place by every stat a lookup makes
  StatAhead* ahead_ = nullptr;
  // By the text before a search path's final name; what it spells never changes.
  static constexpr size_t kMostSpeltDirectoryTexts = 1024;
  TextTable<SpeltDirectories, kMostSpeltDirectoryTexts> spelt_directories_;
  SpeltDirectories spelt_scratch_;  // for texts past that many
  size_t spelt_descriptors_ = 0;    // how many of them hold a descriptor
  static constexpr size_t kMostKeptDirectoryTexts = 1024;
  TextTable<KeptDirectory*, kMostKeptDirectoryTexts> kept_by_text_;
  DosPath scratch_path_;
  HostFaults faults_;
  uint32_t unmapped_drives_asked_ = 0;  // one bit a letter, A: the lowest

  static uint32_t DriveBit(char letter) {
    return letter >= 'A' && letter <= 'Z' ? uint32_t{1} << (letter - 'A') : 0;
  }
};

template <typename Accept>
DosResult<HostEntry> PathResolver::FindEntry(const DosPath& path, const FinalName& name,
                                             Accept accept, bool first_way_made) {
  if (name.refused) return DosError{DosFailure::kPathNotFound};
  const NameForm* written_form = name.is_short_name ? &*name.form : nullptr;
  KeptDirectory* kept = KeptDirectoryOf(path);
  if (SpeltAsWrittenIn(kept) && !first_way_made && LiteralPath(path) && accept(answer_.info)) {
    return Found({name.text, written_form});
  }
  // The first way for a directory kept under other names than written.
  if (kept != nullptr && name.Plain() && !first_way_made) {
    if (const DirectoryListing* listing = ListingOf(*kept)) {
      const ListedMatch listed =
          ChooseListedName(*listing, name.text, name.form, nullptr, LongSpellingOf(path.drive));
      if (listed.name) {
        PutHostPath(kept->host_path, *listed.name);
        if (StatCandidate(&kept->descriptor, listed.name->size()) && accept(answer_.info)) {
          return Found({*listed.name, listed.form});
        }
      }
    }
  }
  const DosResult<ResolvedDirectory> directory = ResolveDirectory(path);
  if (!directory.ok()) return directory.error();
  if (!path.has_final_name) return DosError{DosFailure::kPathNotFound};
  if (name.Plain()) {
    const std::optional<NameMatch> match =
        FindName(directory.value().host_path, path, name.text, written_form, name.form, accept);
    if (match) return Found(*match);
  }
  host_path_ = directory.value().host_path;
  return HostEntry{false, host_path_, {}, nullptr, nullptr};
}

template <typename Accept>
std::optional<PathResolver::NameMatch> PathResolver::FindName(
    const std::string& directory, const DosPath& path, std::string_view name,
    const NameForm* short_form, const std::optional<NameForm>& form, Accept accept) {
  const auto try_name = [&](std::string_view candidate) {
    host_path_ = directory;
    AppendHostName(host_path_, candidate);
    return StatNow() && accept(answer_.info);
  };
  if (StandsAsWritten(name, path) && try_name(name)) return NameMatch{name, short_form};
  const DirectoryListing* listing = listings_.Find(directory);
  if (listing == nullptr) {
    faults_.Note(directory, listings_.TakeReadError());
    return std::nullopt;
  }
  const ListedMatch taken = FirstCandidate(
      CandidatesOf(*listing, name, form, nullptr, LongSpellingOf(path.drive)), try_name);
  if (!taken.name) return std::nullopt;
  return NameMatch{*taken.name, taken.form};
}

}  // namespace dos

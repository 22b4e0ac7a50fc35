#include "dos/entry_rule.h"

#include <cstdint>

#include "dos/dos_device.h"
#include "dos/final_name.h"
#include "dos/text_table.h"

namespace dos {

LongSpelling LongSpellingOf(char drive) {
  return drive == 0 ? LongSpelling::kFound : LongSpelling::kNotFound;
}

ListedCandidates CandidatesOf(const DirectoryListing& listing, std::string_view name,
                              const std::optional<NameForm>& form, ListingPlace* place,
                              LongSpelling long_spelling) {
  ListedCandidates candidates;
  if (form) candidates.same_form = listing.WithForm(*form, place);
  // Most directories hold 8.3 names only: then there is nothing to hash.
  if (long_spelling == LongSpelling::kFound && listing.HoldsLongNames()) {
    candidates.same_text = listing.WithLongName(name);
  }
  return candidates;
}

ListedMatch ChooseListedName(const DirectoryListing& listing, std::string_view name,
                             const std::optional<NameForm>& form, ListingPlace* place,
                             LongSpelling long_spelling) {
  const ListedCandidates candidates = CandidatesOf(listing, name, form, place, long_spelling);
  // A name alone in its form, with no other name to choose from, is the answer however it is
  // spelt: no comparison needed.
  if (candidates.same_form.size() == 1 && candidates.same_text.empty()) {
    const ListedName only = candidates.same_form.front();
    return {only.name, &only.form};
  }
  // The exact name first, as a lookup that stats it first finds it.
  const ListedMatch exact =
      FirstCandidate(candidates, [name](std::string_view listed) { return listed == name; });
  if (exact.name) return exact;
  return FirstCandidate(candidates, [](std::string_view) { return true; });
}

namespace {

// The final name of `search_path` when a search stats it before anything else: a plain name
// that is no device. One path a thread, so that its room is reused.
const FinalName* PlainFinalName(const HostSpelling& spelling, std::string_view search_path,
                                DosPath& path, FinalName& name) {
  spelling.Parse(search_path, path);
  name = FinalNameOf(path);
  if (!path.has_final_name || !name.Plain() || name.device) return nullptr;
  return &name;
}

void Report(char drive, const NameForm& pattern, const NameForm* host_form,
            std::string_view host_name, SpeltName& spelt) {
  spelt.drive = drive;
  spelt.pattern = pattern;
  spelt.reported = ReportedName(host_form, host_name);
  spelt.known = true;
}

// The host directories that the directory texts of searches stand for as written, by the
// spelling of one thread's last lookups: a board names a few directories, and each lookup's
// would otherwise be taken apart and spelt again. Nothing when the texts are too many.
const std::optional<std::string>* DirectoryAsWritten(const HostSpelling& spelling,
                                                     std::string_view directory_text) {
  constexpr size_t kMostDirectoryTexts = 1024;
  struct Kept {
    uint64_t spelling = 0;
    TextTable<std::optional<std::string>, kMostDirectoryTexts> directories;
    DosPath path;
  };
  thread_local Kept kept;
  if (kept.spelling != spelling.Serial()) {
    kept.directories.Clear();
    kept.spelling = spelling.Serial();
  }
  return kept.directories.FindOrAdd(
      directory_text, [&](std::string_view text, std::optional<std::string>& directory) {
        spelling.Parse(text, kept.path);
        directory.emplace();
        if (!spelling.Spell(kept.path, *directory)) directory.reset();
        return true;
      });
}

// SpellAsWritten for a valid 8.3 name that is no device: the name as it stands put after its
// directory's kept spelling, which the text before it names whatever such name follows.
// Nothing for any other name, or when no spelling could be kept: the path is taken apart.
std::optional<bool> SpellAfterKeptDirectory(const HostSpelling& spelling,
                                            std::string_view search_path, std::string& host,
                                            SpeltName& spelt) {
  const size_t start = FinalComponentStart(search_path);
  const std::string_view text = search_path.substr(start);
  if (!IsOrdinaryName(text)) return std::nullopt;
  const std::optional<NameForm> form = HostNameForm(text);
  if (!form || DeviceNamed(*form)) return std::nullopt;
  const std::optional<std::string>* directory =
      DirectoryAsWritten(spelling, search_path.substr(0, start));
  if (directory == nullptr) return std::nullopt;
  if (!directory->has_value()) return false;
  host.assign(**directory);
  AppendHostName(host, text);
  Report(spelling.DriveOf(search_path), *form, &*form, text, spelt);
  return true;
}

}  // namespace

bool SpellAsWritten(const HostSpelling& spelling, std::string_view search_path, std::string& host,
                    SpeltName& spelt) {
  // Most names are valid 8.3 names in a directory met before.
  if (const std::optional<bool> spelt_after =
          SpellAfterKeptDirectory(spelling, search_path, host, spelt)) {
    return *spelt_after;
  }
  thread_local DosPath path;
  FinalName name;
  if (PlainFinalName(spelling, search_path, path, name) == nullptr || !spelling.Spell(path, host)) {
    return false;
  }
  Report(path.drive, name.form.value_or(NameForm{}), name.is_short_name ? &*name.form : nullptr,
         name.text, spelt);
  return true;
}

bool SpellInListing(const HostSpelling& spelling, std::string_view search_path,
                    const std::string& directory, const DirectoryListing& listing,
                    std::string& host, SpeltName& spelt) {
  thread_local DosPath path;
  FinalName name;
  if (PlainFinalName(spelling, search_path, path, name) == nullptr) return false;
  const ListedMatch listed =
      ChooseListedName(listing, name.text, name.form, nullptr, LongSpellingOf(path.drive));
  if (!listed.name) return false;
  host = directory;
  AppendHostName(host, *listed.name);
  Report(path.drive, name.form.value_or(NameForm{}), listed.form, *listed.name, spelt);
  return true;
}

}  // namespace dos

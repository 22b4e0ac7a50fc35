// Which host entry a DOS name stands for: the one rule that every way of finding a name asks.
//
// A name is looked for as written first: DOS sees a host name that is spelt exactly as the
// path spells it, where the name is a valid 8.3 name or the path a host path (StandsAsWritten).
// In a directory read through its listing, a plain name then stands for the listed names of
// its 8.3 form, in listing order (the forms' bytes in DOS's order, equal forms by their host
// bytes), a host name that is no 8.3 name by the name DOSBox makes up for it; and, in a host
// path, after them for the other listed names equal to it ignoring case, in listing order. The
// first of these that the search takes (that exists, and whose kind the search admits) is the
// entry. The exact name counts first wherever it is listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/directory_listing.h"
#include "dos/dos_name.h"
#include "dos/dos_path.h"
#include "dos/host_spelling.h"

namespace dos {

// Whether a name that is no 8.3 name is found by its host name as well as by its made-up one:
// a path the host spells (no drive) takes the host's names as they are; DOS cuts every name of
// a drive's path to its 8.3 form and finds a long host name only by the name DOSBox makes up.
enum class LongSpelling { kFound, kNotFound };
// How the names of a path with drive letter `drive` (0: none) are found.
LongSpelling LongSpellingOf(char drive);

// The listed names a plain `name` may stand for: those of its 8.3 form (made-up ones
// included), and, where `long_spelling` finds them, the other names equal to it ignoring case.
struct ListedCandidates {
  ListedShortNames same_form;
  ListedLongNames same_text;
};
// `place` as DirectoryListing::WithForm takes it.
ListedCandidates CandidatesOf(const DirectoryListing& listing, std::string_view name,
                              const std::optional<NameForm>& form, ListingPlace* place = nullptr,
                              LongSpelling long_spelling = LongSpelling::kFound);

// Gives each candidate to `take`, in the rule's order, until it answers true: that one is the
// answer (an empty match when none is taken).
template <typename Take>
ListedMatch FirstCandidate(const ListedCandidates& candidates, Take take) {
  for (const ListedName listed : candidates.same_form) {
    if (take(listed.name)) return {listed.name, &listed.form};
  }
  for (const std::string_view listed : candidates.same_text) {
    if (take(listed)) return {listed, nullptr};
  }
  return {};
}

// The listed name a plain `name` of 8.3 form `form` stands for when every listed name exists
// as listed: the name itself when it is listed, else the rule's first candidate.
ListedMatch ChooseListedName(const DirectoryListing& listing, std::string_view name,
                             const std::optional<NameForm>& form, ListingPlace* place = nullptr,
                             LongSpelling long_spelling = LongSpelling::kFound);

// What a search reports of a name besides its stat, when the rule decides it without the
// host: the whole answer of a plain name, so that the walk need not resolve it again.
struct SpeltName {
  bool known = false;
  char drive = 0;          // the search path's drive (dos/dos_path.h), or 0
  NameForm pattern{};      // the final name's form, as the search state keeps it
  ShortNameText reported;  // NAME.EXT as the search reports the host name
};

// The host path of `search_path`'s final name and what the search reports of it, when the
// name is plain (no wildcard, no device) and stands as written. Any thread may call it.
bool SpellAsWritten(const HostSpelling& spelling, std::string_view search_path, std::string& host,
                    SpeltName& name);
// The same when the final name is resolved in the listing of its directory, whose host path
// is `directory`.
bool SpellInListing(const HostSpelling& spelling, std::string_view search_path,
                    const std::string& directory, const DirectoryListing& listing,
                    std::string& host, SpeltName& name);

}  // namespace dos

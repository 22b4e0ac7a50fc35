// The names of one host directory as DOS sees them, in the order DOS reports matches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dos/dos_name.h"

namespace dos {

// A listed host name with the 8.3 form DOS sees it by: its own when it is a valid 8.3 name,
// else the one DOSBox makes up for it. Both last as long as the listing.
struct ListedName {
  std::string_view name;
  const NameForm& form;
};

// A listed host name, with the 8.3 form DOS sees it by (nothing when found by its long name).
struct ListedMatch {
  std::optional<std::string_view> name;
  const NameForm* form = nullptr;
};

// Where one listed name's bytes lie in its listing's text.
struct ListedText {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// A name DOS sees by an 8.3 form as its listing keeps it. A valid 8.3 host name holds its bytes
// in the record, so that finding a form and statting its name touch one place, and a listing
// is a handful of blocks however many names it holds. A longer host name, seen by the name
// DOSBox makes up for it, holds where its bytes lie in the listing's text instead.
struct ListedShortName {
  // The length that marks a host name held in the listing's text.
  static constexpr uint8_t kInText = 0xFF;

  NameForm form;
  uint8_t length = 0;
  std::array<char, ShortNameText::kMostLength + 1> text{};  // ended by a zero byte
};
static_assert(sizeof(ListedText) <= sizeof(ListedShortName::text));

// The names of a run of listed records, seen through the listing's text.
template <typename Record, typename View>
class ListedRange {
 public:
  class Iterator {
   public:
    Iterator(const char* text, const Record* at) : text_(text), at_(at) {}
    View operator*() const { return ViewOf(text_, *at_); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const char* text_;
    const Record* at_;
  };

  ListedRange() = default;
  ListedRange(const char* text, const Record* first, size_t count)
      : text_(text), first_(first), count_(count) {}
  Iterator begin() const { return {text_, first_}; }
  Iterator end() const { return {text_, first_ + count_}; }
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  View front() const { return ViewOf(text_, *first_); }

 private:
  const char* text_ = nullptr;
  const Record* first_ = nullptr;
  size_t count_ = 0;
};

inline std::string_view ViewOf(const char* text, const ListedText& listed) {
  return {text + listed.offset, listed.length};
}
// The host name of a short name record, its bytes in the record or in the listing's `text`.
inline std::string_view NameOf(const char* text, const ListedShortName& listed) {
  if (listed.length != ListedShortName::kInText) return {listed.text.data(), listed.length};
  ListedText in_text;
  std::memcpy(&in_text, listed.text.data(), sizeof in_text);
  return ViewOf(text, in_text);
}
inline ListedName ViewOf(const char* text, const ListedShortName& listed) {
  return {NameOf(text, listed), listed.form};
}

using ListedShortNames = ListedRange<ListedShortName, ListedName>;
using ListedLongNames = ListedRange<ListedText, std::string_view>;

// An open-addressing index of the runs of equal keys in a list of records that keeps equal
// keys together: each slot holds the position of a run's first record plus one, 0 for an empty
// slot, so that a lookup is one hash and, mostly, one comparison.
class RunIndex {
 public:
  // Sized for `keys` runs with at least a quarter of the slots left empty.
  void Reserve(size_t keys);
  // Records that the record at `first` begins the run of a key, not indexed yet, with `hash`.
  void Insert(uint64_t hash, uint32_t first);
  // The first record of the run of `hash` that `is_key(position)` accepts, if any.
  template <typename IsKey>
  std::optional<uint32_t> Find(uint64_t hash, IsKey is_key) const {
    if (slots_.empty()) return std::nullopt;
    for (size_t slot = SlotOf(hash);; slot = (slot + 1) & mask_) {
      const uint32_t held = slots_[slot];
      if (held == 0) return std::nullopt;
      if (is_key(held - 1)) return held - 1;
    }
  }

 private:
  size_t SlotOf(uint64_t hash) const { return static_cast<size_t>(hash) & mask_; }

  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
};

// Where one caller last found a short name in a listing: a board's areas in one directory are
// mostly looked up in the order of their names, so the next is looked for there first.
struct ListingPlace {
  uint32_t at = 0;
};

// The names of one directory that DOS can see, each by an 8.3 form: its own for a valid 8.3
// name, the one DOSBox 0.74 makes up (NEWARR~1) for any other, made once when the listing is
// built. They come in DOSBox's order, the byte order of NAME.EXT in capitals; names equal in
// form come in the byte order of their host names. The names that are no 8.3 names (none
// beginning with ".") are also kept in ascending byte order of their capitalised text, each
// run of names equal ignoring case in the byte order of their host names.
class DirectoryListing {
 public:
  // Builds a listing from a directory's names, handed to it one by one in the host's order.
  class Builder;

  // Every name by its 8.3 form, made-up ones included, in listing order.
  ListedShortNames ShortNames() const;
  // The names whose 8.3 form equals `form`, made-up ones included, in listing order.
  // With `place`, the names around it are tried before the index, and it moves to the answer.
  ListedShortNames WithForm(const NameForm& form, ListingPlace* place = nullptr) const;
  // The other names equal to `name` ignoring case, in listing order.
  ListedLongNames WithLongName(std::string_view name) const;
  // Whether any name is listed that is no valid 8.3 name.
  bool HoldsLongNames() const { return !long_names_.empty(); }

 private:
  // The first name of form `form` among the few around `at`, if any.
  std::optional<uint32_t> NearPlace(const NameForm& form, uint32_t at) const;

  std::vector<ListedShortName> short_names_;  // in listing order
  std::vector<char> text_;                    // the other names' bytes, each ended by a NUL
  std::vector<ListedText> long_names_;        // the other names but those beginning with "."
  RunIndex form_runs_;
  RunIndex key_runs_;  // by capitalised text
};

class DirectoryListing::Builder {
 public:
  // False when the names no longer fit the listing's 32-bit offsets.
  bool Add(std::string_view name);
  DirectoryListing Finish();

 private:
  // A name that is no 8.3 name, and how many valid 8.3 names the host listed before it.
  struct Other {
    ListedText text;
    uint32_t short_names_before = 0;
  };

  std::string_view TextOf(const ListedText& listed) const;
  // Gives every other name the short name DOSBox makes for it, all names handed to DOSBox's
  // rule in the host's order, as the names before a name decide its number.
  void MakeUpShortNames();
  // Puts the names in listing order and indexes where each form's run begins. Names equal in
  // form (FOO and foo) keep a fixed order by their host bytes.
  void SortShortNames();
  void SortLongNames();

  DirectoryListing listing_;
  std::vector<Other> others_;  // in the host's order
};

}  // namespace dos

#include "dos/directory_listing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "dos/dosbox_short_names.h"

namespace dos {

namespace {

constexpr size_t kByteValues = 256;

// Byte `i` of the key that orders forms as DOSBox orders its names, NAME.EXT by C's strcmp: a
// blank that pads the name stands for the dot when there is an extension, else for the end,
// and so does one that pads the extension.
unsigned char OrderByte(const NameForm& form, size_t i) {
  constexpr char kPadding = ' ';
  constexpr unsigned char kDot = '.';
  constexpr unsigned char kEnd = 0;
  if (form[i] != kPadding) return static_cast<unsigned char>(form[i]);
  return i < kNameFieldLength && form[kNameFieldLength] != kPadding ? kDot : kEnd;
}

// Sorts the records by their order keys' bytes, unsigned (so that code page 437 letters from
// 80h up come after the ASCII ones): one stable counting pass per byte, last byte first, a few
// steps a name where a comparison sort takes a dozen comparisons. Equal forms (equal keys) keep
// the order they came in.
void SortByForm(std::vector<ListedShortName>& names) {
  if (names.size() < 2) return;
  std::array<std::array<uint32_t, kByteValues>, kNameFormLength> counts{};
  for (const ListedShortName& listed : names) {
    for (size_t i = 0; i < kNameFormLength; ++i) ++counts[i][OrderByte(listed.form, i)];
  }
  std::vector<ListedShortName> sorted(names.size());
  for (size_t i = kNameFormLength; i-- > 0;) {
    std::array<uint32_t, kByteValues>& count = counts[i];
    // A byte that every key shares moves nothing (the padding, a common first letter).
    if (count[OrderByte(names.front().form, i)] == names.size()) continue;
    uint32_t next = 0;
    for (uint32_t& at : count) next += std::exchange(at, next);
    for (const ListedShortName& listed : names) sorted[count[OrderByte(listed.form, i)]++] = listed;
    names.swap(sorted);
  }
}

// The finaliser of splitmix64: every input bit reaches the low bits that pick a slot.
uint64_t Mixed(uint64_t value) {
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9U;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebU;
  return value ^ (value >> 31);
}

uint64_t FormHash(const NameForm& form) {
  uint64_t name = 0;
  uint64_t extension = 0;
  std::memcpy(&name, form.data(), kNameFieldLength);
  std::memcpy(&extension, form.data() + kNameFieldLength, kExtensionFieldLength);
  constexpr uint64_t kGolden = 0x9e3779b97f4a7c15U;
  return Mixed(name + extension * kGolden);
}

// Compared as two overlapping words, as the library's comparison is a call per pair.
bool SameForm(const NameForm& a, const NameForm& b) {
  uint64_t a_head = 0;
  uint64_t b_head = 0;
  uint32_t a_tail = 0;
  uint32_t b_tail = 0;
  std::memcpy(&a_head, a.data(), sizeof a_head);
  std::memcpy(&b_head, b.data(), sizeof b_head);
  std::memcpy(&a_tail, a.data() + kNameFormLength - sizeof a_tail, sizeof a_tail);
  std::memcpy(&b_tail, b.data() + kNameFormLength - sizeof b_tail, sizeof b_tail);
  return a_head == b_head && a_tail == b_tail;
}

bool SameFormOf(const ListedShortName& a, const ListedShortName& b) {
  return SameForm(a.form, b.form);
}

// FNV-1a of the capitalised text, so that names equal ignoring case hash alike.
uint64_t KeyHash(std::string_view text) {
  constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325U;
  constexpr uint64_t kPrime = 0x100000001b3U;
  uint64_t hash = kOffsetBasis;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(ToUpperAscii(c))) * kPrime;
  return Mixed(hash);
}

// Compares the capitalised texts of `a` and `b` in unsigned byte order.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto left = static_cast<unsigned char>(ToUpperAscii(a[i]));
    const auto right = static_cast<unsigned char>(ToUpperAscii(b[i]));
    if (left != right) return left < right ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

// How many records from `first` on have the key of the one at `first`.
template <typename Record, typename SameKey>
size_t RunLength(const std::vector<Record>& records, size_t first, SameKey same_key) {
  size_t last = first + 1;
  while (last < records.size() && same_key(records[first], records[last])) ++last;
  return last - first;
}

}  // namespace

void RunIndex::Reserve(size_t keys) {
  if (keys == 0) return;
  // At most three quarters full, so that a probe meets an empty slot soon.
  const size_t size = std::bit_ceil(keys + keys / 3 + 1);
  slots_.assign(size, 0);
  mask_ = size - 1;
}

void RunIndex::Insert(uint64_t hash, uint32_t first) {
  size_t slot = SlotOf(hash);
  while (slots_[slot] != 0) slot = (slot + 1) & mask_;
  slots_[slot] = first + 1;
}

// Takes a directory's names as the host lists them and keeps them as lookups find them.
bool DirectoryListing::Builder::Add(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return true;
  if (const std::optional<NameForm> form = HostNameForm(name)) {
    ListedShortName& listed = listing_.short_names_.emplace_back();
    listed.form = *form;
    // A valid 8.3 host name is one byte per character of its form.
    listed.length = static_cast<uint8_t>(name.copy(listed.text.data(), listed.text.size() - 1));
    return true;
  }
  std::vector<char>& text = listing_.text_;
  if (name.size() >= std::numeric_limits<uint32_t>::max() - text.size()) return false;
  const ListedText listed{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(name.size())};
  text.insert(text.end(), name.begin(), name.end());
  text.push_back('\0');
  others_.push_back({listed, static_cast<uint32_t>(listing_.short_names_.size())});
  // A name beginning with "." is seen by its made-up name alone.
  if (name.front() != '.') listing_.long_names_.push_back(listed);
  return true;
}

DirectoryListing DirectoryListing::Builder::Finish() {
  listing_.text_.shrink_to_fit();
  MakeUpShortNames();
  SortShortNames();
  SortLongNames();
  return std::move(listing_);
}

std::string_view DirectoryListing::Builder::TextOf(const ListedText& listed) const {
  return ViewOf(listing_.text_.data(), listed);
}

void DirectoryListing::Builder::MakeUpShortNames() {
  // Most directories hold 8.3 names only: then DOSBox makes up nothing.
  if (others_.empty()) return;
  std::vector<ListedShortName>& names = listing_.short_names_;
  const size_t valid_names = names.size();
  names.reserve(valid_names + others_.size());
  DosboxShortNames dosbox;
  size_t next_valid = 0;
  for (const Other& other : others_) {
    for (; next_valid < other.short_names_before; ++next_valid) {
      dosbox.Next(NameOf(listing_.text_.data(), names[next_valid]));
    }
    ListedShortName& made_up = names.emplace_back();
    made_up.form = FormOfShownName(dosbox.Next(TextOf(other.text)).name.View());
    made_up.length = ListedShortName::kInText;
    std::memcpy(made_up.text.data(), &other.text, sizeof other.text);
  }
  others_.clear();
  others_.shrink_to_fit();
}

void DirectoryListing::Builder::SortShortNames() {
  std::vector<ListedShortName>& names = listing_.short_names_;
  names.shrink_to_fit();
  SortByForm(names);
  RunIndex& index = listing_.form_runs_;
  index.Reserve(names.size());
  for (size_t first = 0; first < names.size();) {
    const size_t count = RunLength(names, first, SameFormOf);
    if (count > 1) {
      const char* text = listing_.text_.data();
      std::sort(names.begin() + first, names.begin() + first + count,
                [text](const ListedShortName& a, const ListedShortName& b) {
                  return NameOf(text, a) < NameOf(text, b);
                });
    }
    index.Insert(FormHash(names[first].form), static_cast<uint32_t>(first));
    first += count;
  }
}

void DirectoryListing::Builder::SortLongNames() {
  std::vector<ListedText>& names = listing_.long_names_;
  names.shrink_to_fit();
  std::sort(names.begin(), names.end(), [&](const ListedText& a, const ListedText& b) {
    const int order = CompareIgnoringCase(TextOf(a), TextOf(b));
    return order != 0 ? order < 0 : TextOf(a) < TextOf(b);
  });
  listing_.key_runs_.Reserve(names.size());
  const auto same_key = [&](const ListedText& a, const ListedText& b) {
    return EqualIgnoringCase(TextOf(a), TextOf(b));
  };
  for (size_t first = 0; first < names.size(); first += RunLength(names, first, same_key)) {
    listing_.key_runs_.Insert(KeyHash(TextOf(names[first])), static_cast<uint32_t>(first));
  }
}

ListedShortNames DirectoryListing::ShortNames() const {
  return {text_.data(), short_names_.data(), short_names_.size()};
}

std::optional<uint32_t> DirectoryListing::NearPlace(const NameForm& form, uint32_t at) const {
  // An area's list and index, and the next area's, lie within these.
  constexpr uint32_t kBefore = 2;
  constexpr uint32_t kAfter = 4;
  const size_t end = std::min<size_t>(short_names_.size(), size_t{at} + kAfter);
  for (uint32_t i = at > kBefore ? at - kBefore : 0; i < end; ++i) {
    if (!SameForm(short_names_[i].form, form)) continue;
    while (i > 0 && SameForm(short_names_[i - 1].form, form)) --i;
    return i;
  }
  return std::nullopt;
}

ListedShortNames DirectoryListing::WithForm(const NameForm& form, ListingPlace* place) const {
  std::optional<uint32_t> first = place != nullptr ? NearPlace(form, place->at) : std::nullopt;
  if (!first) {
    first = form_runs_.Find(FormHash(form),
                            [&](uint32_t at) { return SameForm(short_names_[at].form, form); });
  }
  if (!first) return {};
  const size_t count = RunLength(short_names_, *first, SameFormOf);
  if (place != nullptr) {
    place->at = *first;
    // The names the next lookups here are likely to want, fetched while this one is statted.
    __builtin_prefetch(&short_names_[std::min(*first + count + 2, short_names_.size() - 1)]);
  }
  return {text_.data(), &short_names_[*first], count};
}

ListedLongNames DirectoryListing::WithLongName(std::string_view name) const {
  const char* text = text_.data();
  const std::optional<uint32_t> first = key_runs_.Find(KeyHash(name), [&](uint32_t at) {
    return EqualIgnoringCase(ViewOf(text, long_names_[at]), name);
  });
  if (!first) return {};
  const size_t count =
      RunLength(long_names_, *first, [&](const ListedText& a, const ListedText& b) {
        return EqualIgnoringCase(ViewOf(text, a), ViewOf(text, b));
      });
  return {text, &long_names_[*first], count};
}

}  // namespace dos

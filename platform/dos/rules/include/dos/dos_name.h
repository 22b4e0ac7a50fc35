// DOS file names in their 11-character name-and-extension form, and how DOS matches them.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

constexpr size_t kNameFieldLength = 8;
constexpr size_t kExtensionFieldLength = 3;
constexpr size_t kNameFormLength = kNameFieldLength + kExtensionFieldLength;

// Name cut to 8 and extension to 3, each padded with blanks, letters in capitals.
using NameForm = std::array<char, kNameFormLength>;

// NAME.EXT as a search reports it, at most 12 characters: held in place, as one is made for
// every lookup.
class ShortNameText {
 public:
  static constexpr size_t kMostLength = kNameFormLength + 1;

  ShortNameText() = default;
  explicit ShortNameText(std::string_view text) { Append(text); }

  // Callers stay within the 12 characters; past them nothing more is kept.
  void Append(std::string_view part) {
    assert(length_ + part.size() <= kMostLength);
    const size_t kept = part.copy(bytes_.data() + length_, kMostLength - length_);
    length_ = static_cast<uint8_t>(length_ + kept);
  }
  void Append(char c) {
    assert(length_ < kMostLength);
    if (length_ < kMostLength) bytes_[length_++] = c;
  }
  std::string_view View() const { return {bytes_.data(), length_}; }
  friend ShortNameText NameFromForm(const NameForm& form);

 private:
  std::array<char, kMostLength> bytes_{};
  uint8_t length_ = 0;
};

// The form of a host name that is a valid DOS 8.3 name; nothing for any other name.
std::optional<NameForm> HostNameForm(std::string_view name);
// The form of a name or pattern as DOS reads it: each field cut to its width, "*" filling the
// rest of its field with "?". Nothing when it cannot be a DOS name (two dots, a character DOS
// refuses).
std::optional<NameForm> PatternForm(std::string_view pattern);
bool HasWildcards(std::string_view name);
// A character DOS takes in a file name: letters, digits, bytes from 80h on, !#$%&'()-@^_`{}~.
bool IsNameCharacter(char c);
// A character DOS takes neither in a name nor in a pattern (" + , ; = [ ] | < >, control
// bytes): a path holding one is no path at all.
bool HasRefusedCharacter(std::string_view name);
// A path component that can stand for a host name as it is written: not blanks alone, not
// beginning with "." (DOS sees no such host name), no wildcard, and with `refuse_dos_characters`
// (a drive's path) no character DOS refuses.
bool IsPlainComponent(std::string_view component, bool refuse_dos_characters);
// "?" in the pattern matches any character of the form, blanks included.
bool FormMatches(const NameForm& pattern, const NameForm& name);
char ToUpperAscii(char c);
// The name with the letters a to z in capitals; other bytes as they are.
std::string Capitalised(std::string_view name);
// NAME.EXT from a form (no dot when the extension is blank).
ShortNameText NameFromForm(const NameForm& form);
// The part before the first dot cut to 8, the part after it (up to a second dot) cut to 3,
// in capitals: what a search reports for a host name that is no 8.3 name.
ShortNameText CutToShortName(std::string_view host_name);
// What a search reports for a host name: its 8.3 form (`form`, when it is a valid 8.3 name), or
// for any other name the name cut to 8 and 3 characters.
ShortNameText ReportedName(const NameForm* form, std::string_view host_name);

}  // namespace dos

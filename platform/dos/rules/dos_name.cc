#include "dos/dos_name.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dos {

namespace {

constexpr char kPadding = ' ';
constexpr char kAnyCharacter = '?';
constexpr char kFillField = '*';
constexpr char kExtensionDot = '.';
constexpr unsigned char kFirstHighCharacter = 0x80;

// The characters DOS takes in a file name: letters, digits, every byte from 80h on and these.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";
constexpr size_t kByteValues = 256;

// What a byte is to DOS, one table for every check of a name, so that each is one pass.
enum CharacterClass : uint8_t {
  kNameCharacter = 1,
  kWildcard = 2,
  kRefused = 4,  // neither in a name nor in a pattern
  kDot = 8,
};

constexpr std::array<uint8_t, kByteValues> CharacterClassTable() {
  std::array<uint8_t, kByteValues> table{};
  for (size_t c = 0; c < kByteValues; ++c) {
    const bool name = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c >= kFirstHighCharacter;
    table[c] = name ? kNameCharacter : kRefused;
  }
  for (const char c : kNamePunctuation) table[static_cast<unsigned char>(c)] = kNameCharacter;
  for (const char c : {kAnyCharacter, kFillField}) table[static_cast<unsigned char>(c)] = kWildcard;
  table[static_cast<unsigned char>(kExtensionDot)] = kDot;
  table[static_cast<unsigned char>(kPadding)] = 0;
  return table;
}

constexpr std::array<uint8_t, kByteValues> kCharacterClasses = CharacterClassTable();

// Each name character in capitals (a to z only), and 0 for every other byte.
constexpr std::array<char, kByteValues> NameCapitalTable() {
  std::array<char, kByteValues> table{};
  for (size_t c = 0; c < kByteValues; ++c) {
    if ((kCharacterClasses[c] & kNameCharacter) == 0) continue;
    table[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return table;
}

constexpr std::array<char, kByteValues> kNameCapitals = NameCapitalTable();

uint8_t ClassOf(char c) {
  return kCharacterClasses[static_cast<unsigned char>(c)];
}

// The classes found in `name`, or-ed together.
uint8_t ClassesIn(std::string_view name) {
  uint8_t classes = 0;
  for (const char c : name) classes |= ClassOf(c);
  return classes;
}

// Writes `field` into `out` as DOS reads a pattern field: cut, padded, "*" filling with "?".
void FillPatternField(std::string_view field, char* out, size_t width) {
  size_t i = 0;
  for (; i < width && i < field.size(); ++i) {
    if (field[i] == kFillField) break;
    out[i] = ToUpperAscii(field[i]);
  }
  const char rest = (i < width && i < field.size()) ? kAnyCharacter : kPadding;
  std::fill(out + i, out + width, rest);
}

}  // namespace

bool IsNameCharacter(char c) {
  return (ClassOf(c) & kNameCharacter) != 0;
}

std::optional<NameForm> HostNameForm(std::string_view name) {
  // Asked for every lookup and every listed name: one pass, each character checked and put
  // into its field as it comes. The dot has no capital, so it ends the name's field.
  NameForm form;
  form.fill(kPadding);
  const auto capital = [](char c) { return kNameCapitals[static_cast<unsigned char>(c)]; };
  const size_t base_end = std::min(name.size(), kNameFieldLength + 1);
  size_t i = 0;
  for (; i < base_end; ++i) {
    const char c = capital(name[i]);
    if (c == 0) break;
    form[i] = c;
  }
  if (i == 0 || i > kNameFieldLength) return std::nullopt;
  if (i == name.size()) return form;
  const size_t extension = name.size() - i - 1;
  if (name[i] != kExtensionDot || extension == 0 || extension > kExtensionFieldLength) {
    return std::nullopt;
  }
  for (size_t j = 0; j < extension; ++j) {
    const char c = capital(name[i + 1 + j]);
    if (c == 0) return std::nullopt;
    form[kNameFieldLength + j] = c;
  }
  return form;
}

std::optional<NameForm> PatternForm(std::string_view pattern) {
  const size_t dot = pattern.find(kExtensionDot);
  const std::string_view base = pattern.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  if (extension.find(kExtensionDot) != std::string_view::npos) return std::nullopt;
  const auto acceptable = [](char c) {
    return IsNameCharacter(c) || c == kAnyCharacter || c == kFillField || c == kPadding;
  };
  if (!std::all_of(base.begin(), base.end(), acceptable) ||
      !std::all_of(extension.begin(), extension.end(), acceptable)) {
    return std::nullopt;
  }
  NameForm form;
  FillPatternField(base, form.data(), kNameFieldLength);
  FillPatternField(extension, form.data() + kNameFieldLength, kExtensionFieldLength);
  return form;
}

char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Capitalised(std::string_view name) {
  std::string text(name);
  std::transform(text.begin(), text.end(), text.begin(), ToUpperAscii);
  return text;
}

bool HasRefusedCharacter(std::string_view name) {
  return (ClassesIn(name) & kRefused) != 0;
}

bool HasWildcards(std::string_view name) {
  return (ClassesIn(name) & kWildcard) != 0;
}

bool IsPlainComponent(std::string_view component, bool refuse_dos_characters) {
  if (component.empty() || component.front() == '.') return false;
  const uint8_t classes = ClassesIn(component);
  // Blanks alone have no class at all.
  return classes != 0 && (classes & kWildcard) == 0 &&
         !(refuse_dos_characters && (classes & kRefused) != 0);
}

bool FormMatches(const NameForm& pattern, const NameForm& name) {
  for (size_t i = 0; i < kNameFormLength; ++i) {
    if (pattern[i] != kAnyCharacter && pattern[i] != name[i]) return false;
  }
  return true;
}

ShortNameText NameFromForm(const NameForm& form) {
  // Made for every name a search reports: whole fields copied (fixed sizes are a few moves),
  // then cut where their padding begins.
  size_t base = kNameFieldLength;
  while (base > 0 && form[base - 1] == kPadding) --base;
  size_t extension = kExtensionFieldLength;
  while (extension > 0 && form[kNameFieldLength + extension - 1] == kPadding) --extension;
  ShortNameText name;
  std::copy_n(form.begin(), kNameFieldLength, name.bytes_.begin());
  name.length_ = static_cast<uint8_t>(base);
  if (extension > 0) {
    name.bytes_[base] = kExtensionDot;
    std::copy_n(form.begin() + kNameFieldLength, kExtensionFieldLength,
                name.bytes_.begin() + base + 1);
    name.length_ = static_cast<uint8_t>(base + 1 + extension);
  }
  return name;
}

ShortNameText CutToShortName(std::string_view host_name) {
  const size_t dot = host_name.find(kExtensionDot);
  ShortNameText name;
  for (const char c : host_name.substr(0, std::min(dot, kNameFieldLength))) {
    name.Append(ToUpperAscii(c));
  }
  if (dot != std::string_view::npos) {
    std::string_view extension = host_name.substr(dot + 1);
    extension = extension.substr(0, std::min(extension.find(kExtensionDot), kExtensionFieldLength));
    if (!extension.empty()) {
      name.Append(kExtensionDot);
      for (const char c : extension) name.Append(ToUpperAscii(c));
    }
  }
  return name;
}

ShortNameText ReportedName(const NameForm* form, std::string_view host_name) {
  return form != nullptr ? NameFromForm(*form) : CutToShortName(host_name);
}

}  // namespace dos

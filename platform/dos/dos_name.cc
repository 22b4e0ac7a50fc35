#include "dos/dos_name.h"

#include <algorithm>
#include <array>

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

constexpr std::array<bool, kByteValues> NameCharacterTable() {
  std::array<bool, kByteValues> table{};
  for (size_t c = 0; c < kByteValues; ++c) {
    table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c >= kFirstHighCharacter;
  }
  for (const char c : kNamePunctuation) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr std::array<bool, kByteValues> kNameCharacters = NameCharacterTable();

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
  return kNameCharacters[static_cast<unsigned char>(c)];
}

std::optional<NameForm> HostNameForm(std::string_view name) {
  // One pass: each character checked and put into its field as it comes.
  NameForm form;
  form.fill(kPadding);
  size_t i = 0;
  for (; i < name.size() && name[i] != kExtensionDot; ++i) {
    if (i == kNameFieldLength || !IsNameCharacter(name[i])) return std::nullopt;
    form[i] = ToUpperAscii(name[i]);
  }
  if (i == 0) return std::nullopt;
  if (i == name.size()) return form;
  const std::string_view extension = name.substr(i + 1);
  if (extension.empty() || extension.size() > kExtensionFieldLength) return std::nullopt;
  for (size_t j = 0; j < extension.size(); ++j) {
    if (!IsNameCharacter(extension[j])) return std::nullopt;
    form[kNameFieldLength + j] = ToUpperAscii(extension[j]);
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
  return std::any_of(name.begin(), name.end(), [](char c) {
    return !IsNameCharacter(c) && c != kExtensionDot && c != kAnyCharacter && c != kFillField &&
           c != kPadding;
  });
}

bool HasWildcards(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return c == kAnyCharacter || c == kFillField; });
}

bool FormMatches(const NameForm& pattern, const NameForm& name) {
  for (size_t i = 0; i < kNameFormLength; ++i) {
    if (pattern[i] != kAnyCharacter && pattern[i] != name[i]) return false;
  }
  return true;
}

std::string NameFromForm(const NameForm& form) {
  const std::string_view all(form.data(), form.size());
  const std::string_view base = all.substr(0, kNameFieldLength);
  const std::string_view extension = all.substr(kNameFieldLength);
  std::string name(base.substr(0, base.find_last_not_of(kPadding) + 1));
  const size_t extension_end = extension.find_last_not_of(kPadding);
  if (extension_end != std::string_view::npos) {
    name += kExtensionDot;
    name += extension.substr(0, extension_end + 1);
  }
  return name;
}

std::string CutToShortName(std::string_view host_name) {
  const size_t dot = host_name.find(kExtensionDot);
  std::string name(host_name.substr(0, std::min(dot, kNameFieldLength)));
  if (dot != std::string_view::npos) {
    std::string_view extension = host_name.substr(dot + 1);
    extension = extension.substr(0, std::min(extension.find(kExtensionDot), kExtensionFieldLength));
    if (!extension.empty()) {
      name += kExtensionDot;
      name += extension;
    }
  }
  return Capitalised(name);
}

}  // namespace dos

// Fuzz target: the DOS path parser and the 8.3 name forms and matching, on any bytes. Checks
// that a parsed path is in its normal form (parsing it again gives the same), that a valid
// name reads alike as a name, as a pattern and in any case, and that a pattern matches exactly
// the names it spells out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_name.h"
#include "dos/dos_path.h"
#include "fuzz/fuzz_require.h"

namespace {

using fuzz_support::Require;

using dos::NameForm;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The path written back from its parts, with `separator` between components.
std::string Rebuilt(const dos::DosPath& path, char separator) {
  std::string text;
  if (path.drive != 0) text = std::string{path.drive, ':'};
  // A relative path starts with ".", so that a first component like "C:X" is no drive; but
  // not before blanks alone, which mean something only at the very start.
  const bool blanks_first = !path.components.empty() &&
                            path.components.front().find_first_not_of(' ') == std::string::npos;
  if (path.rooted) {
    text += separator;
  } else if (!blanks_first) {
    text += std::string{'.', separator};
  }
  for (size_t i = 0; i < path.components.size(); ++i) {
    if (i > 0) text += separator;
    text += path.components[i];
  }
  if (!path.components.empty() && !path.has_final_name) text += separator;
  return text;
}

void CheckPath(std::string_view text) {
  dos::DosPath path;
  dos::ParseDosPath(text, path);
  Require(path.drive == 0 || (path.drive >= 'A' && path.drive <= 'Z'), "a drive no letter");
  bool climbing = true;
  for (std::string_view component : path.components) {
    Require(!component.empty() && component != ".", "an empty or \".\" component");
    Require(component.data() >= text.data() &&
                component.data() + component.size() <= text.data() + text.size(),
            "a component that does not point into the text");
    for (char c : component) Require(!IsSeparator(c), "a separator inside a component");
    if (component == "..") {
      Require(climbing && !path.rooted, "\"..\" not at a relative front");
    } else {
      climbing = false;
    }
  }
  Require(!path.has_final_name || (!path.components.empty() && !IsSeparator(text.back())),
          "a final name where the path ends in a separator");

  for (char separator : {'\\', '/'}) {
    const std::string again_text = Rebuilt(path, separator);
    dos::DosPath again;
    dos::ParseDosPath(again_text, again);
    Require(again.drive == path.drive && again.has_final_name == path.has_final_name &&
                again.components.size() == path.components.size(),
            "the rebuilt path parses differently");
    for (size_t i = 0; i < path.components.size(); ++i) {
      Require(again.components[i] == path.components[i], "a rebuilt component differs");
    }
  }
}

void CheckName(std::string_view text) {
  const dos::ShortNameText cut = dos::CutToShortName(text);
  const std::string_view short_name = cut.View();
  Require(short_name.size() <= dos::kNameFormLength + 1, "a short name over 12 characters");
  Require(short_name.find('.') == short_name.rfind('.'), "a short name with two dots");

  const std::optional<NameForm> form = dos::HostNameForm(text);
  if (!form) return;
  Require(dos::NameFromForm(*form).View() == dos::Capitalised(text), "name and form differ");
  Require(dos::HostNameForm(dos::Capitalised(text)) == form, "case changed the form");
  Require(dos::PatternForm(text) == form, "a valid name reads otherwise as a pattern");
  Require(dos::FormMatches(*form, *form), "a name does not match itself");
  Require(short_name == dos::Capitalised(text), "a valid name was cut");
}

void CheckPattern(std::string_view text) {
  const std::optional<NameForm> pattern = dos::PatternForm(text);
  if (!pattern) return;
  Require(dos::PatternForm(dos::Capitalised(text)) == pattern, "case changed a pattern");
  NameForm spelled = *pattern;
  bool wildcard = false;
  for (char& c : spelled) {
    if (c != '?') continue;
    c = 'Q';
    wildcard = true;
  }
  Require(!wildcard || dos::HasWildcards(text), "a wildcard from a text without one");
  Require(dos::FormMatches(*pattern, spelled), "a pattern misses the name it spells");
  for (size_t i = 0; i < spelled.size(); ++i) {
    if ((*pattern)[i] == '?') continue;
    NameForm other = spelled;
    other[i] = other[i] == 'Z' ? 'Y' : 'Z';
    Require(!dos::FormMatches(*pattern, other), "a pattern matches a name it does not spell");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckPath(text);
  CheckName(text);
  CheckPattern(text);
  // Each component of a path is matched on its own, so try them as names and patterns too.
  dos::DosPath path;
  dos::ParseDosPath(text, path);
  for (std::string_view component : path.components) {
    CheckName(component);
    CheckPattern(component);
  }
  return 0;
}

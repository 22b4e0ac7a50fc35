#include "dos/dos_path.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_name.h"

namespace dos {

namespace {

constexpr char kPadding = ' ';
constexpr std::string_view kCurrent = ".";
constexpr std::string_view kParent = "..";

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}
// Blanks that end a component are padding, as in a name's 8.3 fields: ".  " is "." and a
// component of blanks only is empty.
std::string_view WithoutPadding(std::string_view component) {
  return component.substr(0, component.find_last_not_of(kPadding) + 1);
}

// A component that is blanks alone or begins with a dot: ".", ".." or a name such as ".x".
void ApplySpecial(std::string_view component, std::string_view unpadded, bool relative_start,
                  DosPath& path) {
  if (unpadded == kParent) {
    if (!path.components.empty() && path.components.back() != kParent) {
      path.components.pop_back();
    } else if (!path.rooted) {
      path.components.push_back(unpadded);
    }
  } else if (unpadded == kCurrent || (unpadded.empty() && !relative_start)) {
    // Blanks alone name the directory before them ("C:\A\   \X" is "C:\A\X"), but not at the
    // start of a relative path, where DOS has no directory before them: that stays a name
    // no entry has. "." names the directory it stands in.
  } else {
    path.components.push_back(component);
  }
}

}  // namespace

bool IsHostWritten(std::string_view text) {
  if (DriveLetterOf(text) != 0) return false;
  // Asked for every search of a path without a drive: most hold one kind of separator only.
  if (text.find('/') == std::string_view::npos) return false;
  if (text.find('\\') == std::string_view::npos) return true;
  std::string_view directories = text.substr(0, FinalComponentStart(text));
  if (!directories.empty() && directories.back() == '\\') directories.remove_suffix(1);
  return directories.find('/') != std::string_view::npos &&
         directories.find('\\') == std::string_view::npos;
}

char DriveOfText(std::string_view text, char current_drive) {
  const char written = DriveLetterOf(text);
  if (written != 0 || current_drive == 0) return written;
  return IsHostWritten(text) ? '\0' : current_drive;
}

void ParseDosPath(std::string_view text, DosPath& path, char current_drive) {
  path.components.clear();
  const bool drive_written = DriveLetterOf(text) != 0;
  path.drive = DriveOfText(text, current_drive);
  if (drive_written) text.remove_prefix(2);
  // Blanks between a drive letter and a separator do not count: "C:   \X" is "C:\X", as
  // DOSBox reads it, whatever C:'s current directory.
  const size_t lead = drive_written ? std::min(text.find_first_not_of(kPadding), text.size()) : 0;
  path.rooted = lead < text.size() && IsSeparator(text[lead]);
  // Blanks alone at its start begin a name only in a path that names no drive.
  const bool blanks_may_begin = !drive_written && !path.rooted;
  const char* const first = text.data();
  const char* const end = first + text.size();
  for (const char* start = first;; ++start) {
    const char* stop = start;
    while (stop != end && !IsSeparator(*stop)) ++stop;
    // Repeated separators make empty components, which name nothing.
    if (stop != start) {
      const std::string_view component(start, static_cast<size_t>(stop - start));
      // Most components end in no blank and begin with no dot: nothing to trim or apply.
      const std::string_view unpadded =
          component.back() == kPadding ? WithoutPadding(component) : component;
      if (unpadded.empty() || unpadded.front() == '.') {
        ApplySpecial(component, unpadded, blanks_may_begin && start == first, path);
      } else {
        path.components.push_back(component);
      }
    }
    if (stop == end) break;
    start = stop;
  }
  // A ".." that climbs above the current directory names a directory, as "." does: no entry.
  path.has_final_name =
      !path.components.empty() && !IsSeparator(text.back()) && path.components.back() != kParent;
}

}  // namespace dos

// A DOS path taken apart lexically: drive, rooted or not, components with "." and ".." applied.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace dos {

struct DosPath {
  // The capital letter the path names, or the current drive's for a DOS path that names none;
  // 0 for a path the host spells (no drive letter and no current drive, or written the
  // host's way).
  char drive = 0;
  bool rooted = false;
  // Separators "\" and "/", repeats counted as one; blanks that end a component are padding
  // (".  " is "."); "." and a component of blanks only dropped (blanks alone at the start of
  // a relative path without a drive letter stay, a name nothing has); ".." removes the
  // component before it, stays at a root, and is kept at the front of a relative path (how
  // far it climbs from the current directory is the spelling's business).
  std::vector<std::string_view> components;
  // False when the path ends in a separator, names only a drive or a root, or ends in a ".."
  // kept at the front: then the last component names a directory, or there is none.
  bool has_final_name = false;
};

// Fills `path` (its buffers are reused) from `text`; the views point into `text`. A text that
// names no drive is on `current_drive` (0: none) unless it is written the host's way.
void ParseDosPath(std::string_view text, DosPath& path, char current_drive = 0);

// Whether `text` is written the host's way: no drive letter, and a "/" among the separators
// before its final name, with no "\" there but one that ends them (as a DOS program puts one
// before a name it adds: "/srv/bbs\FAREA.DAT", "./archive\FAREA.DAT", "files/a.lst"). Any
// other text is a DOS path ("\BBS/X", "BBS\FILES.LST", "FILES.LST").
bool IsHostWritten(std::string_view text);
// The drive a path of `text` is on, as ParseDosPath takes it.
char DriveOfText(std::string_view text, char current_drive);

// The drive letter `text` begins with, in capitals, or 0. Asked for every search: inline.
inline char DriveLetterOf(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return '\0';
  const char letter = static_cast<char>(text[0] & ~0x20);  // a capital for a letter
  return letter >= 'A' && letter <= 'Z' ? letter : '\0';
}
// A final component that the path's taking apart keeps as it is: a name that is padded, or
// "." or "..", changes which directories the text before it names.
inline bool IsOrdinaryName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.back() != ' ';
}
// Where the last component of `text` begins, as ParseDosPath takes it apart: after the last
// separator, or after a drive that no separator follows. The text before it names the same
// directories whatever ordinary name (no padding, no leading ".") follows. Asked for every
// search: inline, and on glibc a search from the end that takes a word at a time.
inline size_t FinalComponentStart(std::string_view text) {
#ifdef __GLIBC__
  const char* const first = text.data();
  const void* backslash = memrchr(first, '\\', text.size());
  const char* after = backslash == nullptr ? first : static_cast<const char*>(backslash) + 1;
  const size_t rest = static_cast<size_t>(first + text.size() - after);
  if (const void* slash = memrchr(after, '/', rest)) after = static_cast<const char*>(slash) + 1;
  const auto start = static_cast<size_t>(after - first);
#else
  size_t start = text.size();
  while (start > 0 && text[start - 1] != '\\' && text[start - 1] != '/') --start;
#endif
  return start == 0 && DriveLetterOf(text) != 0 ? 2 : start;
}

}  // namespace dos

// A DOS path taken apart lexically: drive, rooted or not, components with "." and ".." applied.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace dos {

struct DosPath {
  char drive = 0;  // the capital letter, or 0 when the path names none
  bool rooted = false;
  // Separators "\" and "/", repeats counted as one; blanks that end a component are padding
  // (".  " is "."); "." and a component of blanks only dropped (blanks alone at the start of
  // a relative path stay, a name nothing has); ".." removes the component before it, stays
  // at a root, and is kept at the front of a relative path without a drive (the host
  // resolves it from the current directory).
  std::vector<std::string_view> components;
  // False when the path ends in a separator, names only a drive or a root, or ends in a ".."
  // kept at the front: then the last component names a directory, or there is none.
  bool has_final_name = false;
};

// Fills `path` (its buffers are reused) from `text`; the views point into `text`.
void ParseDosPath(std::string_view text, DosPath& path);

// The drive letter `text` begins with, in capitals, or 0.
char DriveLetterOf(std::string_view text);
// Where the last component of `text` begins, as ParseDosPath takes it apart: after the last
// separator, or after a drive that no separator follows. The text before it names the same
// directories whatever ordinary name (no padding, no leading ".") follows.
size_t FinalComponentStart(std::string_view text);

}  // namespace dos

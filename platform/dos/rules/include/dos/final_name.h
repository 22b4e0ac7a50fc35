// The last component of a DOS path as a lookup needs it: its 8.3 form worked out once, and
// whether it is a wildcard or a device.
#pragma once

#include <optional>
#include <string_view>

#include "dos/dos_name.h"
#include "dos/dos_path.h"

namespace dos {

struct FinalName {
  std::string_view text;  // as written; empty when the path names no final entry
  // As DOS reads it (fields cut, "*" filled with "?"); nothing when it cannot be a DOS name.
  std::optional<NameForm> form;
  bool is_short_name = false;  // `text` is itself a valid 8.3 name, and `form` is its form
  bool wildcard = false;
  // A drive's path whose name holds a character DOS takes in no name: it is not found. A
  // host path (no drive) takes the host's names as they are.
  bool refused = false;
  // The character device the name stands for, whatever its extension.
  std::optional<std::string_view> device;

  // A name a host entry can stand for: not empty, not beginning with ".", no wildcard.
  bool Plain() const { return !text.empty() && text.front() != '.' && !wildcard && !refused; }
};

// `path`'s final name (none when it ends in a separator or names only a drive or root).
FinalName FinalNameOf(const DosPath& path);

}  // namespace dos

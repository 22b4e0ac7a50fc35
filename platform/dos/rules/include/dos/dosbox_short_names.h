// The names DOSBox 0.74's drive cache shows for the host names of one directory: the host name
// in capitals where it fits 8.3, else one it makes up (NEWARR~1, TOOLON~1.TXT).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/dos_name.h"

namespace dos {

// What DOSBox shows for one host name, and whether it made the name up.
struct DosboxShortName {
  ShortNameText name;
  bool made_up = false;
};

// Names one directory's host names as DOSBox does when it reads the directory: each is handed
// over in the order the host lists them, as a name depends on the names before it.
class DosboxShortNames {
 public:
  // The host's "." and ".." are in DOSBox's cache from the start.
  DosboxShortNames();

  // DOSBox's name for `host_name`: in capitals without its blanks and a dot that ends it, or
  // made up when that is longer than 8.3, held blanks, began with dots before a long extension,
  // or is shown already for an earlier name. A made-up name keeps the first letters, then
  // "~" and the next number after the last name made up for the same first letters, then the
  // first three letters after the last dot.
  DosboxShortName Next(std::string_view host_name);

 private:
  struct MadeUp {
    std::string name;
    uint32_t number = 0;
  };

  uint32_t NextNumber(std::string_view name) const;
  void KeepMadeUp(std::string name, std::string_view before_trim, uint32_t number);

  std::vector<MadeUp> made_up_;            // in byte order of their names, as DOSBox keeps them
  std::unordered_set<std::string> shown_;  // every name shown so far
};

// The form DOSBox matches a shown name by: the part before its last dot cut to 8, the part
// after it cut to 3.
NameForm FormOfShownName(std::string_view shown);

}  // namespace dos

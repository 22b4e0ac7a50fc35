#include "dos/host/host_drives.h"

#include <windows.h>

namespace dos {

std::map<char, std::string> HostDefaultDrives() {
  constexpr int kLetters = 26;
  std::map<char, std::string> drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < kLetters; ++i) {
    if ((present & (DWORD{1} << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    drives.emplace(letter, std::string{letter, ':', '/'});
  }
  return drives;
}

}  // namespace dos

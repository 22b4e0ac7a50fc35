#include <windows.h>

#include "dos/host_drives.h"

namespace dos {

DriveMap HostDefaultDrives() {
  constexpr int kLetters = 26;
  DriveMap drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < kLetters; ++i) {
    if ((present & (DWORD{1} << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    drives.emplace(letter, std::string{letter, ':', '/'});
  }
  return drives;
}

}  // namespace dos

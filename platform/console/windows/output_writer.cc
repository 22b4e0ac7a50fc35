#include "console/output_writer.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace console {

namespace {

// The errno a Linux write would have met, so that the failure is named alike on both hosts.
int ErrnoFromWindowsError(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

}  // namespace

// Straight to the descriptor's Windows handle: the C runtime's text mode never sees the bytes,
// so a CR LF stays CR LF.
int WriteAllBytes(int fd, std::string_view bytes) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  constexpr size_t kLargestWrite = std::numeric_limits<DWORD>::max();
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr)) {
      return ErrnoFromWindowsError(GetLastError());
    }
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(written);
  }
  return 0;
}

}  // namespace console

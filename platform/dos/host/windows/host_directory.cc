#include "dos/host/host_directory.h"

#include <windows.h>

#include "utf16.h"
#include "windows_error.h"
#include "windows_path.h"

namespace dos {

HostError ForEachHostName(const std::string& host_directory,
                          const std::function<void(std::string_view)>& each) {
  const std::optional<std::wstring> directory = WindowsPath(host_directory);
  if (!directory) return HostError::no_such_file_or_directory;
  std::wstring pattern = *directory;
  if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  // The long names only: the layer forms 8.3 names by its own rule, as on Linux, rather than
  // take the short names that Windows may or may not have made.
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty drive root lists nothing at all, yet it can be read.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? kHostOk : HostErrorFromWindowsError(error);
  }
  do {
    each(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return kHostOk;
}

}  // namespace dos

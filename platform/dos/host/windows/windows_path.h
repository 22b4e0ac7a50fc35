// A host path as the Windows wide-character calls take it, only when Windows would open that
// very name: it drops blanks and dots at the end of a name (so "BBS   " would open "BBS"),
// which DOS and Linux never do, and it takes a name such as CON, NUL, LPT1 or COM5 (with any
// extension) for its device wherever it stands, so that no file or directory of that name can
// be there: a device used as a directory (LPT1\FAREA.DAT) is then no path, as on DOS, and the
// device is never asked.
#pragma once

#include <optional>
#include <string>

namespace dos {

std::optional<std::wstring> WindowsPath(const std::string& host_path);

}  // namespace dos

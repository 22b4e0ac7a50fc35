// A host path as the Windows wide-character calls take it, only when Windows would open that
// very name: it drops blanks and dots at the end of a name (so "BBS   " would open "BBS"),
// which DOS and Linux never do.
#pragma once

#include <optional>
#include <string>

namespace dos {

std::optional<std::wstring> WindowsPath(const std::string& host_path);

}  // namespace dos

// How the host writes a path, where Linux and Windows differ.
#pragma once

#include <string_view>

namespace dos {

// Whether `path` starts from a root of the host: "/..." on both hosts; on Windows also a
// drive's root ("C:\DOSGAMES", "C:/DOSGAMES").
bool IsWholeHostPath(std::string_view path);
// What separates the paths of a list such as PATH: ":" on Linux, ";" on Windows, whose paths
// hold a ":" themselves.
char HostPathListSeparator();

}  // namespace dos

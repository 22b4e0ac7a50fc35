// Texts shown on standard output for a reader and for grep and awk alike: never a raw control
// byte, never a tab or line end inside a field, and every byte told apart from every other.
#pragma once

#include <string>
#include <string_view>

namespace app {

// FAREA.DAT's bytes as the DOS screen shows them: printable ASCII as it is, bytes from 80h on
// as their code page 437 glyphs (in UTF-8), and control bytes (01h-1Fh, 7Fh) escaped as \ooo.
// A backslash followed by three octal digits is written \134 too, so that every \ooo is one
// escaped byte and every other backslash is itself.
std::string ShownAreaText(std::string_view bytes);
// A host path: printable ASCII as it is, every other byte escaped as \ooo (the host's names
// need not be in code page 437), with the same rule for a backslash.
std::string ShownHostPath(std::string_view bytes);

}  // namespace app

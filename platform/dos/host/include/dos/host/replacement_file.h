// A file written whole or not at all: under a new temporary name beside the one it replaces,
// renamed over that name when it is complete. A link of that name is replaced itself, so
// neither its target nor any other name of the old file is ever written through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/host/host_file.h"

namespace dos {

struct ReplacementFile {
  HostDescriptor descriptor = -1;
  std::string temporary_path;
  std::string final_path;
};

// Checks that `final_path` can be replaced (a directory, a FIFO or device, or a read-only
// file cannot, as a create of it would fail) and creates the temporary file beside it; the
// temporary file is removed if a terminating signal ends the process before it is committed.
// On Linux the new file takes the old one's owner, group, permissions and extended attributes
// as far as the host lets this process give them, and temporary files that processes now gone
// left beside it are removed first.
DosResult<ReplacementFile> CreateReplacementFile(const std::string& final_path);
// Renames the temporary file over its final name; the descriptor is the caller's to close.
DosStatus CommitReplacementFile(const ReplacementFile& file);

// Removes the temporary file of one that must not take its name; the descriptor is closed.
void DiscardReplacementFile(const ReplacementFile& file);

// For a file that could not take its name: empties the file that has it in place, so that no
// earlier content stays there, never through a link and only when it is a regular file.
// kHostOk when it was emptied or there is none, else the host's error that left it as it was.
HostError EmptyReplacedFile(const ReplacementFile& file);

// Where the temporary names beside `final_path` start: ".NAME.PROCESS" in its directory,
// hidden from a plain listing and apart from another process's.
std::string TemporaryNamePrefix(const std::string& final_path, std::string_view separators,
                                uint64_t process);
// A whole temporary name: the prefix, then `random` as sixteen hexadecimal digits, so that
// nobody can foresee and plant it.
std::string TemporaryName(const std::string& final_path, std::string_view separators,
                          uint64_t process, uint64_t random);
// The process in `name` when it is exactly a name TemporaryName gives beside a file named
// `final_name`; nothing for any other name.
std::optional<uint64_t> TemporaryNameProcess(std::string_view name, std::string_view final_name);

// Removes every temporary file not yet committed. Async-signal-safe: for a signal handler.
void RemovePendingReplacementFiles();

}  // namespace dos

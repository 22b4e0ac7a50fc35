// The host's open files behind the DOS file services: the only calls of the file services
// that differ between Linux (descriptors) and Windows (handles). Files are created through
// dos/replacement_file.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "dos/dos_error.h"
#include "dos/open_mode.h"

namespace dos {

// A Linux file descriptor or a Windows file handle, whichever the host has.
using HostDescriptor = std::intptr_t;

// An existing regular file; a directory, FIFO, device or socket fails at once.
DosResult<HostDescriptor> OpenHostFile(const std::string& host_path, OpenMode mode);
// Reads up to `into.size()` bytes at `offset`, fewer only at the end of the file.
DosResult<size_t> ReadHostFileAt(HostDescriptor file, int64_t offset, std::span<uint8_t> into);
// Writes all of `bytes` at the file's position, or fails.
DosStatus WriteHostFile(HostDescriptor file, std::span<const uint8_t> bytes);
// Seeks to the end and returns the position there, the file's length.
DosResult<int64_t> SeekHostFileToEnd(HostDescriptor file);
// Cuts the file to no bytes and puts its position at the start.
DosStatus TruncateHostFile(HostDescriptor file);
// The descriptor is gone afterwards whatever the answer.
DosStatus CloseHostFile(HostDescriptor file);
// What a handle that is not open meets.
DosError HostBadHandleError();

}  // namespace dos

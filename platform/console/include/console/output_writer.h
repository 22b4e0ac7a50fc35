// Writing all of a byte block to a file descriptor, as the console's outputs need it.
#pragma once

#include <string_view>

namespace console {

// Retries interrupted and partial writes and waits while a non-blocking descriptor is full.
// Returns 0, or the errno of the write that failed (a closed pipe, a hung-up terminal, a full
// disk): the caller drops its bytes, since the run must not die because nobody reads it, and
// names the failure when the run ends. A closed pipe only reports EPIPE here when SIGPIPE is
// ignored (the process's signal handling does so).
int WriteAllBytes(int fd, std::string_view bytes);

}  // namespace console

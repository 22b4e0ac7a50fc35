// A failure of the host in the DOS layer's own terms: the portable error conditions of
// <system_error>. The host folders map errno (Linux) or a Win32 error (Windows) to it.
#pragma once

#include <system_error>

namespace dos {

using HostError = std::errc;

// No failure.
constexpr HostError kHostOk{};

}  // namespace dos

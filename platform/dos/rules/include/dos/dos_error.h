// A failed DOS service as a value: which failure it was, its DOS code and its message text.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include "dos/host_error.h"

namespace dos {

enum class DosFailure : uint8_t {
  kInvalidFunction,    // AX = 1
  kFileNotFound,       // AX = 2
  kPathNotFound,       // AX = 3 (also an invalid drive, a wildcard in a directory)
  kTooManyFiles,       // AX = 4
  kPermissionDenied,   // AX = 5
  kPathFileAccess,     // AX = 5, but a directory where a file was wanted, or no room to create
  kNoMoreFiles,        // AX = 18
  kDeviceUnavailable,  // AX = 20
  kDiskNotReady,       // AX = 21
  kDiskMedia,          // AX = 23
  kDeviceIo,           // AX = 31
  kDiskFull,           // AX = 39
};

struct DosError {
  DosFailure failure;

  // The code DOS puts in AX with the carry flag set.
  uint16_t Code() const;
  // The runtime's message text for this failure, as the untrapped-failure report shows it.
  std::string_view Message() const;

  friend bool operator==(DosError, DosError) = default;
};

// The DOS failure a program on DOS would have met where the host failed (no room left is a
// full disk, as a write meets it).
DosError DosErrorOf(HostError error);
// The same for creating a file, where no room left for a new entry is an access error and a
// missing directory is a missing path.
DosError CreateDosErrorOf(HostError error);

struct DosOk {};

// The value of a DOS service, or the failure that stopped it.
template <typename T>
class DosResult {
 public:
  DosResult(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  DosResult(DosError error) : state_(error) {}      // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  DosError error() const { return std::get<DosError>(state_); }

 private:
  std::variant<T, DosError> state_;
};

using DosStatus = DosResult<DosOk>;

}  // namespace dos

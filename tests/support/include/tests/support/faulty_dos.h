// A DosServices wrapper for tests: makes the k-th call of a kind fail with a chosen DosError
// and counts the calls of each kind, so a test can fail every call a run reaches in turn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "dos/dos_services.h"
#include "tests/support/dos_pass_through.h"

namespace testing_support {

enum class DosCallKind : uint8_t {
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kLength,
  kClose,
  kFindFirst,  // INT 21h with AH = 4Eh through CallDosService
  kLookAhead,  // a hint of the searches to come; a failed one is not passed on
  kEndLookAhead,
};
constexpr size_t kDosCallKinds = 9;

class FaultyDos : public DosPassThrough {
 public:
  using DosPassThrough::DosPassThrough;

  // The `k`-th call of `kind` (counted from 1 over the wrapper's life) fails with `error`.
  // A failed call does not reach the wrapped services, except close, which still closes.
  void FailCall(DosCallKind kind, int k, dos::DosError error);
  // The `k`-th call of `kind` throws instead of answering, as a service would when the host
  // runs out of memory or threads: an end that is none of the run's own.
  void ThrowAtCall(DosCallKind kind, int k);
  // Runs `action` once the `k`-th call of `kind` has been served: the world changing under a
  // run (a file cut short, a directory removed) between two of its calls.
  void AfterCall(DosCallKind kind, int k, std::function<void()> action);
  // How many calls of `kind` were made so far, failed ones included.
  int Calls(DosCallKind kind) const { return calls_[Index(kind)]; }

  // A failed find first stores the input registers with the carry flag set and AX = the code.
  void CallDosService(uint8_t interrupt, const dos::RegisterSet& in,
                      dos::RegisterSet& out) override;
  dos::DosResult<dos::FileHandle> Open(std::string_view name, dos::OpenMode mode) override;
  dos::DosResult<dos::FileHandle> Create(std::string_view name) override;
  dos::DosResult<size_t> ReadAt(dos::FileHandle file, int64_t offset,
                                std::span<uint8_t> into) override;
  dos::DosStatus Write(dos::FileHandle file, std::span<const uint8_t> bytes) override;
  dos::DosResult<int64_t> Length(dos::FileHandle file) override;
  dos::DosStatus Close(dos::FileHandle file) override;
  void LookAhead(std::span<const std::string_view> search_paths) override;
  void EndLookAhead() override;

 private:
  struct PlannedFailure {
    DosCallKind kind;
    int call;
    dos::DosError error;
    bool thrown = false;
  };

  struct PlannedAction {
    DosCallKind kind;
    int call;
    std::function<void()> action;
  };
  // Runs the actions planned for the call of `kind` just served, when it goes out of scope.
  class ActionsAfter {
   public:
    ActionsAfter(FaultyDos& dos, DosCallKind kind) : dos_(dos), kind_(kind) {}
    ActionsAfter(const ActionsAfter&) = delete;
    ActionsAfter& operator=(const ActionsAfter&) = delete;
    ~ActionsAfter();

   private:
    FaultyDos& dos_;
    DosCallKind kind_;
  };

  static size_t Index(DosCallKind kind) { return static_cast<size_t>(kind); }
  // Counts one call of `kind`; the error it must fail with, if one is planned for it. Throws
  // when the call is planned to throw.
  const dos::DosError* CountCall(DosCallKind kind);

  std::array<int, kDosCallKinds> calls_{};
  std::vector<PlannedFailure> failures_;
  std::vector<PlannedAction> actions_;
};

}  // namespace testing_support

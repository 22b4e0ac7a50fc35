// A DosServices wrapper for tests: makes the k-th call of a kind fail with a chosen DosError
// and counts the calls of each kind, so a test can fail every call a run reaches in turn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dos_services.h"

namespace testing_support {

enum class DosCallKind : uint8_t {
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kLength,
  kClose,
  kFindFirst,  // INT 21h with AH = 4Eh through CallDosService
};
constexpr size_t kDosCallKinds = 7;

class FaultyDos : public platform::DosServices {
 public:
  explicit FaultyDos(platform::DosServices& inner) : inner_(inner) {}

  // The `k`-th call of `kind` (counted from 1 over the wrapper's life) fails with `error`.
  // A failed call does not reach the wrapped services, except close, which still closes.
  void FailCall(DosCallKind kind, int k, platform::DosError error);
  // Runs `action` once the `k`-th call of `kind` has been served: the world changing under a
  // run (a file cut short, a directory removed) between two of its calls.
  void AfterCall(DosCallKind kind, int k, std::function<void()> action);
  // How many calls of `kind` were made so far, failed ones included.
  int Calls(DosCallKind kind) const { return calls_[Index(kind)]; }

  platform::DataSegment& Memory() override { return inner_.Memory(); }
  // A failed find first stores the input registers with the carry flag set and AX = the code.
  void CallDosService(uint8_t interrupt, const platform::RegisterSet& in,
                      platform::RegisterSet& out) override;
  platform::DosResult<platform::FileHandle> Open(std::string_view name,
                                                 platform::OpenMode mode) override;
  platform::DosResult<platform::FileHandle> Create(std::string_view name) override;
  platform::DosResult<size_t> ReadAt(platform::FileHandle file, int64_t offset,
                                     std::span<uint8_t> into) override;
  platform::DosStatus Write(platform::FileHandle file, std::span<const uint8_t> bytes) override;
  platform::DosResult<int64_t> Length(platform::FileHandle file) override;
  platform::DosStatus Close(platform::FileHandle file) override;

 private:
  struct PlannedFailure {
    DosCallKind kind;
    int call;
    platform::DosError error;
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
  // Counts one call of `kind`; the error it must fail with, if one is planned for it.
  const platform::DosError* CountCall(DosCallKind kind);

  platform::DosServices& inner_;
  std::array<int, kDosCallKinds> calls_{};
  std::vector<PlannedFailure> failures_;
  std::vector<PlannedAction> actions_;
};

}  // namespace testing_support

#include "tests/support/faulty_dos.h"

namespace testing_support {

using platform::DosError;
using platform::DosResult;
using platform::DosStatus;
using platform::FileHandle;
using platform::RegisterSet;

namespace {

bool IsFindFirst(uint8_t interrupt, const RegisterSet& in) {
  return interrupt == platform::kDosInterrupt &&
         platform::FunctionOf(in.ax) == platform::kFindFirstFunction;
}

}  // namespace

void FaultyDos::FailCall(DosCallKind kind, int k, DosError error) {
  failures_.push_back({kind, k, error});
}

const DosError* FaultyDos::CountCall(DosCallKind kind) {
  const int call = ++calls_[Index(kind)];
  for (const PlannedFailure& failure : failures_) {
    if (failure.kind == kind && failure.call == call) return &failure.error;
  }
  return nullptr;
}

void FaultyDos::CallDosService(uint8_t interrupt, const RegisterSet& in, RegisterSet& out) {
  if (IsFindFirst(interrupt, in)) {
    if (const DosError* error = CountCall(DosCallKind::kFindFirst)) {
      out = in;
      out.flags = static_cast<uint16_t>(in.flags | platform::kCarryFlag);
      out.ax = error->Code();
      return;
    }
  }
  inner_.CallDosService(interrupt, in, out);
}

DosResult<FileHandle> FaultyDos::Open(std::string_view name, platform::OpenMode mode) {
  if (const DosError* error = CountCall(DosCallKind::kOpen)) return *error;
  return inner_.Open(name, mode);
}

DosResult<FileHandle> FaultyDos::Create(std::string_view name) {
  if (const DosError* error = CountCall(DosCallKind::kCreate)) return *error;
  return inner_.Create(name);
}

DosResult<size_t> FaultyDos::ReadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) {
  if (const DosError* error = CountCall(DosCallKind::kRead)) return *error;
  return inner_.ReadAt(file, offset, into);
}

DosStatus FaultyDos::Write(FileHandle file, std::span<const uint8_t> bytes) {
  if (const DosError* error = CountCall(DosCallKind::kWrite)) return *error;
  return inner_.Write(file, bytes);
}

DosResult<int64_t> FaultyDos::Length(FileHandle file) {
  if (const DosError* error = CountCall(DosCallKind::kLength)) return *error;
  return inner_.Length(file);
}

DosStatus FaultyDos::Close(FileHandle file) {
  const DosError* error = CountCall(DosCallKind::kClose);
  // The handle is released either way, so that a failed close leaks nothing.
  const DosStatus closed = inner_.Close(file);
  if (error != nullptr) return *error;
  return closed;
}

}  // namespace testing_support

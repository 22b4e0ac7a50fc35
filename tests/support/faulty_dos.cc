#include "tests/support/faulty_dos.h"

#include <stdexcept>
#include <utility>

namespace testing_support {

using dos::DosError;
using dos::DosResult;
using dos::DosStatus;
using dos::FileHandle;
using dos::RegisterSet;

namespace {

bool IsFindFirst(uint8_t interrupt, const RegisterSet& in) {
  return interrupt == dos::kDosInterrupt && dos::FunctionOf(in.ax) == dos::kFindFirstFunction;
}

}  // namespace

void FaultyDos::FailCall(DosCallKind kind, int k, DosError error) {
  failures_.push_back({kind, k, error});
}

void FaultyDos::ThrowAtCall(DosCallKind kind, int k) {
  failures_.push_back({kind, k, dos::DosError{dos::DosFailure::kInvalidFunction}, true});
}

void FaultyDos::AfterCall(DosCallKind kind, int k, std::function<void()> action) {
  actions_.push_back({kind, k, std::move(action)});
}

FaultyDos::ActionsAfter::~ActionsAfter() {
  const int call = dos_.calls_[Index(kind_)];
  for (const PlannedAction& planned : dos_.actions_) {
    if (planned.kind == kind_ && planned.call == call) planned.action();
  }
}

const DosError* FaultyDos::CountCall(DosCallKind kind) {
  const int call = ++calls_[Index(kind)];
  for (const PlannedFailure& failure : failures_) {
    if (failure.kind != kind || failure.call != call) continue;
    if (failure.thrown) throw std::runtime_error("injected failure");
    return &failure.error;
  }
  return nullptr;
}

void FaultyDos::CallDosService(uint8_t interrupt, const RegisterSet& in, RegisterSet& out) {
  if (!IsFindFirst(interrupt, in)) return DosPassThrough::CallDosService(interrupt, in, out);
  const ActionsAfter after(*this, DosCallKind::kFindFirst);
  if (const DosError* error = CountCall(DosCallKind::kFindFirst)) {
    out = in;
    out.flags = static_cast<uint16_t>(in.flags | dos::kCarryFlag);
    out.ax = error->Code();
    return;
  }
  DosPassThrough::CallDosService(interrupt, in, out);
}

DosResult<FileHandle> FaultyDos::Open(std::string_view name, dos::OpenMode mode) {
  const ActionsAfter after(*this, DosCallKind::kOpen);
  if (const DosError* error = CountCall(DosCallKind::kOpen)) return *error;
  return DosPassThrough::Open(name, mode);
}

DosResult<FileHandle> FaultyDos::Create(std::string_view name) {
  const ActionsAfter after(*this, DosCallKind::kCreate);
  if (const DosError* error = CountCall(DosCallKind::kCreate)) return *error;
  return DosPassThrough::Create(name);
}

DosResult<size_t> FaultyDos::ReadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) {
  const ActionsAfter after(*this, DosCallKind::kRead);
  if (const DosError* error = CountCall(DosCallKind::kRead)) return *error;
  return DosPassThrough::ReadAt(file, offset, into);
}

DosStatus FaultyDos::Write(FileHandle file, std::span<const uint8_t> bytes) {
  const ActionsAfter after(*this, DosCallKind::kWrite);
  if (const DosError* error = CountCall(DosCallKind::kWrite)) return *error;
  return DosPassThrough::Write(file, bytes);
}

DosResult<int64_t> FaultyDos::Length(FileHandle file) {
  const ActionsAfter after(*this, DosCallKind::kLength);
  if (const DosError* error = CountCall(DosCallKind::kLength)) return *error;
  return DosPassThrough::Length(file);
}

DosStatus FaultyDos::Close(FileHandle file) {
  const ActionsAfter after(*this, DosCallKind::kClose);
  const DosError* error = CountCall(DosCallKind::kClose);
  // The handle is released either way, so that a failed close leaks nothing.
  const DosStatus closed = DosPassThrough::Close(file);
  if (error != nullptr) return *error;
  return closed;
}

void FaultyDos::LookAhead(std::span<const std::string_view> search_paths) {
  const ActionsAfter after(*this, DosCallKind::kLookAhead);
  if (CountCall(DosCallKind::kLookAhead) != nullptr) return;
  DosPassThrough::LookAhead(search_paths);
}

void FaultyDos::EndLookAhead() {
  const ActionsAfter after(*this, DosCallKind::kEndLookAhead);
  // Ending cannot fail: a failed one still ends, as a failed close still closes.
  CountCall(DosCallKind::kEndLookAhead);
  DosPassThrough::EndLookAhead();
}

}  // namespace testing_support

// A DOS wrapper for tests that keeps the register blocks of every service call with the
// zero-terminated text DS:DX named, and the mode of every open.
#pragma once

#include <string>
#include <vector>

#include "tests/support/faulty_dos.h"

namespace testing_support {

struct RecordedCall {
  uint8_t interrupt;
  dos::RegisterSet in;
  dos::RegisterSet out;
  std::string text_at_ds_dx;
};

class RegisterRecorder : public FaultyDos {
 public:
  using FaultyDos::FaultyDos;

  void CallDosService(uint8_t interrupt, const dos::RegisterSet& in,
                      dos::RegisterSet& out) override {
    std::string text;
    for (uint8_t byte : Memory().From(in.dx)) {
      if (byte == 0) break;
      text += static_cast<char>(byte);
    }
    // `in` and `out` may be one block, which the call overwrites.
    const dos::RegisterSet given = in;
    FaultyDos::CallDosService(interrupt, in, out);
    calls.push_back({interrupt, given, out, text});
  }

  dos::DosResult<dos::FileHandle> Open(std::string_view name, dos::OpenMode mode) override {
    open_modes.push_back(mode);
    return FaultyDos::Open(name, mode);
  }

  std::vector<RecordedCall> calls;
  std::vector<dos::OpenMode> open_modes;
};

}  // namespace testing_support

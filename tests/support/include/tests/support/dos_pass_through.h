// DOS services that pass every call on to other ones: the base of the tests' wrappers, each
// of which overrides only the calls it watches or fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dos/dos_services.h"

namespace testing_support {

class DosPassThrough : public dos::DosServices {
 public:
  explicit DosPassThrough(dos::DosServices& inner) : inner_(inner) {}

  dos::DataSegment& Memory() override { return inner_.Memory(); }
  void CallDosService(uint8_t interrupt, const dos::RegisterSet& in,
                      dos::RegisterSet& out) override {
    inner_.CallDosService(interrupt, in, out);
  }
  dos::DosResult<dos::FileHandle> Open(std::string_view name, dos::OpenMode mode) override {
    return inner_.Open(name, mode);
  }
  dos::DosResult<dos::FileHandle> Create(std::string_view name) override {
    return inner_.Create(name);
  }
  dos::DosResult<size_t> ReadAt(dos::FileHandle file, int64_t offset,
                                std::span<uint8_t> into) override {
    return inner_.ReadAt(file, offset, into);
  }
  void ReadAheadAt(dos::FileHandle file, int64_t offset, std::span<uint8_t> into) override {
    inner_.ReadAheadAt(file, offset, into);
  }
  dos::DosStatus Write(dos::FileHandle file, std::span<const uint8_t> bytes) override {
    return inner_.Write(file, bytes);
  }
  dos::DosResult<int64_t> Length(dos::FileHandle file) override { return inner_.Length(file); }
  dos::DosStatus Truncate(dos::FileHandle file) override { return inner_.Truncate(file); }
  dos::DosStatus Close(dos::FileHandle file) override { return inner_.Close(file); }
  void LookAhead(std::span<const std::string_view> search_paths) override {
    inner_.LookAhead(search_paths);
  }
  void EndLookAhead() override { inner_.EndLookAhead(); }

 private:
  dos::DosServices& inner_;
};

}  // namespace testing_support

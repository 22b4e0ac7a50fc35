// The DOS services the tool calls: the register-block interrupt call and the file services.
// One interface, so that tests can wrap the Linux implementation and fail any call.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/open_mode.h"

namespace dos {

// The register block of one service call, in this order.
struct RegisterSet {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t bp = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t flags = 0;
  uint16_t ds = 0;
  uint16_t es = 0;

  friend bool operator==(const RegisterSet&, const RegisterSet&) = default;
};

constexpr uint16_t kCarryFlag = 0x0001;
// A DS or ES word of this value leaves that segment register as it is.
constexpr uint16_t kKeepSegment = 0xFFFF;
constexpr uint8_t kDosInterrupt = 0x21;
// The INT 21h functions (AH) that the services answer.
constexpr uint8_t kSetTransferAreaFunction = 0x1A;
constexpr uint8_t kFindFirstFunction = 0x4E;
// AX for a function: AH = the function, AL = 0; and the function AX asks for.
constexpr uint16_t ServiceWord(uint8_t function) {
  return static_cast<uint16_t>(function << 8);
}
constexpr uint8_t FunctionOf(uint16_t ax) {
  return static_cast<uint8_t>(ax >> 8);
}

// The program's data segment: the 64 KiB that DS:DX can name. Buffers that DOS reads or
// writes live here; each owner reserves its own once and keeps the offset.
class DataSegment {
 public:
  static constexpr size_t kSize = 65536;
  // The segment value the program's DS holds.
  static constexpr uint16_t kSegment = 0x1000;

  DataSegment();

  // Sets aside `size` bytes (zero at start) and returns their offset.
  uint16_t Reserve(uint16_t size);
  // Asked several times a lookup, so kept where callers inline them.
  std::span<uint8_t> Bytes(uint16_t offset, uint16_t size) {
    assert(size_t{offset} + size <= kSize);
    return std::span<uint8_t>(bytes_.get(), kSize).subspan(offset, size);
  }
  std::span<const uint8_t> Bytes(uint16_t offset, uint16_t size) const {
    assert(size_t{offset} + size <= kSize);
    return std::span<const uint8_t>(bytes_.get(), kSize).subspan(offset, size);
  }
  // All bytes from `offset` to the end of the segment.
  std::span<const uint8_t> From(uint16_t offset) const {
    return std::span<const uint8_t>(bytes_.get(), kSize).subspan(offset);
  }

 private:
  struct FreeBytes {
    void operator()(uint8_t* bytes) const;
  };
  // From the heap, zeroed as it is given, so that a run's end unmaps nothing: an unmapping
  // flushes the address translations of every processor the run's threads were on. The heap
  // mostly has room for it already, and then the C library clears all sixteen pages: 15 page
  // faults of some 3 us each in this virtual machine, still less than that flush.
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
  size_t reserved_ = 16;  // offset 0 stays unused, as a null pointer would
};

using FileHandle = int32_t;

class DosServices {
 public:
  virtual ~DosServices() = default;

  virtual DataSegment& Memory() = 0;

  // Issues software interrupt `interrupt` with the registers of `in`; stores all ten
  // registers as they stand afterwards into `out`.
  virtual void CallDosService(uint8_t interrupt, const RegisterSet& in, RegisterSet& out) = 0;

  // Opens an existing regular file; never creates one and never blocks.
  virtual DosResult<FileHandle> Open(std::string_view name, OpenMode mode) = 0;
  // Creates a new file that takes the place of `name` (in the case the name already has) when
  // it is closed: until then the old file stays as it was, and a link of that name is
  // replaced rather than written through. What could not take the name fails here.
  virtual DosResult<FileHandle> Create(std::string_view name) = 0;
  // Reads up to `into.size()` bytes at `offset`; returns how many were read.
  virtual DosResult<size_t> ReadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) = 0;
  // The ReadAt that comes next for this file, or after the next: its bytes may be read ahead
  // into `into`, which the caller leaves alone until a ReadAt or Close of the file returns. What
  // that ReadAt gives is what the file held at some moment between the two calls. A hint asks
  // for nothing; services may ignore it.
  virtual void ReadAheadAt(FileHandle /*file*/, int64_t /*offset*/, std::span<uint8_t> /*into*/) {}
  // Writes all of `bytes` at the file's position, or fails.
  virtual DosStatus Write(FileHandle file, std::span<const uint8_t> bytes) = 0;
  // The file's current length in bytes, found as DOS finds it, by seeking to the end: the
  // file's position is left there, so a later write appends.
  virtual DosResult<int64_t> Length(FileHandle file) = 0;
  // Cuts the file to no bytes, with its position at the start (DOS: a write of no bytes at
  // offset 0).
  virtual DosStatus Truncate(FileHandle file) = 0;
  // Closes the file; a created file then takes its name.
  virtual DosStatus Close(FileHandle file) = 0;

  // The search paths that find first will be asked for next, in this order: their answers may
  // be looked up ahead, but each search still answers as if made when it is asked (on a board
  // that does not change meanwhile). A hint asks for nothing; services may ignore it.
  virtual void LookAhead(std::span<const std::string_view> /*search_paths*/) {}
  // No search is hinted any more: whatever was looking ahead is ended when this returns.
  virtual void EndLookAhead() {}
};

// An open file that is closed when it goes out of scope, on every way out of a run.
class DosFile {
 public:
  DosFile() = default;
  DosFile(DosServices& dos, FileHandle handle) : dos_(&dos), handle_(handle) {}
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  FileHandle handle() const { return handle_; }
  bool IsOpen() const { return dos_ != nullptr; }
  // Closes now and reports how that went; closing a closed file does nothing.
  DosStatus Close();

 private:
  DosServices* dos_ = nullptr;
  FileHandle handle_ = -1;
};

}  // namespace dos

// One 1280-byte record of FAREA.DAT and where its three text fields lie.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace farea {

constexpr size_t kRecordSize = 1280;
constexpr size_t kAreaNameOffset = 6;
constexpr size_t kAreaNameWidth = 41;
constexpr size_t kListFilePathOffset = 209;
constexpr size_t kIndexFilePathOffset = 375;
constexpr size_t kFilePathWidth = 81;

// Default-initialised, its bytes are left as they are, so that storage a read fills is not
// cleared first; FileAreaRecord{} is a record of zero bytes. Records read in a run start on a
// cache line: some processors copy a read several times slower into storage that begins 16
// bytes past a 32-byte boundary, where a large allocation's storage begins.
struct alignas(64) FileAreaRecord {
  std::array<char, kRecordSize> bytes;

  // Each field at its full width, zero bytes and what follows them included.
  std::string_view AreaName() const { return Field(kAreaNameOffset, kAreaNameWidth); }
  std::string_view ListFilePath() const { return Field(kListFilePathOffset, kFilePathWidth); }
  std::string_view IndexFilePath() const { return Field(kIndexFilePathOffset, kFilePathWidth); }

  // Has the processor fetch the lines where the fields and their usual texts lie, for a record
  // looked at soon: read in by another thread, each line would cost a wait of its own.
  void BringNear() const {
    constexpr size_t kLine = 64;
    for (const size_t at : {kAreaNameOffset, kListFilePathOffset, kListFilePathOffset + kLine,
                            kIndexFilePathOffset, kIndexFilePathOffset + kLine}) {
      __builtin_prefetch(bytes.data() + at);
    }
  }

 private:
  std::string_view Field(size_t offset, size_t width) const {
    return std::string_view(bytes.data() + offset, width);
  }
};

}  // namespace farea

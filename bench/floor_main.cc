// bench_floor: the lower bound for a re-index run. Reads FAREA.DAT records whose paths are host
// paths already resolved, stats each area's list and index file, and writes the batch lines of
// the areas whose list is newer, with no DOS name rules and no screen.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/batch_lines.h"
#include "bench/floor_decision.h"
#include "console/output_writer.h"
#include "tools/farea_record_builder.h"

namespace {

constexpr size_t kRecordsPerRead = 64;

// The field's text up to its first zero byte, zero-terminated for the system calls.
std::string_view CopyField(const char* record, size_t offset, char (&into)[tools::kPathWidth + 1]) {
  const char* field = record + offset;
  const void* nul = std::memchr(field, '\0', tools::kPathWidth);
  const size_t length = nul == nullptr ? tools::kPathWidth
                                       : static_cast<size_t>(static_cast<const char*>(nul) - field);
  std::memcpy(into, field, length);
  into[length] = '\0';
  return {into, length};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bench_floor HOST-AREA-FILE BATCH-FILE\n", stderr);
    return 2;
  }
  const int areas = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (areas < 0) {
    std::fprintf(stderr, "bench_floor: cannot open %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::vector<char> records(kRecordsPerRead * tools::kAreaRecordSize);
  std::string batch;
  char list_path[tools::kPathWidth + 1];
  char index_path[tools::kPathWidth + 1];
  int32_t number = 0;
  size_t filled = 0;
  for (;;) {
    const ssize_t got = read(areas, records.data() + filled, records.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "bench_floor: cannot read %s: %s\n", argv[1], std::strerror(errno));
      return 1;
    }
    filled += static_cast<size_t>(got);
    const size_t whole = filled / tools::kAreaRecordSize;
    for (size_t r = 0; r < whole; ++r) {
      const char* record = records.data() + r * tools::kAreaRecordSize;
      ++number;
      // A one-character index path marks an area that is not to be looked at.
      if (CopyField(record, tools::kIndexPathOffset, index_path).size() == 1) continue;
      CopyField(record, tools::kListPathOffset, list_path);
      if (bench::ListIsNewer(bench::KeysOfFile(list_path), bench::KeysOfFile(index_path))) {
        bench::AppendIndexBuilderLine(batch, number);
      }
    }
    const size_t used = whole * tools::kAreaRecordSize;
    std::memmove(records.data(), records.data() + used, filled - used);
    filled -= used;
    if (got == 0) break;
  }
  close(areas);
  if (batch.empty()) bench::AppendUpToDateLine(batch);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int error = out < 0 ? errno : console::WriteAllBytes(out, batch);
  if (error != 0 || close(out) != 0) {
    std::fprintf(stderr, "bench_floor: cannot write %s: %s\n", argv[2],
                 std::strerror(error != 0 ? error : errno));
    return 1;
  }
  return 0;
}

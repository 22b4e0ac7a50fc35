#include "bench/parallel_floor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/batch_lines.h"
#include "bench/floor_decision.h"
#include "bench/floor_directories.h"
#include "bench/local_keys_cache.h"
#include "tools/farea_record_builder.h"

namespace bench {
namespace {

// Each thread takes records a chunk at a time; about this many chunks a thread, so that
// threads that run late still find work.
constexpr size_t kChunksPerThread = 16;
constexpr size_t kFewestPerChunk = 32;
constexpr size_t kMostPerChunk = 4096;

// The field's text up to its first zero byte.
std::string_view Field(const char* record, size_t offset) {
  const char* field = record + offset;
  const void* nul = std::memchr(field, '\0', tools::kPathWidth);
  return {field, nul == nullptr ? tools::kPathWidth
                                : static_cast<size_t>(static_cast<const char*>(nul) - field)};
}

class Worker {
 public:
  Worker(FloorDirectories& directories, LocalKeysCache& keys, bool capitals)
      : directories_(directories), keys_(keys), capitals_(capitals) {}

  StampKeys KeysOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view directory_path = slash == std::string_view::npos ? ""
                                            : slash == 0                    ? "/"
                                                                            : path.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const FloorDirectories::Directory& directory = DirectoryOf(directory_path);
    if (directory.fd < 0) return {};
    const char* host_name = name_;
    if (capitals_) {
      host_name = directory.listing.Find(name);
      if (host_name == nullptr) return {};
    } else {
      std::memcpy(name_, name.data(), name.size());
      name_[name.size()] = '\0';
    }
    struct stat status {};
    if (fstatat(directory.fd, host_name, &status, 0) != 0) return {};
    return keys_.KeysOf(status.st_mtime);
  }

 private:
  // Each thread remembers the directories it has met, by the path's bytes in the mapping.
  const FloorDirectories::Directory& DirectoryOf(std::string_view path) {
    const auto known = known_.find(path);
    if (known != known_.end()) return *known->second;
    const FloorDirectories::Directory& directory = directories_.Get(path);
    known_.emplace(path, &directory);
    return directory;
  }

  FloorDirectories& directories_;
  LocalKeysCache& keys_;
  const bool capitals_;
  std::unordered_map<std::string_view, const FloorDirectories::Directory*> known_;
  char name_[tools::kPathWidth + 1];
};

}  // namespace

std::string ParallelFloorBatch(std::string_view records, const ParallelFloorOptions& options) {
  const size_t count = records.size() / tools::kAreaRecordSize;
  const size_t asked = static_cast<size_t>(std::max(options.threads, 1));
  const size_t per_chunk =
      std::clamp(count / (asked * kChunksPerThread), kFewestPerChunk, kMostPerChunk);
  const size_t chunks = (count + per_chunk - 1) / per_chunk;
  // A small board gets no thread that would find no chunk.
  const size_t threads = std::clamp<size_t>(chunks, 1, asked);
  std::vector<std::string> rows(chunks);
  std::atomic<size_t> next_chunk{0};
  FloorDirectories directories(options.capitals);
  LocalKeysCache keys;
  const auto work = [&] {
    Worker worker(directories, keys, options.capitals);
    for (size_t chunk = next_chunk++; chunk < chunks; chunk = next_chunk++) {
      const size_t end = std::min(count, (chunk + 1) * per_chunk);
      for (size_t r = chunk * per_chunk; r < end; ++r) {
        const char* record = records.data() + r * tools::kAreaRecordSize;
        // A one-character index path marks an area that is not to be looked at.
        const std::string_view index_path = Field(record, tools::kIndexPathOffset);
        if (index_path.size() == 1) continue;
        const StampKeys list = worker.KeysOf(Field(record, tools::kListPathOffset));
        if (ListIsNewer(list, worker.KeysOf(index_path))) {
          AppendIndexBuilderLine(rows[chunk], static_cast<int32_t>(r + 1));
        }
      }
    }
  };
  {
    // This thread works as one of them.
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
  }
  std::string batch;
  for (const std::string& part : rows) batch += part;
  if (batch.empty()) AppendUpToDateLine(batch);
  return batch;
}

}  // namespace bench

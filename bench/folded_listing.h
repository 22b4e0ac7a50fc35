// One directory's names, read once with getdents64, found by their spelling in capitals.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace bench {

class FoldedListing {
 public:
  // Reads every name of the open directory `fd` (positioned at its start). Returns false, with
  // errno set, when the directory cannot be read; the names read so far are kept.
  bool Read(int fd);

  // The host's spelling of the name that matches `name` without case, zero-terminated, or null.
  // Of several such names, the smallest in byte order, as DOS takes capitals first.
  const char* Find(std::string_view name) const;

 private:
  size_t SlotOf(std::string_view name) const;

  std::vector<std::unique_ptr<char[]>> blocks_;  // the raw getdents64 answers the names lie in
  std::vector<const char*> names_;
  std::vector<uint32_t> slots_;  // open addressing: 0 free, else 1 + index into names_
};

}  // namespace bench

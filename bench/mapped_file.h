// A whole file mapped read-only into memory, unmapped when it goes.
#pragma once

#include <cstddef>
#include <string_view>

namespace bench {

class MappedFile {
 public:
  // Maps the file at `path`; throws std::runtime_error when it cannot be opened or mapped.
  explicit MappedFile(const char* path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace bench

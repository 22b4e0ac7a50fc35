// The console's plain stream (standard output redirected): its bytes, buffered, written to a
// file descriptor in large blocks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/plain_stream.h"

namespace console {

class StreamOutput : public StreamSink {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit StreamOutput(int fd);
  void Write(std::string_view bytes) override;
  void Flush() override;

 private:
  void WriteThrough(std::string_view bytes);

  int fd_;
  std::string buffer_;
  // Set once the descriptor refuses bytes; later bytes are dropped without a system call.
  bool gone_ = false;
};

}  // namespace console

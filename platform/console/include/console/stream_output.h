// The console's plain stream (standard output redirected): its bytes, buffered, written to a
// file descriptor in large blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/plain_stream.h"

namespace console {

class StreamOutput final : public StreamSink {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit StreamOutput(int fd);
  void Write(std::string_view bytes) override;
  void Flush() override;
  int Error() const override { return error_; }

 private:
  void WriteThrough(std::string_view bytes);
  // How many bytes wait in the buffer.
  std::size_t Held() const;

  int fd_;
  // kBufferSize bytes, lent to Append from the first one that does not wait to be written.
  std::unique_ptr<char[]> buffer_;
  // The errno of the write the descriptor refused; later bytes are dropped without a system
  // call.
  int error_ = 0;
};

}  // namespace console

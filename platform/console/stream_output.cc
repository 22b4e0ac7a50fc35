#include "console/stream_output.h"

#include "console/output_writer.h"

namespace console {

StreamOutput::StreamOutput(int fd) : fd_(fd) {
  buffer_.reserve(kBufferSize);
}

void StreamOutput::Update(const ScreenModel&, std::string_view stream_bytes) {
  if (buffer_.size() + stream_bytes.size() > kBufferSize) {
    Write(buffer_);
    buffer_.clear();
  }
  if (stream_bytes.size() >= kBufferSize) {
    Write(stream_bytes);
  } else {
    buffer_.append(stream_bytes);
  }
}

void StreamOutput::Flush(const ScreenModel&) {
  Write(buffer_);
  buffer_.clear();
}

void StreamOutput::Write(std::string_view bytes) {
  if (gone_ || bytes.empty()) return;
  gone_ = !WriteAllBytes(fd_, bytes);
}

}  // namespace console

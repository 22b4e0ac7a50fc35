#include "console/stream_output.h"

#include "console/output_writer.h"
#include "console/terminal_restore.h"

namespace console {

StreamOutput::StreamOutput(int fd) : fd_(fd) {
  buffer_.reserve(kBufferSize);
}

void StreamOutput::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) {
    WriteThrough(buffer_);
    buffer_.clear();
  }
  if (bytes.size() >= kBufferSize) {
    WriteThrough(bytes);
  } else {
    buffer_.append(bytes);
  }
}

void StreamOutput::Flush() {
  WriteThrough(buffer_);
  buffer_.clear();
}

void StreamOutput::WriteThrough(std::string_view bytes) {
  if (error_ != 0 || bytes.empty()) return;
  error_ = WriteAllBytes(fd_, bytes);
  // Should a signal end the process now, a terminal's cursor goes to the start of a new line.
  SetLeaveBytes(bytes.back() == '\n' ? "" : "\r\n");
}

}  // namespace console

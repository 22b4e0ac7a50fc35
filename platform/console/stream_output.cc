#include "console/stream_output.h"

#include <algorithm>

#include "console/output_writer.h"
#include "console/terminal_restore.h"

namespace console {

StreamOutput::StreamOutput(int fd)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  LendRoom(buffer_.get(), buffer_.get() + kBufferSize);
}

// Append has already copied whatever fits; what comes here does not fit, or was written
// directly.
void StreamOutput::Write(std::string_view bytes) {
  if (Held() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    WriteThrough(bytes);
  } else {
    char* const end = std::copy(bytes.begin(), bytes.end(), RoomStart());
    LendRoom(end, buffer_.get() + kBufferSize);
  }
}

void StreamOutput::Flush() {
  WriteThrough(std::string_view(buffer_.get(), Held()));
  LendRoom(buffer_.get(), buffer_.get() + kBufferSize);
}

std::size_t StreamOutput::Held() const {
  return static_cast<std::size_t>(RoomStart() - buffer_.get());
}

void StreamOutput::WriteThrough(std::string_view bytes) {
  if (error_ != 0 || bytes.empty()) return;
  error_ = WriteAllBytes(fd_, bytes);
  // Should a signal end the process now, a terminal's cursor goes to the start of a new line.
  SetLeaveBytes(bytes.back() == '\n' ? "" : "\r\n");
}

}  // namespace console

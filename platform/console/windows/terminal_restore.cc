#include "console/terminal_restore.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <mutex>

namespace console {

namespace {

// A console event's handler runs on a thread of its own.
std::mutex leave_lock;
std::array<char, kMaxLeaveBytes> leave{};
size_t leave_length = 0;

}  // namespace

void SetLeaveBytes(std::string_view bytes) {
  if (bytes.size() > kMaxLeaveBytes) return;
  const std::lock_guard<std::mutex> held(leave_lock);
  std::memcpy(leave.data(), bytes.data(), bytes.size());
  leave_length = bytes.size();
}

void RestoreTerminal() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return;
  const std::lock_guard<std::mutex> held(leave_lock);
  DWORD written = 0;
  if (leave_length > 0)
    WriteFile(output, leave.data(), static_cast<DWORD>(leave_length), &written, nullptr);
}

}  // namespace console

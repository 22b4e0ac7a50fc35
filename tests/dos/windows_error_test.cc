#include "platform/dos/host/windows/windows_error.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace dos {
namespace {

// Every Windows error the file services meet gives the DOS code and message a program on DOS
// would have shown, for an open (or a read or write) and for a create.
TEST(WindowsErrorTest, WindowsErrorsBecomeTheDosFailuresAndMessages) {
  struct Case {
    DWORD error;
    const char* message;
    const char* create_message;
    uint16_t code;
  } const cases[] = {
      {ERROR_FILE_NOT_FOUND, "File not found", "Path not found", 2},
      {ERROR_PATH_NOT_FOUND, "Path not found", "Path not found", 3},
      {ERROR_INVALID_NAME, "Path not found", "Path not found", 3},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many files", "Too many files", 4},
      {ERROR_ACCESS_DENIED, "Permission denied", "Permission denied", 5},
      {ERROR_WRITE_PROTECT, "Permission denied", "Permission denied", 5},
      {ERROR_SHARING_VIOLATION, "Permission denied", "Permission denied", 5},
      {ERROR_BAD_UNIT, "Device unavailable", "Device unavailable", 20},
      {ERROR_NOT_READY, "Disk not ready", "Disk not ready", 21},
      {ERROR_CRC, "Disk-media error", "Disk-media error", 23},
      {ERROR_NOT_DOS_DISK, "Disk-media error", "Disk-media error", 23},
      {ERROR_GEN_FAILURE, "Device I/O error", "Device I/O error", 31},
      {ERROR_DISK_FULL, "Disk full", "Path/File access error", 39},
      {ERROR_HANDLE_DISK_FULL, "Disk full", "Path/File access error", 39},
      {ERROR_INVALID_HANDLE, "Device I/O error", "Device I/O error", 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ErrorFromWindowsError(c.error).Message(), c.message);
    EXPECT_EQ(ErrorFromWindowsError(c.error).Code(), c.code);
    EXPECT_EQ(CreateErrorFromWindowsError(c.error).Message(), c.create_message);
  }
}

}  // namespace
}  // namespace dos

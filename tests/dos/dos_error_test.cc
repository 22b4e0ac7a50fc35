#include "dos/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using dos::CreateDosErrorOf;
using dos::DosErrorOf;

TEST(DosErrorTest, HostErrorsMapToTheMessagesAProgramOnDosWouldShow) {
  struct Case {
    int error_number;
    const char* message;         // on open, read and write
    const char* create_message;  // on create
    uint16_t code;
  } const cases[] = {
      {EACCES, "Permission denied", "Permission denied", 5},
      {EPERM, "Permission denied", "Permission denied", 5},
      {EROFS, "Permission denied", "Permission denied", 5},
      {EISDIR, "Path/File access error", "Path/File access error", 5},
      {ENOSPC, "Disk full", "Path/File access error", 39},
      {ENOENT, "File not found", "Path not found", 2},
      {ENOTDIR, "Path not found", "Path not found", 3},
      {EMFILE, "Too many files", "Too many files", 4},
      {ENFILE, "Too many files", "Too many files", 4},
      {ENXIO, "Device unavailable", "Device unavailable", 20},
      {ENODEV, "Device unavailable", "Device unavailable", 20},
      {EIO, "Device I/O error", "Device I/O error", 31},
      {ELOOP, "Device I/O error", "Device I/O error", 31},
      {EBADF, "Device I/O error", "Device I/O error", 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error_number);
    EXPECT_EQ(DosErrorOf(static_cast<std::errc>(c.error_number)).Message(), c.message);
    EXPECT_EQ(DosErrorOf(static_cast<std::errc>(c.error_number)).Code(), c.code);
    EXPECT_EQ(CreateDosErrorOf(static_cast<std::errc>(c.error_number)).Message(), c.create_message);
  }
}

}  // namespace

// The file services over real files: name resolution, reads, writes and every failure text.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "dos/host_dos.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DosFile;
using dos::DosResult;
using dos::FileHandle;
using dos::OpenMode;
using testing_support::TempDir;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

#ifndef _WIN32
// Runs the body with the effective user "nobody" when the test runs as root, so that file
// permissions count.
template <typename Body>
void AsUnprivilegedUser(Body body) {
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(seteuid(kNobody), 0);
  }
  body();
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }
}
#endif

class FileServicesTest : public ::testing::Test {
 protected:
  FileServicesTest() : dos_(dos::DriveMap{{'C', root_.path().string()}}, root_.path().string()) {}

  std::string ErrorText(const DosResult<FileHandle>& result) {
    if (result.ok()) {
      dos_.Close(result.value());
      return "(opened)";
    }
    return std::string(result.error().Message());
  }

  TempDir root_;
  dos::HostDos dos_;
};

TEST_F(FileServicesTest, OpenFindsANameInAnyCaseAndReadsAtOffsets) {
  root_.Write("bbs/farea.dat", "0123456789");
  for (const char* name :
       {"C:\\BBS\\FAREA.DAT", "bbs/farea.dat", "BBS\\Farea.Dat", "C:\\BBS\\FAREA.DATX"}) {
    SCOPED_TRACE(name);
    const DosResult<FileHandle> opened = dos_.Open(name, OpenMode::kRead);
    ASSERT_TRUE(opened.ok()) << opened.error().Message();
    DosFile file(dos_, opened.value());
    std::array<uint8_t, 4> buffer{};
    const DosResult<size_t> got = dos_.ReadAt(file.handle(), 3, buffer);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value(), 4u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "3456");
    EXPECT_EQ(dos_.ReadAt(file.handle(), 8, buffer).value(), 2u);  // short at the end
    EXPECT_EQ(dos_.ReadAt(file.handle(), 20, buffer).value(), 0u);
    EXPECT_EQ(dos_.Length(file.handle()).value(), 10);
    EXPECT_TRUE(file.Close().ok());
  }
}

TEST_F(FileServicesTest, CreateReplacesAnExistingNameInAnyCaseOrMakesItAsGiven) {
  root_.Write("KORMAKX.BAT", "old contents, longer than the new");
  const DosResult<FileHandle> created = dos_.Create("kormakx.bat");
  ASSERT_TRUE(created.ok());
  ASSERT_TRUE(dos_.Write(created.value(), Bytes("DUNVREL /F:1\r\n")).ok());
  ASSERT_TRUE(dos_.Write(created.value(), Bytes("DUNVREL /F:2\r\n")).ok());
  ASSERT_TRUE(dos_.Close(created.value()).ok());
  EXPECT_EQ(root_.Read("KORMAKX.BAT"), "DUNVREL /F:1\r\nDUNVREL /F:2\r\n");
#ifndef _WIN32  // Windows finds a name in any case
  EXPECT_FALSE(root_.Exists("kormakx.bat"));
#endif

  const DosResult<FileHandle> fresh = dos_.Create("C:\\New.Bat");
  ASSERT_TRUE(fresh.ok());
  ASSERT_TRUE(dos_.Close(fresh.value()).ok());
  EXPECT_TRUE(root_.Exists("New.Bat"));
  // The created name is found afterwards, although the root's listing was read before.
  EXPECT_TRUE(dos_.Open("C:\\NEW.BAT", OpenMode::kRead).ok());
}

TEST_F(FileServicesTest, LengthSeeksToTheEndSoThatALaterWriteAppends) {
  root_.Write("data.bin", "0123456789");
  const DosResult<FileHandle> opened = dos_.Open("DATA.BIN", OpenMode::kReadWrite);
  ASSERT_TRUE(opened.ok());
  DosFile file(dos_, opened.value());
  ASSERT_TRUE(dos_.Write(file.handle(), Bytes("ab")).ok());
  EXPECT_EQ(dos_.Length(file.handle()).value(), 10);
  ASSERT_TRUE(dos_.Write(file.handle(), Bytes("c")).ok());
  EXPECT_EQ(dos_.Length(file.handle()).value(), 11);
  ASSERT_TRUE(file.Close().ok());
  EXPECT_EQ(root_.Read("data.bin"), "ab23456789c");
}

#ifdef _WIN32
// Windows marks a file read-only itself, for every user.
TEST_F(FileServicesTest, ReadOnlyFilesOpenForReadingOnly) {
  const auto file = root_.Write("FAREA.DAT", "x");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorText(dos_.Open("FAREA.DAT", OpenMode::kReadWrite)), "Permission denied");
  EXPECT_EQ(ErrorText(dos_.Open("FAREA.DAT", OpenMode::kWrite)), "Permission denied");
  EXPECT_EQ(ErrorText(dos_.Open("FAREA.DAT", OpenMode::kRead)), "(opened)");
  EXPECT_EQ(ErrorText(dos_.Create("C:\\FAREA.DAT")), "Permission denied");
  EXPECT_EQ(root_.Read("FAREA.DAT"), "x");
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}
#else
TEST_F(FileServicesTest, ReadOnlyFilesOpenForReadingOnly) {
  const auto file = root_.Write("FAREA.DAT", "x");
  using std::filesystem::perms;
  // Whichever class the unprivileged user falls into, it may pass the directory and read.
  std::filesystem::permissions(root_.path(), perms::group_exec | perms::others_exec,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  AsUnprivilegedUser([&] {
    EXPECT_EQ(ErrorText(dos_.Open("FAREA.DAT", OpenMode::kReadWrite)), "Permission denied");
    EXPECT_EQ(ErrorText(dos_.Open("FAREA.DAT", OpenMode::kWrite)), "Permission denied");
    EXPECT_EQ(ErrorText(dos_.Open("FAREA.DAT", OpenMode::kRead)), "(opened)");
    EXPECT_EQ(ErrorText(dos_.Create("C:\\FAREA.DAT")), "Permission denied");
    EXPECT_EQ(ErrorText(dos_.Create("C:\\NEW.BAT")), "Permission denied");  // C: is not writable
  });
}
#endif

TEST_F(FileServicesTest, EveryFailureHasItsMessageAndNoneBlocks) {
  root_.MakeDir("adir");
  root_.Write(".profile", "a name DOS cannot see");
#ifndef _WIN32
  ASSERT_EQ(mkfifo((root_.path() / "pipe").c_str(), 0600), 0);
#endif
  struct Case {
    const char* name;
    bool create;
    OpenMode mode;
    const char* message;
  } const cases[] = {
      {"C:\\MISSING.DAT", false, OpenMode::kRead, "File not found"},
      {"C:\\.profile", false, OpenMode::kRead, "File not found"},
      {"C:\\.profile", true, OpenMode::kWrite, "Path/File access error"},
      {"C:\\NODIR\\FAREA.DAT", false, OpenMode::kRead, "Path not found"},
      {"C:\\NODIR\\KORMAKX.BAT", true, OpenMode::kWrite, "Path not found"},
      {"Q:\\FAREA.DAT", false, OpenMode::kRead, "Path not found"},
      {"Q:\\KORMAKX.BAT", true, OpenMode::kWrite, "Path not found"},
      {"C:\\ADIR", false, OpenMode::kRead, "Path/File access error"},
      {"C:\\ADIR", false, OpenMode::kReadWrite, "Path/File access error"},
      {"C:\\ADIR", true, OpenMode::kWrite, "Path/File access error"},
      {"C:\\ADIR\\", false, OpenMode::kRead, "Path/File access error"},
// No FIFOs on Windows.
#ifndef _WIN32
      {"C:\\PIPE", false, OpenMode::kRead, "Device unavailable"},  // would block without a writer
      {"C:\\PIPE", false, OpenMode::kWrite, "Device unavailable"},
      {"C:\\PIPE", true, OpenMode::kWrite, "Device unavailable"},
#endif
      {"C:\\NUL", false, OpenMode::kRead, "Device unavailable"},
      {"C:\\F?AREA.DAT", false, OpenMode::kRead, "File not found"},
      {"C:\\K*.BAT", true, OpenMode::kWrite, "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.create ? " create" : " open"));
    EXPECT_EQ(ErrorText(c.create ? dos_.Create(c.name) : dos_.Open(c.name, c.mode)), c.message);
  }
}

#ifndef _WIN32  // no descriptor limit to lower there
// Out of descriptors, DOS has run out of file handles: an open and a create both say so.
TEST_F(FileServicesTest, NoDescriptorLeftIsTooManyFiles) {
  root_.Write("FAREA.DAT", "x");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Every descriptor from 0 up to the lowest free one is open: the limit leaves none.
  const int lowest_free = dup(0);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  const std::string open = ErrorText(dos_.Open("FAREA.DAT", OpenMode::kRead));
  const std::string create = ErrorText(dos_.Create("C:\\KORMAKX.BAT"));
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(open, "Too many files");
  EXPECT_EQ(create, "Too many files");
}
#endif

#ifndef _WIN32  // links, /dev/full and descriptor flags are Linux's
// A created file is written beside the name and renamed over it when closed: the old file
// stays whole until then, and a link of that name is replaced, never written through.
TEST_F(FileServicesTest, CreateReplacesTheNameOnlyWhenClosedAndNeverWritesThroughALink) {
  root_.Write("target.dat", "kept");
  std::filesystem::create_hard_link(root_.path() / "target.dat", root_.path() / "HARD.BAT");
  std::filesystem::create_symlink("target.dat", root_.path() / "soft.bat");
  std::filesystem::create_symlink("/dev/full", root_.path() / "full.bat");
  for (const char* name : {"HARD.BAT", "SOFT.BAT", "FULL.BAT"}) {
    SCOPED_TRACE(name);
    const DosResult<FileHandle> created = dos_.Create(name);
    ASSERT_TRUE(created.ok()) << created.error().Message();
    ASSERT_TRUE(dos_.Write(created.value(), Bytes("DUNVREL /F:1\r\n")).ok());
    EXPECT_EQ(root_.Read("target.dat"), "kept");
    ASSERT_TRUE(dos_.Close(created.value()).ok());
  }
  for (const char* host_name : {"HARD.BAT", "soft.bat", "full.bat"}) {
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(root_.path() / host_name)))
        << host_name;
    EXPECT_EQ(root_.Read(host_name), "DUNVREL /F:1\r\n") << host_name;
  }
  EXPECT_EQ(root_.Read("target.dat"), "kept");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  // No temporary file is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_.path()),
                          std::filesystem::directory_iterator()),
            4);
}

#endif

TEST_F(FileServicesTest, TruncateEmptiesACreatedFileBeforeItTakesTheName) {
  root_.Write("KORMAKX.BAT", "an earlier plan");
  const DosResult<FileHandle> created = dos_.Create("kormakx.bat");
  ASSERT_TRUE(created.ok());
  ASSERT_TRUE(dos_.Write(created.value(), Bytes("DUNVREL /F:1\r\n")).ok());
  ASSERT_TRUE(dos_.Truncate(created.value()).ok());
  EXPECT_EQ(root_.Read("KORMAKX.BAT"), "an earlier plan");
  ASSERT_TRUE(dos_.Close(created.value()).ok());
  EXPECT_EQ(root_.Read("KORMAKX.BAT"), "");
}

TEST_F(FileServicesTest, HandlesAreSmallNumbersAndABadOneFailsCleanly) {
  root_.Write("a.dat", "a");
  const FileHandle first = dos_.Open("A.DAT", OpenMode::kRead).value();
  const FileHandle second = dos_.Open("A.DAT", OpenMode::kRead).value();
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
  ASSERT_TRUE(dos_.Close(first).ok());
  EXPECT_EQ(dos_.Open("A.DAT", OpenMode::kRead).value(), 5);  // the lowest free handle again
  std::array<uint8_t, 1> byte{};
  for (const FileHandle bad : {first + 10, -1, 0, 4}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(dos_.ReadAt(bad, 0, byte).ok());
    EXPECT_FALSE(dos_.Write(bad, byte).ok());
    EXPECT_FALSE(dos_.Length(bad).ok());
    EXPECT_FALSE(dos_.Close(bad).ok());
  }
  ASSERT_TRUE(dos_.Close(second).ok());
  EXPECT_FALSE(dos_.Close(second).ok());  // closed twice
}

#ifndef _WIN32
TEST_F(FileServicesTest, OpenedFilesAreNotInheritedByPrograms) {
  root_.Write("a.dat", "a");
  const FileHandle file = dos_.Open("A.DAT", OpenMode::kRead).value();
  bool found_cloexec = false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored) == root_.path() / "a.dat") {
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // reads wait as a file's do
      found_cloexec = true;
    }
  }
  EXPECT_TRUE(found_cloexec);
  dos_.Close(file);
}
#endif

}  // namespace

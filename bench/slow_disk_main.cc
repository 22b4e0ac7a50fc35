// bench_slow_disk: a FUSE pass-through that waits a set time in every metadata call on a name
// (its attributes, a directory's listing, opening, creating, renaming, removing), as a network
// share makes each of them wait. Calls on a file already open (its length, reads, writes) pass
// at full speed, as a share's client answers them from what the open brought.
//
//   bench_slow_disk DELAY-MICROSECONDS SOURCE-DIR MOUNT-POINT [FUSE OPTION...]
//
// The kernel keeps names (so a path is walked once) but never attributes, so every stat of a
// file is one call here and pays the delay; requests are served on many threads at once.
#define FUSE_USE_VERSION 35

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct SlowDisk {
  int source = -1;  // the pass-through's directory
  std::chrono::microseconds delay{0};
};

SlowDisk& Disk() {
  return *static_cast<SlowDisk*>(fuse_get_context()->private_data);
}

void Wait() {
  std::this_thread::sleep_for(Disk().delay);
}

// A FUSE path ("/d3/a.lst") relative to the source directory.
const char* Relative(const char* path) {
  while (*path == '/') ++path;
  return *path == '\0' ? "." : path;
}

int Result(int value) {
  return value < 0 ? -errno : value;
}

void* Init(fuse_conn_info* /*connection*/, fuse_config* config) {
  config->use_ino = 1;
  config->entry_timeout = 3600;
  config->negative_timeout = 3600;
  config->attr_timeout = 0;
  config->nullpath_ok = 0;
  return fuse_get_context()->private_data;
}

int GetAttributes(const char* path, struct stat* info, fuse_file_info* file) {
  if (file != nullptr) return Result(fstat(static_cast<int>(file->fh), info));
  Wait();
  return Result(fstatat(Disk().source, Relative(path), info, AT_SYMLINK_NOFOLLOW));
}

int Access(const char* path, int mask) {
  Wait();
  return Result(faccessat(Disk().source, Relative(path), mask, 0));
}

int ReadLink(const char* path, char* into, size_t size) {
  Wait();
  const ssize_t length = readlinkat(Disk().source, Relative(path), into, size - 1);
  if (length < 0) return -errno;
  into[length] = '\0';
  return 0;
}

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t /*offset*/,
                  fuse_file_info* /*file*/, fuse_readdir_flags /*flags*/) {
  Wait();
  const int fd = openat(Disk().source, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return -errno;
  }
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    info.st_ino = entry->d_ino;
    info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    if (fill(buffer, entry->d_name, &info, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  closedir(dir);
  return 0;
}

int Open(const char* path, fuse_file_info* file) {
  Wait();
  const int fd = openat(Disk().source, Relative(path), file->flags | O_CLOEXEC);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
  Wait();
  const int fd = openat(Disk().source, Relative(path), file->flags | O_CREAT | O_CLOEXEC, mode);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char* /*path*/, char* into, size_t size, off_t offset, fuse_file_info* file) {
  return Result(static_cast<int>(pread(static_cast<int>(file->fh), into, size, offset)));
}

int Write(const char* /*path*/, const char* bytes, size_t size, off_t offset,
          fuse_file_info* file) {
  return Result(static_cast<int>(pwrite(static_cast<int>(file->fh), bytes, size, offset)));
}

int Release(const char* /*path*/, fuse_file_info* file) {
  close(static_cast<int>(file->fh));
  return 0;
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
  Wait();
  if (file != nullptr) return Result(ftruncate(static_cast<int>(file->fh), size));
  const int fd = openat(Disk().source, Relative(path), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int result = Result(ftruncate(fd, size));
  close(fd);
  return result;
}

int Unlink(const char* path) {
  Wait();
  return Result(unlinkat(Disk().source, Relative(path), 0));
}

int Rename(const char* from, const char* to, unsigned int flags) {
  Wait();
  if (flags != 0) return -EINVAL;
  return Result(renameat(Disk().source, Relative(from), Disk().source, Relative(to)));
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info* file) {
  Wait();
  if (file != nullptr) return Result(futimens(static_cast<int>(file->fh), times));
  return Result(utimensat(Disk().source, Relative(path), times, AT_SYMLINK_NOFOLLOW));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* file) {
  Wait();
  if (file != nullptr) return Result(fchmod(static_cast<int>(file->fh), mode));
  return Result(fchmodat(Disk().source, Relative(path), mode, 0));
}

int MakeDirectory(const char* path, mode_t mode) {
  Wait();
  return Result(mkdirat(Disk().source, Relative(path), mode));
}

int RemoveDirectory(const char* path) {
  Wait();
  return Result(unlinkat(Disk().source, Relative(path), AT_REMOVEDIR));
}

int Usage() {
  std::fputs("usage: bench_slow_disk DELAY-MICROSECONDS SOURCE-DIR MOUNT-POINT [FUSE OPTION...]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  char* end = nullptr;
  const long delay = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || delay < 0) return Usage();
  SlowDisk disk;
  disk.delay = std::chrono::microseconds(delay);
  disk.source = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (disk.source < 0) {
    std::fprintf(stderr, "bench_slow_disk: cannot open %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  fuse_operations operations{};
  operations.init = Init;
  operations.getattr = GetAttributes;
  operations.access = Access;
  operations.readlink = ReadLink;
  operations.readdir = ReadDirectory;
  operations.open = Open;
  operations.create = Create;
  operations.read = Read;
  operations.write = Write;
  operations.release = Release;
  operations.truncate = Truncate;
  operations.unlink = Unlink;
  operations.rename = Rename;
  operations.utimens = SetTimes;
  operations.chmod = ChangeMode;
  operations.mkdir = MakeDirectory;
  operations.rmdir = RemoveDirectory;
  // FUSE's own argument list: the program name, the mount point and the options after it.
  std::vector<char*> arguments{argv[0], argv[3]};
  for (int i = 4; i < argc; ++i) arguments.push_back(argv[i]);
  return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, &disk);
}

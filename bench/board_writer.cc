#include "bench/board_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "bench/peer_files.h"
#include "console/output_writer.h"
#include "tools/farea_record_builder.h"

namespace bench {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
  throw std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

int CreateFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", file);
  return fd;
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
  if (const int error = console::WriteAllBytes(fd, bytes); error != 0) {
    close(fd);
    errno = error;
    Fail("cannot write", file);
  }
}

void CloseFile(int fd, const std::filesystem::path& file) {
  if (close(fd) != 0) Fail("cannot close", file);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = CreateFile(file);
  WriteAll(fd, bytes, file);
  CloseFile(fd, file);
}

// Stamps the file with `when` to the second (nanoseconds zero, so that make and ninja see the
// same order as a 2-second DOS stamp does).
void WriteStampedFile(const std::filesystem::path& file, std::string_view bytes, std::time_t when) {
  const int fd = CreateFile(file);
  WriteAll(fd, bytes, file);
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (futimens(fd, times) != 0) {
    close(fd);
    Fail("cannot set the time of", file);
  }
  CloseFile(fd, file);
}

}  // namespace

void WriteBoard(const std::vector<PlannedArea>& plan, PathForm form,
                const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  std::vector<tools::AreaFields> configured;
  std::vector<tools::AreaFields> resolved;
  std::vector<tools::AreaFields> capitals;
  configured.reserve(plan.size());
  resolved.reserve(plan.size());
  std::unordered_set<std::string> directories;
  for (const PlannedArea& area : plan) {
    for (const std::string* host : {&area.list_host, &area.index_host}) {
      const std::string directory = host->substr(0, host->rfind('/'));
      if (directories.insert(directory).second)
        std::filesystem::create_directories(root / directory);
    }
    WriteStampedFile(root / area.list_host, "FILE" + std::to_string(area.number) + ".ZIP\r\n",
                     area.list_time);
    WriteStampedFile(root / area.index_host, "index\r\n", area.index_time);
    configured.push_back(
        {area.name, ConfiguredPath(area.list_host, form), ConfiguredPath(area.index_host, form)});
    resolved.push_back({area.name, area.list_host, area.index_host});
    if (form == PathForm::kCapitals) {
      capitals.push_back({area.name, Capitals(area.list_host), Capitals(area.index_host)});
    }
  }
  WriteFile(root / kAreaFileName, tools::MakeAreaFile(configured));
  WriteFile(root / kHostAreaFileName, tools::MakeAreaFile(resolved));
  if (form == PathForm::kCapitals) {
    WriteFile(root / kCapitalHostAreaFileName, tools::MakeAreaFile(capitals));
  }
  WriteFile(root / kExpectedBatchName, ExpectedBatch(plan));
  WriteFile(root / kMakefileName, MakeMakefile(plan));
  WriteFile(root / kNinjaFileName, MakeNinjaFile(plan));
}

}  // namespace bench

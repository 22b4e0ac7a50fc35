#include "dos/dosbox_config.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "configuration_reader.h"
#include "dos/host/host_file.h"
#include "dos/host/host_paths.h"

namespace dos {

namespace {

constexpr size_t kReadSize = 64 * 1024;
constexpr char kLineEnd = '\n';

// An open host file, closed when it goes.
class OpenConfiguration {
 public:
  explicit OpenConfiguration(HostDescriptor file) : file_(file) {}
  ~OpenConfiguration() { CloseHostFile(file_); }
  OpenConfiguration(const OpenConfiguration&) = delete;
  OpenConfiguration& operator=(const OpenConfiguration&) = delete;
  HostDescriptor get() const { return file_; }

 private:
  HostDescriptor file_;
};

std::string CannotOpen(const std::string& file, DosError error) {
  switch (error.failure) {
    case DosFailure::kFileNotFound:
    case DosFailure::kPathNotFound:
      return file + ": there is no such file";
    case DosFailure::kPathFileAccess:
    case DosFailure::kDeviceUnavailable:
      return file + ": not a regular file";
    default:
      return file + ": cannot be read (" + std::string(error.Message()) + ")";
  }
}

// Streams the lines of `file` into `reader`; the refusal, or empty when every line is taken.
std::string ReadConfiguration(const std::string& file, ConfigurationReader& reader) {
  const DosResult<HostDescriptor> opened = OpenHostFile(file, OpenMode::kRead);
  if (!opened.ok()) return CannotOpen(file, opened.error());
  const OpenConfiguration open(opened.value());
  reader.StartFile();
  std::array<uint8_t, kReadSize> block;
  std::string line;
  size_t line_number = 0;
  const auto take = [&]() {
    const std::string where = file + ":" + std::to_string(++line_number);
    const std::string why = reader.Take(line, where);
    line.clear();
    return why.empty() ? why : where + ": " + why;
  };
  for (int64_t offset = 0;;) {
    const DosResult<size_t> got = ReadHostFileAt(open.get(), offset, block);
    if (!got.ok()) {
      return file + ": cannot be read (" + std::string(got.error().Message()) + ")";
    }
    if (got.value() == 0) break;
    offset += static_cast<int64_t>(got.value());
    if (offset > kMostConfigurationBytes) {
      return file + ": larger than 1 MiB, which no DOSBox configuration is; not read";
    }
    for (const uint8_t byte : std::span(block).first(got.value())) {
      if (byte != kLineEnd) {
        line += static_cast<char>(byte);
      } else if (std::string refusal = take(); !refusal.empty()) {
        return refusal;
      }
    }
  }
  return line.empty() ? std::string() : take();
}

}  // namespace

DosboxMounts MountsFromConfigurationFiles(std::string_view file_list) {
  ConfigurationReader reader;
  const char separator = HostPathListSeparator();
  while (!file_list.empty()) {
    const size_t end = std::min(file_list.find(separator), file_list.size());
    const std::string file(file_list.substr(0, end));
    file_list.remove_prefix(std::min(end + 1, file_list.size()));
    if (file.empty()) continue;
    if (std::string refusal = ReadConfiguration(file, reader); !refusal.empty()) {
      return {{}, {}, std::move(refusal)};
    }
  }
  return {reader.Autoexec().TakeDrives(), reader.Autoexec().TakeImageDrives(), {}};
}

}  // namespace dos

#include "tools/host_files.h"

#include <utime.h>

#include <fstream>
#include <stdexcept>

namespace tools {

void WriteHostFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void SetModificationTime(const std::filesystem::path& file, std::time_t when) {
  utimbuf times{};
  times.actime = when;
  times.modtime = when;
  if (utime(file.string().c_str(), &times) != 0) {
    throw std::runtime_error("cannot set the time of " + file.string());
  }
}

}  // namespace tools

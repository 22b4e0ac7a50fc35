#include "dos/host/replacement_file.h"

namespace dos {

std::string TemporaryNamePrefix(const std::string& final_path, std::string_view separators,
                                uint64_t process) {
  const size_t separator = final_path.find_last_of(separators);
  const size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  return final_path.substr(0, name_start) + "." + final_path.substr(name_start) + "." +
         std::to_string(process);
}

}  // namespace dos

#include "dos/host_stat.h"

#include <cerrno>

namespace dos {

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  if (stat(host_path.c_str(), &answer.info) != 0) answer.error = errno;
  return answer;
}

}  // namespace dos

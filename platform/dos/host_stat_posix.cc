#include <cerrno>

#include "dos/host_stat.h"

namespace dos {

namespace {
constexpr char kHostRoot[] = "/";
}  // namespace

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  if (stat(host_path.c_str(), &answer.info) != 0) answer.error = errno;
  return answer;
}

bool IsHostRoot(const std::string& host_path) {
  const HostStat directory = StatHostPath(host_path);
  const HostStat root = StatHostPath(kHostRoot);
  return directory.ok() && root.ok() && directory.info.st_dev == root.info.st_dev &&
         directory.info.st_ino == root.info.st_ino;
}

}  // namespace dos

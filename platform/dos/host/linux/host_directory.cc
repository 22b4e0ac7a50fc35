#include "dos/host/host_directory.h"

#include <dirent.h>

#include <memory>

#include "errno_error.h"

namespace dos {

namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

HostError ForEachHostName(const std::string& host_directory,
                          const std::function<void(std::string_view)>& each) {
  std::unique_ptr<DIR, CloseDirectory> dir(opendir(host_directory.c_str()));
  if (!dir) return HostErrorFromErrno(errno);
  while (const dirent* entry = readdir(dir.get())) each(entry->d_name);
  return kHostOk;
}

}  // namespace dos

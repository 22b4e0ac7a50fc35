#include "tests/support/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

OutputFile::OutputFile() : path_((dir_.path() / "output").string()) {
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot create " + path_);
}

OutputFile::~OutputFile() {
  close(fd_);
}

std::string OutputFile::Contents() const {
  return testing_support::ReadFile(path_);
}

}  // namespace testing_support

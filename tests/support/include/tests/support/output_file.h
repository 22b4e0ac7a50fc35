// A real file in a temporary directory for a console output to write to, and read back.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace testing_support {

class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int fd() const { return fd_; }
  // Everything written so far.
  std::string Contents() const;

 private:
  testing_support::TempDir dir_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace testing_support

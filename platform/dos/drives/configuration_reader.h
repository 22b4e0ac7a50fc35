// The lines of DOSBox configuration files as DOSBox 0.74 files them: sections, comments, and
// the [autoexec] lines that run as one batch file, handed to the AutoexecReader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "autoexec_reader.h"

namespace dos {

class ConfigurationReader {
 public:
  // Each file starts outside every section.
  void StartFile() { in_autoexec_ = false; }
  // The refusal of one line (its line end taken off), or empty when it is taken; `where` is
  // "FILE:LINE".
  std::string Take(std::string_view line, const std::string& where);
  AutoexecReader& Autoexec() { return autoexec_; }

 private:
  std::string TakeSection(std::string_view line);
  std::string CountAutoexecBytes(std::string_view line);

  AutoexecReader autoexec_;
  bool in_autoexec_ = false;
  // What DOSBox 0.74 keeps of the joined [autoexec] sections, as it counts it.
  size_t autoexec_bytes_ = 0;
};

}  // namespace dos

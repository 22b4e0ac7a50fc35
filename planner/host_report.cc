#include "planner/host_report.h"

#include <cstring>
#include <string>

#include "console/output_writer.h"
#include "planner/exit_status.h"

namespace planner {
namespace {
constexpr int kStandardError = 2;
}  // namespace

void ReportHostFailure(std::string_view subject, int error_number) {
  std::string line = "kormak: ";
  line += subject;
  line += ": ";
  line += std::strerror(error_number);
  line += '\n';
  // Nothing is left to tell when standard error refuses it too.
  console::WriteAllBytes(kStandardError, line);
}

int StatusAfterHostFailure(int status) {
  return status == kUntrappedFailureStatus ? status : kHostFailureStatus;
}

}  // namespace planner

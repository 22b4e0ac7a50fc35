#include "planner/host_report.h"

#include <cstring>
#include <string>

#include "console/output_writer.h"
#include "planner/exit_status.h"

namespace planner {
namespace {
constexpr int kStandardError = 2;
}  // namespace

void ReportOnStandardError(std::string_view message) {
  std::string line = "kormak: ";
  line += message;
  line += '\n';
  // Nothing is left to tell when standard error refuses it too.
  console::WriteAllBytes(kStandardError, line);
}

void ReportFailure(std::string_view subject, std::string_view reason) {
  std::string message(subject);
  message += ": ";
  message += reason;
  ReportOnStandardError(message);
}

void ReportHostFailure(std::string_view subject, int error_number) {
  ReportFailure(subject, std::strerror(error_number));
}

int StatusAfterHostFailure(int status) {
  return status == kUntrappedFailureStatus ? status : kHostFailureStatus;
}

}  // namespace planner

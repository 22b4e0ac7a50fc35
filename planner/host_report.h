// Failures of the host that DOS has no word for, named on standard error.
#pragma once

#include <string_view>

namespace planner {

// Writes "kormak: <subject>: <reason>" and a line end on standard error, as one write.
void ReportHostFailure(std::string_view subject, int error_number);

// The status of a run that met such a failure: never success; 255 keeps its meaning.
int StatusAfterHostFailure(int status);

}  // namespace planner

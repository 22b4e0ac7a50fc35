// What the program tells on standard error: failures of the host that DOS has no word for,
// and settings it could not take.
#pragma once

#include <string_view>

namespace planner {

// Writes "kormak: <message>" and a line end on standard error, as one write.
void ReportOnStandardError(std::string_view message);
// "kormak: <subject>: <reason>": the file (or other subject) that failed, and why.
void ReportFailure(std::string_view subject, std::string_view reason);
// The same, the reason being what `error_number` names.
void ReportHostFailure(std::string_view subject, int error_number);

// The status of a run that met such a failure: never success; 255 keeps its meaning.
int StatusAfterHostFailure(int status);

}  // namespace planner

// What the program tells on standard error: failures of the host that DOS has no word for,
// and settings it could not take. Every byte that came from a file, the command line or the
// environment is shown printable: none reaches the terminal as a control code.
#pragma once

#include <string>
#include <string_view>

namespace app {

// `name` as GNU tools quote a file name (ls --quoting-style=shell-escape): unchanged when it
// holds only letters, digits and "%+,-./:=@^_"; else in single quotes, with each byte outside
// printable ASCII written as $'\ooo' (\a \b \t \n \v \f \r by their letters).
std::string QuotedName(std::string_view name);

// Writes "kormak: <message>" and a line end on standard error, as one write. A byte of
// `message` outside printable ASCII (a word a refusal quotes may hold one) is written as its
// escape, \ooo.
void ReportOnStandardError(std::string_view message);
// The same, followed in the same write by a line of the program's own words (no "kormak: ").
void ReportOnStandardError(std::string_view message, std::string_view next_line);
// "kormak: <subject>: <reason>": the file (or other subject) that failed, and why.
void ReportFailure(std::string_view subject, std::string_view reason);
// The same, the reason being what `error_number` names.
void ReportHostFailure(std::string_view subject, int error_number);

// The status of a run that met such a failure: never success; 255 keeps its meaning.
int StatusAfterHostFailure(int status);

}  // namespace app

// The command line's GNU options beside DOS's own help switch: whether it asks for the help,
// the version or a run, and which arguments name the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class CommandLineRequest { kRun, kHelp, kVersion, kUnrecognizedOption };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::kRun;
  // The option that is not known, with kUnrecognizedOption.
  std::string_view unrecognized_option;
  // argv[0] and the arguments of the run, without the "--" that ends the options.
  std::vector<const char*> run_arguments;
  // --explain: the run tells why each area is or is not due, and writes no kormakx.bat.
  bool explain = false;
};

// The first option that answers without a run decides: "-h", "--help" and "/?" ask for the
// help, "--version" for the version, any other argument beginning with "--" but "--explain" is
// not known. "--explain" asks for an explained run. "--" ends the options. A "-" followed by
// other letters is no option but a directory, since DOS names may begin with "-".
CommandLine ReadCommandLine(int argc, const char* const* argv);

// What standard error tells of an option that is not known, without the leading "kormak: ",
// and the line after it.
std::string UnrecognizedOptionReport(std::string_view option);
constexpr std::string_view kTryHelp = "Try 'kormak --help' for more information.";

}  // namespace app

#include "command_line_options.h"

namespace app {
namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kLongOptionStart = "--";
constexpr std::string_view kExplainOption = "--explain";

// The request an argument makes by itself; kRun for an argument that names the run.
CommandLineRequest RequestOf(std::string_view argument) {
  if (argument == "-h" || argument == "--help" || argument == "/?") {
    return CommandLineRequest::kHelp;
  }
  if (argument == "--version") return CommandLineRequest::kVersion;
  if (argument.starts_with(kLongOptionStart)) return CommandLineRequest::kUnrecognizedOption;
  return CommandLineRequest::kRun;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine command_line;
  if (argc > 0) command_line.run_arguments.push_back(argv[0]);
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!options_ended && argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    if (!options_ended && argument == kExplainOption) {
      command_line.explain = true;
      continue;
    }
    const CommandLineRequest request =
        options_ended ? CommandLineRequest::kRun : RequestOf(argument);
    if (request != CommandLineRequest::kRun) {
      command_line.request = request;
      if (request == CommandLineRequest::kUnrecognizedOption) {
        command_line.unrecognized_option = argument;
      }
      command_line.run_arguments.clear();
      command_line.explain = false;
      return command_line;
    }
    command_line.run_arguments.push_back(argv[i]);
  }
  return command_line;
}

std::string UnrecognizedOptionReport(std::string_view option) {
  std::string report = "unrecognized option '";
  report += option;
  report += "'";
  return report;
}

}  // namespace app

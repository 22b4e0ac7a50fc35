#include "path_where_text.h"

#include <cstdlib>
#include <cstring>

#include "dos/dos_path.h"
#include "host_report.h"

namespace app {
namespace {

// Set and not empty, as the drive setup counts a variable.
bool IsSet(const std::string& variable) {
  const char* value = std::getenv(variable.c_str());
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string WhereWords(const dos::PathWhere& where) {
  switch (where.outcome) {
    case dos::PathOutcome::kFound:
      return "found";
    case dos::PathOutcome::kNoSuchDrive:
      return "no such drive";
    case dos::PathOutcome::kNoSuchDirectory:
      return "no such directory";
    case dos::PathOutcome::kNoSuchFile:
      return "no such file";
    case dos::PathOutcome::kHostFault:
      // The error conditions of <system_error> are the C runtime's errno numbers.
      return std::string("host fault: ") + std::strerror(static_cast<int>(where.error));
    case dos::PathOutcome::kDevice:
      return "device";
    case dos::PathOutcome::kPattern:
      return "wildcard";
    case dos::PathOutcome::kNoFileNamed:
      return "names no file";
  }
  return "host fault";
}

std::string DriveNote(char letter, const dos::DriveMap& drives) {
  const std::string drive = std::string(1, letter) + ":";
  const std::string variable = "KORVEX_DRIVE_" + std::string(1, letter);
  const std::string advice = "; set " + variable + " or KORVEX_DOSBOX_CONF";
  const auto mapped = drives.find(letter);
  if (mapped == drives.end()) return drive + " is no drive" + advice;
  const std::string is = drive + " is " + QuotedName(mapped->second);
  if (IsSet(variable)) return is + ", from " + variable;
  if (IsSet("KORVEX_DOSBOX_CONF")) return is + ", from KORVEX_DOSBOX_CONF";
  return is + advice;
}

std::string UnopenedAreaFileReport(std::string_view dos_name, std::string_view reason,
                                   const dos::PathWhere& where, const dos::DriveMap& drives) {
  std::string report = QuotedName(dos_name) + ": ";
  report += where.outcome == dos::PathOutcome::kFound ? std::string(reason) : WhereWords(where);
  if (!where.host_path.empty()) report += ": " + QuotedName(where.host_path);
  if (const char letter = dos::DriveLetterOf(dos_name); letter != 0) {
    report += " (" + DriveNote(letter, drives) + ")";
  }
  return report;
}

}  // namespace app

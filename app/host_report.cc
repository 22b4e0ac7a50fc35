#include "host_report.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "console/output_writer.h"
#include "planner/exit_status.h"

namespace app {
namespace {

constexpr int kStandardError = 2;
constexpr char kQuote = '\'';

bool IsPrintable(char byte) {
  return byte >= ' ' && byte <= '~';
}

bool NeedsNoQuotes(char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
      (byte >= '0' && byte <= '9')) {
    return true;
  }
  return std::string_view("%+,-./:=@^_").find(byte) != std::string_view::npos;
}

// How a byte outside printable ASCII is shown: C's letter for it, or three octal digits.
void AppendEscape(std::string& shown, char byte) {
  static constexpr std::string_view kLettered = "\a\b\t\n\v\f\r";
  static constexpr std::string_view kLetters = "abtnvfr";
  shown += '\\';
  if (const size_t at = kLettered.find(byte); at != std::string_view::npos) {
    shown += kLetters[at];
    return;
  }
  const auto value = static_cast<uint8_t>(byte);
  shown += static_cast<char>('0' + (value >> 6));
  shown += static_cast<char>('0' + ((value >> 3) & 7));
  shown += static_cast<char>('0' + (value & 7));
}

}  // namespace

std::string QuotedName(std::string_view name) {
  bool plain = !name.empty();
  for (const char byte : name) plain = plain && NeedsNoQuotes(byte);
  if (plain) return std::string(name);
  std::string quoted(1, kQuote);
  bool escaping = false;  // inside $'...'
  for (const char byte : name) {
    if (!IsPrintable(byte)) {
      if (!escaping) quoted += "'$'";
      escaping = true;
      AppendEscape(quoted, byte);
      continue;
    }
    if (escaping) quoted += "''";
    escaping = false;
    if (byte == kQuote) {
      quoted += "'\\''";
    } else {
      quoted += byte;
    }
  }
  quoted += kQuote;
  return quoted;
}

void ReportOnStandardError(std::string_view message) {
  ReportOnStandardError(message, {});
}

void ReportOnStandardError(std::string_view message, std::string_view next_line) {
  std::string line = "kormak: ";
  for (const char byte : message) {
    if (IsPrintable(byte)) {
      line += byte;
    } else {
      AppendEscape(line, byte);
    }
  }
  line += '\n';
  if (!next_line.empty()) {
    line += next_line;
    line += '\n';
  }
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
  return status == planner::kUntrappedFailureStatus ? status : planner::kHostFailureStatus;
}

}  // namespace app

#include "planner/command_text.h"

#include "dos/dos_name.h"

namespace planner {
namespace {

constexpr std::string_view kConvertSwitch = "/A";
constexpr std::string_view kTailEnd{"\r\0", 2};
constexpr char kBlank = ' ';
constexpr char kExtensionDot = '.';

// "/A" followed by one of these is a component of a host path ("/alice", "/a.b"), not the
// switch.
bool ContinuesName(char c) {
  return dos::IsNameCharacter(c) || c == kExtensionDot;
}

}  // namespace

std::string CommandTextFromTail(std::string_view tail) {
  tail = tail.substr(0, tail.find_first_of(kTailEnd));
  const size_t first = tail.find_first_not_of(kBlank);
  std::string text(first == std::string_view::npos ? std::string_view() : tail.substr(first));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

int16_t TakeConvertSwitch(std::string& command_text) {
  size_t at = command_text.find(kConvertSwitch);
  while (at != std::string::npos && at + kConvertSwitch.size() < command_text.size() &&
         ContinuesName(command_text[at + kConvertSwitch.size()])) {
    at = command_text.find(kConvertSwitch, at + 1);
  }
  if (at == std::string::npos) return 0;
  command_text.replace(at, kConvertSwitch.size(), kConvertSwitch.size(), kBlank);
  return 1;
}

}  // namespace planner

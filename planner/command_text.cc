#include "planner/command_text.h"

namespace planner {
namespace {

constexpr std::string_view kConvertSwitch = "/A";
constexpr std::string_view kTailEnd{"\r\0", 2};
constexpr char kBlank = ' ';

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
  const size_t at = command_text.find(kConvertSwitch);
  if (at == std::string::npos) return 0;
  command_text.replace(at, kConvertSwitch.size(), kConvertSwitch.size(), kBlank);
  return 1;
}

}  // namespace planner

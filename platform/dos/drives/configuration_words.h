// The words of a DOSBox configuration line as DOSBox's shell parts and names them.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// What DOSBox trims off both ends of every configuration line.
constexpr std::string_view kLineBlanks = " \r\t\f\n";

std::string_view Trimmed(std::string_view text);
std::string Lower(std::string_view text);
// `text` in double quotes, for a refusal's message.
std::string Quoted(std::string_view text);

template <size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// The first word of `line` (up to a blank or a tab) and the rest, trimmed.
struct Command {
  std::string_view word;
  std::string_view rest;
};
Command SplitCommand(std::string_view line);

// The program a command word runs, as a DOS shell finds it: "Z:\MOUNT.COM" is mount.
std::string ProgramName(std::string_view word);
// A batch line expands %NAME% and %1 before it runs; "%%" is a plain "%".
bool HasVariable(std::string_view text);
// The capital letter of "c" or "c:"; 0 for any other word.
char DriveWordLetter(std::string_view word);
// A mount line's arguments as DOSBox parts them: blanks between words, and a word that begins
// with a quote runs to the next quote, blanks and all. DOSBox's variants read a quote anywhere
// else differently, so that is refused (the text of the refusal comes back, else empty).
std::string SplitWords(std::string_view text, std::vector<std::string>& words);

}  // namespace dos

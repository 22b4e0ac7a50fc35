#include "configuration_words.h"

#include "dos/dos_name.h"

namespace dos {

namespace {

constexpr std::string_view kCommandEnd = " \t";
constexpr std::string_view kProgramExtensions[] = {".com", ".exe"};
constexpr std::string_view kPathEnd = "\\:";
constexpr char kQuote = '"';
constexpr char kBlank = ' ';
constexpr char kTab = '\t';
constexpr char kVariableMark = '%';
constexpr char kDriveColon = ':';
constexpr char kTabRefusal[] = "a tab is no word separator for DOSBox; write blanks";

}  // namespace

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kLineBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kLineBlanks) - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += kQuote;
  quoted += text;
  quoted += kQuote;
  return quoted;
}

Command SplitCommand(std::string_view line) {
  const size_t word_end = std::min(line.find_first_of(kCommandEnd), line.size());
  return {line.substr(0, word_end), Trimmed(line.substr(word_end))};
}

std::string ProgramName(std::string_view word) {
  std::string name = Lower(word.substr(word.find_last_of(kPathEnd) + 1));
  for (const std::string_view extension : kProgramExtensions) {
    if (name.size() > extension.size() && name.ends_with(extension)) {
      name.resize(name.size() - extension.size());
    }
  }
  return name;
}

bool HasVariable(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kVariableMark) continue;
    if (i + 1 < text.size() && text[i + 1] == kVariableMark) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

char DriveWordLetter(std::string_view word) {
  if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != kDriveColon)) return 0;
  const char letter = ToUpperAscii(word[0]);
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

std::string SplitWords(std::string_view text, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kBlank) {
      ++i;
      continue;
    }
    if (text[i] == kTab) return kTabRefusal;
    if (text[i] == kQuote) {
      const size_t close = text.find(kQuote, i + 1);
      if (close == std::string_view::npos) return "a quote is not closed";
      if (close + 1 < text.size() && text[close + 1] != kBlank) {
        return "a quoted word must end at its closing quote";
      }
      words.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != kBlank) {
      if (text[end] == kQuote)
        return "a quote inside a word is read differently by DOSBox's variants";
      if (text[end] == kTab) return kTabRefusal;
      ++end;
    }
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return {};
}

}  // namespace dos

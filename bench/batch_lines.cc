#include "bench/batch_lines.h"

#include <charconv>

namespace bench {

void AppendIndexBuilderLine(std::string& batch, int32_t number) {
  constexpr std::string_view kCommand = "DUNVREL /F:";
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  batch += kCommand;
  batch.append(digits, end);
  batch += kLineEnd;
}

void AppendUpToDateLine(std::string& batch) {
  batch += kUpToDateLine;
  batch += kLineEnd;
}

}  // namespace bench

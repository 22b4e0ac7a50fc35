#include "bench/batch_lines.h"

#include <charconv>

#include "planner/batch_script.h"

namespace bench {

void AppendIndexBuilderLine(std::string& batch, int32_t number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  batch += planner::kIndexBuilderLine;
  batch.append(digits, end);
  batch += planner::kBatchLineEnd;
}

void AppendUpToDateLine(std::string& batch) {
  batch += planner::kUpToDateLine;
  batch += planner::kBatchLineEnd;
}

}  // namespace bench

// The batch file a run is expected to write, made of the planner's own line texts, so that
// the texts are stated once (tests/planner pins them byte for byte).
#pragma once

#include <string>

#include "planner/batch_script.h"

namespace testing_support {

// The whole batch file of a run in which no area needs work.
inline std::string UpToDateBatch() {
  return std::string(planner::kUpToDateLine) + std::string(planner::kBatchLineEnd);
}

// The lines for one due area: with `convert_first` the converter's, then the index builder's.
inline std::string AreaCommands(int area, bool convert_first = false) {
  const std::string number = std::to_string(area);
  std::string lines;
  if (convert_first) {
    lines += std::string(planner::kConverterLine) + number + std::string(planner::kBatchLineEnd);
  }
  return lines + std::string(planner::kIndexBuilderLine) + number +
         std::string(planner::kBatchLineEnd);
}

// The batch file of a run in which areas 1 to `count` are due, without "/A".
inline std::string IndexLines(int count) {
  std::string lines;
  for (int area = 1; area <= count; ++area) lines += AreaCommands(area);
  return lines;
}

}  // namespace testing_support

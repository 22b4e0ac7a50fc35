// The lines of a re-index batch file, as the floor and the board's expected result write them:
// the planner's own line texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

// Appends "DUNVREL /F:<number>" and its line end.
void AppendIndexBuilderLine(std::string& batch, int32_t number);
// Appends the echo line and its line end; the whole batch when no area is due.
void AppendUpToDateLine(std::string& batch);

}  // namespace bench

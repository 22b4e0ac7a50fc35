// Build files that let GNU make and ninja take the board's decision: one rule per area that
// builds the index from the list with the area's index-builder command.
#pragma once

#include <string>
#include <vector>

#include "bench/board_plan.h"

namespace bench {

// A Makefile for `make -q` / `make -n`; built-in rules are off, so make looks only at the areas.
std::string MakeMakefile(const std::vector<PlannedArea>& plan);
// A build.ninja for `ninja -n`; its rule is a generator rule, so that without a build log
// ninja decides by file times alone rather than taking every area as new.
std::string MakeNinjaFile(const std::vector<PlannedArea>& plan);

}  // namespace bench

// The parallel floor's work: every area's two files looked up by threads that share one
// descriptor per directory, the batch lines of the due areas in record order.
#pragma once

#include <string>
#include <string_view>

namespace bench {

struct ParallelFloorOptions {
  // Paths in capitals, matched without case against each directory's listing.
  bool capitals = false;
  int threads = 1;
};

// The batch file for the FAREA.DAT records in `records`, whose paths are host paths (relative
// to the current directory, or absolute).
std::string ParallelFloorBatch(std::string_view records, const ParallelFloorOptions& options);

}  // namespace bench

// How many lookups a run has in flight ahead of its walk.
#pragma once

#include <optional>
#include <string_view>

namespace dos {

struct LookaheadWidth {
  unsigned in_flight = 1;  // 1: strictly sequential, each lookup made when it is asked
  bool adapt = false;      // more in flight once the disk turns out slow

  // Whether any lookup is made ahead of the walk: otherwise hints are of no use.
  bool LooksAhead() const { return in_flight > 1 || adapt; }
};

constexpr unsigned kMostInFlight = 256;

// The machine's own: a lookup in flight per core the process may run on, at most 8 on a local disk
// whose caches hold the names (waking more costs the walk more than they save), 12 once names turn
// out not cached, and up to 32 once lookups turn out slow.
LookaheadWidth MachineLookaheadWidth();
// KORVEX_LOOKAHEAD=N, N from 1 to kMostInFlight; nothing for any other text.
std::optional<LookaheadWidth> ParseLookaheadWidth(std::string_view text);

}  // namespace dos

#include "dos/lookahead_width.h"

#include <algorithm>
#include <charconv>

#include "dos/host/host_thread.h"

namespace dos {

namespace {

constexpr unsigned kLocalDiskInFlight = 8;

}  // namespace

LookaheadWidth MachineLookaheadWidth() {
  return {std::min(HostThread::Processors(), kLocalDiskInFlight), true};
}

std::optional<LookaheadWidth> ParseLookaheadWidth(std::string_view text) {
  unsigned in_flight = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), in_flight);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (in_flight < 1 || in_flight > kMostInFlight) return std::nullopt;
  return LookaheadWidth{in_flight, false};
}

}  // namespace dos

// What the walk made of one area, for a caller that asks why each area is or is not due.
#pragma once

#include <cstdint>
#include <string_view>

namespace planner {

enum class AreaVerdict : uint8_t {
  kDue,         // its list file is newer than its index: the plan re-indexes it
  kUpToDate,    // its index is as new as its list file, or newer
  kPassedOver,  // a one-character index path: an area kept without an index, not looked up
  kNotRead,     // its record could not be read
};

// The texts are FAREA.DAT's bytes, cut at their first zero byte; they last until the next area.
struct AreaOutcome {
  int32_t number = 0;
  AreaVerdict verdict = AreaVerdict::kUpToDate;
  std::string_view name;
  std::string_view list_path;
  std::string_view index_path;
  // The converted stamps the comparison read; empty for an area not looked up.
  std::string_view list_stamp;
  std::string_view index_stamp;
};

// Told of each area in record order, right after the walk has examined it: the lookups it
// made are the last ones the DOS services answered.
class AreaOutcomes {
 public:
  virtual ~AreaOutcomes() = default;
  virtual void Examined(const AreaOutcome& outcome) = 0;
};

}  // namespace planner

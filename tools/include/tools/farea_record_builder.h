// Builds FAREA.DAT records for tests, benchmarks and the sample board, written independently
// of the reader so that a wrong offset in either shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

constexpr size_t kAreaRecordSize = 1280;
constexpr size_t kAreaNameOffset = 6;
constexpr size_t kAreaNameWidth = 41;
constexpr size_t kListPathOffset = 209;
constexpr size_t kIndexPathOffset = 375;
constexpr size_t kPathWidth = 81;

struct AreaFields {
  std::string name;
  std::string list_path;
  std::string index_path;
};

// One record. Each field is written zero-terminated; a text as long as its field fills it with
// no zero byte, a longer one is cut. Every byte the reader must not interpret (the unused runs,
// and the rest of each field behind its zero byte) holds visible filler text, so a reader that
// looked at it would show it.
std::string MakeAreaRecord(const AreaFields& area);
// The records of all areas, back to back.
std::string MakeAreaFile(const std::vector<AreaFields>& areas);

}  // namespace tools

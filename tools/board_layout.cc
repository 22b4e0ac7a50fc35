#include "tools/board_layout.h"

#include <cstdio>
#include <stdexcept>

#include "tools/farea_record_builder.h"
#include "tools/host_files.h"

namespace tools {
namespace {

constexpr size_t kFieldCount = 5;
constexpr std::string_view kMissing = "missing";
constexpr char kEscape = '%';
constexpr size_t kEscapeLength = 3;
constexpr int kHexBase = 16;
constexpr int kTimeFields = 6;
constexpr int kTmYearBase = 1900;

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Unescape(std::string_view text, size_t line) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kEscape) {
      bytes += text[i];
      continue;
    }
    if (i + kEscapeLength > text.size()) {
      throw std::runtime_error("line " + std::to_string(line) + ": % needs two hex digits");
    }
    const std::string hex(text.substr(i + 1, 2));
    size_t used = 0;
    const int value = std::stoi(hex, &used, kHexBase);
    if (used != 2) throw std::runtime_error("line " + std::to_string(line) + ": bad %" + hex);
    bytes += static_cast<char>(value);
    i += kEscapeLength - 1;
  }
  return bytes;
}

std::optional<std::time_t> ParseTime(std::string_view text, size_t line) {
  if (text == kMissing) return std::nullopt;
  std::tm fields{};
  const std::string copy(text);
  // Read by hand rather than by strptime, which Windows' C runtime lacks.
  int used = -1;
  const int read =
      std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon,
                  &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &used);
  if (read != kTimeFields || used != static_cast<int>(copy.size())) {
    throw std::runtime_error("line " + std::to_string(line) + ": bad time \"" + copy + "\"");
  }
  fields.tm_year -= kTmYearBase;
  fields.tm_mon -= 1;
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
    fields.push_back(TrimBlanks(text.substr(start, bar - start)));
    start = bar + 1;
  }
  fields.push_back(TrimBlanks(text.substr(start)));
  return fields;
}

// Where a record's path lies below the board directory.
std::filesystem::path HostPath(const std::filesystem::path& board, std::string path) {
  const bool has_drive = path.size() >= 2 && path[1] == ':';
  if (has_drive) path.erase(0, 2);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path[0] == '/') {
    if (!has_drive) throw std::runtime_error("a rooted path needs a drive letter: " + path);
    path.erase(0, 1);
  }
  return board / path;
}

void CreateAreaFile(const std::filesystem::path& board, const BoardFile& file,
                    std::string_view contents) {
  if (!file.time) return;
  const std::filesystem::path host = HostPath(board, file.path);
  WriteHostFile(host, contents);
  SetModificationTime(host, *file.time);
}

}  // namespace

std::vector<BoardArea> ParseBoardDescription(std::string_view description) {
  std::vector<BoardArea> areas;
  size_t line_number = 0;
  while (!description.empty()) {
    const size_t end = description.find('\n');
    const std::string_view line = TrimBlanks(description.substr(0, end));
    description = end == std::string_view::npos ? std::string_view() : description.substr(end + 1);
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != kFieldCount) {
      throw std::runtime_error("line " + std::to_string(line_number) + ": needs " +
                               std::to_string(kFieldCount) + " fields separated by |");
    }
    areas.push_back({Unescape(fields[0], line_number),
                     {Unescape(fields[1], line_number), ParseTime(fields[2], line_number)},
                     {Unescape(fields[3], line_number), ParseTime(fields[4], line_number)}});
  }
  return areas;
}

void LayOutBoard(const std::vector<BoardArea>& areas, const std::filesystem::path& board,
                 const BoardOptions& options) {
  std::vector<AreaFields> records;
  for (const BoardArea& area : areas) {
    records.push_back({area.name, area.list.path, area.index.path});
    CreateAreaFile(board, area.list, "File list of " + area.name + "\r\n");
    CreateAreaFile(board, area.index, "Index of " + area.name + "\r\n");
  }
  std::string farea = MakeAreaFile(records);
  farea.append(options.trailing_bytes, '#');
  WriteHostFile(board / options.farea_path, farea);
}

}  // namespace tools

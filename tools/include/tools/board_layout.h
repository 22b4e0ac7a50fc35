// Lays out a test or sample board from a short description: FAREA.DAT with its records, and the
// list and index files of its areas with their modification times (or left missing).
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct BoardFile {
  std::string path;                 // as the record holds it
  std::optional<std::time_t> time;  // none: the file is not created
};

struct BoardArea {
  std::string name;
  BoardFile list;
  BoardFile index;
};

struct BoardOptions {
  std::string farea_path = "FAREA.DAT";  // below the board directory
  size_t trailing_bytes = 0;             // a piece after the last record, too short for one
};

// One area a line: name | list path | list time | index path | index time. Blanks around each
// field are dropped; %XX gives any byte (%20 a kept blank, %00 a zero byte, %7C a bar). A time
// is YYYY-MM-DD hh:mm:ss in local time, or "missing" for a file that is not created. Empty
// lines and lines starting with # are skipped. Throws std::runtime_error naming the line.
std::vector<BoardArea> ParseBoardDescription(std::string_view description);

// Writes FAREA.DAT and creates every file that has a time. A path "X:\dir\name" or a relative
// "dir\name" ("\" or "/") is laid out as dir/name below `board`, so a run maps drive X to the
// board directory (KORVEX_DRIVE_X); a rooted path without a drive is refused.
void LayOutBoard(const std::vector<BoardArea>& areas, const std::filesystem::path& board,
                 const BoardOptions& options = {});

}  // namespace tools

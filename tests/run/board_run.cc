#include "tests/run/board_run.h"

#include "console/cp437.h"
#include "planner/run_driver.h"
#include "tests/support/tmux_session.h"

namespace run_tests {
namespace {

constexpr std::string_view kEarlier = "1995-06-08 10:00:00";
constexpr std::string_view kLater = "1995-06-09 14:05:42";
constexpr std::string_view kEarlierShown = "06-08-95 10:00:00";
constexpr std::string_view kLaterShown = "06-09-95 14:05:42";

}  // namespace

BoardRun::BoardRun(bool interactive, dos::LookaheadWidth lookahead)
    : host_dos_(dos::DriveMap{{'C', dir_.path().string()}}, dir_.path().string(), lookahead),
      dos_(host_dos_),
      keyboard_(interactive) {}

void BoardRun::LayOut(std::string_view description, const tools::BoardOptions& options) {
  tools::LayOutBoard(tools::ParseBoardDescription(description), dir_.path(), options);
}

int BoardRun::Run(std::string_view command_tail) {
  // Small as they are, the test boards are looked up ahead when a width asks for it.
  planner::RunDriver driver({console_, dos_, keyboard_, std::string(command_tail), 0});
  const int status = driver.Run();
  failed_files_.clear();
  for (const planner::FailedFile& failed : driver.FailedFiles()) {
    failed_files_.push_back(failed.name + ": " + std::string(failed.error.Message()));
  }
  return status;
}

std::vector<std::string> BoardRun::ShownRows() const {
  return run_tests::ShownRows(Screen());
}

std::vector<std::string> ShownRows(const console::ScreenModel& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console::kScreenRows; ++row) {
    std::string shown(screen.Row(row));
    for (char& c : shown) {
      if (c == '\0') c = ' ';
    }
    shown.erase(shown.find_last_not_of(' ') + 1);
    rows.push_back(shown);
  }
  return rows;
}

std::vector<std::string> GlyphRows(const console::ScreenModel& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console::kScreenRows; ++row) {
    std::string shown;
    for (unsigned char cell : screen.Row(row)) shown += console::Cp437Glyph(cell);
    rows.push_back(testing_support::TrimRight(shown));
  }
  return rows;
}

std::string AreaLine(const std::string& name, bool due) {
  const std::string_view list_time = due ? kLater : kEarlier;
  const std::string_view index_time = due ? kEarlier : kLater;
  return name + " | " + name + ".lst | " + std::string(list_time) + " | " + name + ".idx | " +
         std::string(index_time) + "\n";
}

std::string ShownAreaRow(const std::string& name, bool due) {
  std::string row = name;
  row.resize(41, ' ');
  row += due ? kLaterShown : kEarlierShown;
  row += "    ";
  row += due ? kEarlierShown : kLaterShown;
  return row;
}

}  // namespace run_tests

// A DOSBox board end to end: directories and files with long lower-case host names, FAREA.DAT
// naming them by the short names DOSBox makes up, the drives from the board's dosbox.conf.
// DOSBox itself, through the probe, answers where each list and index is and what its date and
// time words are; kormak run with KORVEX_DOSBOX_CONF must find what DOSBox finds, show the
// stamps DOSBox's words make, and plan the areas those stamps make due.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dos/date_time_words.h"
#include "dos/dosbox_short_names.h"
#include "tests/run/kormak_process.h"
#include "tests/support/dosbox_probe.h"
#include "tests/support/expected_batch.h"
#include "tests/support/required_tool.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"
#include "tools/farea_record_builder.h"
#include "tools/host_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalTime;
using testing_support::ProbeAnswer;
using testing_support::TempDir;

// DOSBox gives host times in local time, as kormak does: both see the same zone.
constexpr char kZone[] = "EST5EDT,M3.2.0,M11.1.0";
constexpr int kNewArrivals = 12;
// Records from this many on are looked up ahead of the walk (planner/run_driver.h), so the
// board repeated to reach it takes the other path through the lookups.
constexpr size_t kRecordsLookedAhead = 256;

// How FAREA.DAT writes a path: from C:'s root, from the root of the current drive, from the
// board's directory (C:\BBS), from C:'s root in lower case, or by the long host names as they
// are, in capitals.
enum class Written { kDrive, kRooted, kRelative, kLowerCase, kHostNames };

// A list or an index: its host path below C:'s root and its time (none: not created); or, for
// a path whose names the host lacks, the DOS path as FAREA.DAT holds it.
struct AreaFile {
  std::string host;
  std::optional<std::time_t> time;
  std::string dos = "";
};

struct BoardArea {
  std::string name;
  AreaFile list;
  AreaFile index;
  Written written;
};

std::vector<BoardArea> Areas() {
  std::vector<BoardArea> areas;
  // Twenty-four long names of one prefix in one directory: FILELI~1 past ~9.
  constexpr Written kForms[] = {Written::kDrive, Written::kRelative, Written::kLowerCase,
                                Written::kRooted};
  for (int n = 1; n <= kNewArrivals; ++n) {
    const std::string file = "bbs/newarrivals/filelisting" + std::to_string(n);
    const std::time_t list = LocalTime(2024, 3, n, 8 + n, 30, 0);
    // Index an hour newer, a day older, or two seconds older (the least step of a time word).
    const std::time_t index = n % 3 == 0 ? list + 3600 : n % 3 == 1 ? list - 86400 : list - 2;
    areas.push_back({"New arrivals " + std::to_string(n),
                     {file + ".lst", list},
                     {file + ".idx", index},
                     kForms[n % std::size(kForms)]});
  }
  const auto at = [](int y, int mo, int d, int h, int mi, int s) {
    return LocalTime(y, mo, d, h, mi, s);
  };
  const std::vector<BoardArea> others = {
      {"Uploads of the week",
       {"bbs/newuploads/uploads of the week.txt", at(2023, 11, 4, 22, 15, 10)},
       {"bbs/newuploads/uploads.idx", at(2023, 11, 4, 22, 15, 8)},
       Written::kDrive},
      {"Read me first",
       {"bbs/newuploads/readme.first.lst", at(2022, 1, 1, 0, 0, 0)},
       {"bbs/newuploads/readme.idx", at(2022, 1, 1, 0, 0, 0)},
       Written::kRooted},
      {"Games",
       {"bbs/games/games.lst", at(1995, 6, 9, 14, 5, 42)},
       {"bbs/games/games.idx", at(1995, 6, 8, 10, 0, 0)},
       Written::kDrive},
      {"Games archive",
       {"bbs/games/gamesarchive.lst", at(1999, 12, 31, 23, 59, 58)},
       {"bbs/games/gamesarchive.idx", at(2000, 1, 1, 0, 0, 0)},
       Written::kRelative},
      {"Utilities",
       {"bbs/utilities/utilities.lst", at(2010, 5, 5, 5, 5, 4)},
       {"bbs/utilities/utilities.idx", at(2010, 5, 5, 5, 5, 4)},
       Written::kDrive},
      {"Old utilities, no index",
       {"bbs/utilities/utilities_old.lst", at(2008, 8, 8, 8, 8, 8)},
       {"bbs/utilities/oldutils.idx", std::nullopt},
       Written::kDrive},
      {"No list",
       {"bbs/newarrivals2/missing.lst", std::nullopt},
       {"bbs/newarrivals2/weekly arrivals.idx", at(2021, 2, 2, 12, 0, 0)},
       Written::kRelative},
      {"Weekly arrivals",
       {"bbs/newarrivals2/weekly arrivals.lst", at(2021, 2, 2, 12, 0, 2)},
       {"bbs/newarrivals2/weekly arrivals.idx", at(2021, 2, 2, 12, 0, 0)},
       Written::kLowerCase},
      {"Board archive, morning and evening",
       {"longboardfiles/archive.listing", at(2019, 7, 7, 7, 7, 7)},
       {"longboardfiles/archive.index", at(2019, 7, 7, 19, 7, 7)},
       Written::kRooted},
      {"Afternoon",
       {"longboardfiles/afternoon.lst", at(2019, 7, 8, 13, 0, 0)},
       {"longboardfiles/afternoon.idx", at(2019, 7, 8, 11, 59, 58)},
       Written::kDrive},
      {"Kept without an index",
       {"bbs/games/games.lst", at(1995, 6, 9, 14, 5, 42)},
       {"", std::nullopt, "X"},
       Written::kDrive},
      {"No such directory",
       {"", std::nullopt, "C:\\BBS\\NOSUCH~1\\FILES.LST"},
       {"", std::nullopt, "C:\\BBS\\NOSUCH~1\\FILES.IDX"},
       Written::kDrive},
      {"Long names as written",
       {"bbs/newarrivals/filelisting5.lst", LocalTime(2024, 3, 5, 13, 30, 0)},
       {"bbs/newarrivals/filelisting5.idx", LocalTime(2024, 3, 5, 13, 30, 0) - 2},
       Written::kHostNames},
  };
  areas.insert(areas.end(), others.begin(), others.end());
  return areas;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// DOSBox's name for every host entry below `root`, by its host path below it: each directory's
// entries handed over in the order the host lists them, as DOSBox's drive cache reads them.
void NameAsDosbox(const fs::path& root, const fs::path& directory,
                  std::map<std::string, std::string>& names) {
  dos::DosboxShortNames dosbox;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    names[fs::relative(entry.path(), root).generic_string()] = dosbox.Next(name).name.View();
    if (entry.is_directory()) NameAsDosbox(root, entry.path(), names);
  }
}

// The stamp kormak shows for DOSBox's words: MM-DD-YY hh:mm:ss on the 24-hour clock (years
// 1980 to 2079, which two digits tell apart). A file not found has the words 0 and 0.
std::string StampOf(const ProbeAnswer& answer) {
  const uint16_t date = answer.found ? answer.date : 0;
  const uint16_t time = answer.found ? answer.time : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", dos::MonthOf(date),
                dos::DayOf(date), dos::YearOf(date) % 100, dos::HourOf(time), dos::MinuteOf(time),
                dos::SecondOf(time));
  return text;
}

// An area is due when its list's words, date first, are above its index's.
bool ListIsNewer(const ProbeAnswer& list, const ProbeAnswer& index) {
  const auto words = [](const ProbeAnswer& a) {
    return a.found ? std::tuple(a.date, a.time) : std::tuple<uint16_t, uint16_t>(0, 0);
  };
  return words(list) > words(index);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream parts(line);
  for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

class DosboxBoardRunTest : public ::testing::Test {
 protected:
  const testing_support::ScopedTimeZone zone_{kZone};

  void LayOut() {
    for (const BoardArea& area : areas_) {
      for (const AreaFile* file : {&area.list, &area.index}) {
        if (file->time)
          testing_support::SetModificationTime(drive_.Write(file->host, file->host), *file->time);
      }
    }
    // FAREA.DAT is there before the names are made, so that DOSBox meets the same directory.
    drive_.Write("bbs/farea.dat", "");
    NameAsDosbox(drive_.path(), drive_.path(), names_);
  }

  // The path FAREA.DAT holds for `file`, written as `written` says.
  std::string DosPath(const AreaFile& file, Written written) const {
    if (!file.dos.empty()) return file.dos;
    std::string path;
    std::string below;
    for (const auto& component : fs::path(file.host)) {
      below = below.empty() ? component.string() : below + "/" + component.string();
      const auto named = names_.find(below);
      // A name the host lacks is written as it would be, in capitals.
      const bool as_host = written == Written::kHostNames || named == names_.end();
      path += "\\" + (as_host ? Upper(component.string()) : named->second);
    }
    switch (written) {
      case Written::kRooted:
        return path;
      case Written::kRelative:
        EXPECT_TRUE(path.starts_with("\\BBS\\")) << path;
        return path.substr(std::string("\\BBS\\").size());
      case Written::kLowerCase:
        return Lower("C:" + path);
      default:
        return "C:" + path;
    }
  }

  const std::vector<BoardArea> areas_ = Areas();
  TempDir drive_;  // C:
  TempDir work_;
  std::map<std::string, std::string> names_;
};

TEST_F(DosboxBoardRunTest, KormakFindsStampsAndPlansWhatDosboxFindsForItsShortNames) {
  KORMAK_REQUIRE_TOOL("dosbox");
  KORMAK_REQUIRE_TOOL("nasm");
  LayOut();
  const fs::path board = drive_.path() / "bbs";
  const std::string configuration =
      work_
          .Write("dosbox.conf",
                 "[autoexec]\n@echo off\nmount c " + drive_.path().string() + "\nc:\ncd \\bbs\n")
          .string();

  // Every path asked of DOSBox once, from C:\BBS as the board's configuration leaves it.
  struct Paths {
    std::string list, index;
    bool passed_over;
  };
  std::vector<Paths> paths;
  std::vector<testing_support::ProbeRequest> requests;
  std::map<std::string, size_t> asked;
  std::vector<tools::AreaFields> records;
  for (const BoardArea& area : areas_) {
    Paths p{DosPath(area.list, area.written), DosPath(area.index, area.written),
            area.index.dos.size() == 1};
    for (const std::string* path : {&p.list, &p.index}) {
      if (path == &p.index && p.passed_over) continue;
      if (asked.emplace(*path, requests.size()).second) {
        requests.push_back({testing_support::ProbeOp::kFindAll, *path});
      }
    }
    records.push_back({area.name, p.list, p.index});
    paths.push_back(p);
  }
  const testing_support::ProbeRun dosbox = testing_support::RunDosboxProbe(
      work_.path(), {configuration}, requests, {std::string("TZ=") + kZone});
  ASSERT_EQ(dosbox.error, "");
  // What DOSBox finds is the host file meant, by the name made for it here.
  for (const BoardArea& area : areas_) {
    for (const AreaFile* file : {&area.list, &area.index}) {
      const auto path = asked.find(DosPath(*file, area.written));
      if (path == asked.end() || !dosbox.answers[path->second].found) continue;
      SCOPED_TRACE(path->first);
      EXPECT_TRUE(file->time.has_value()) << "DOSBox finds a file that was not made";
      EXPECT_EQ(dosbox.answers[path->second].name, names_[file->host]);
    }
  }

  const std::vector<std::string> environment = {"KORVEX_DOSBOX_CONF=" + configuration,
                                                std::string("TZ=") + kZone};
  // The board once (looked up one by one), then repeated past the records looked up ahead.
  std::vector<tools::AreaFields> repeated;
  while (repeated.size() < kRecordsLookedAhead) {
    repeated.insert(repeated.end(), records.begin(), records.end());
  }
  size_t due_once = 0;
  for (const std::vector<tools::AreaFields>* farea : {&records, &repeated}) {
    SCOPED_TRACE(std::to_string(farea->size()) + " records");
    tools::WriteHostFile(board / "farea.dat", tools::MakeAreaFile(*farea));
    const run_tests::ProcessResult explained =
        run_tests::RunKormak(board, {"--explain"}, environment);
    EXPECT_EQ(explained.status, 0) << explained.errors;
    EXPECT_EQ(explained.errors, "");
    std::istringstream lines(explained.output);
    std::string expected_plan;
    size_t due = 0;
    for (size_t record = 0; record < farea->size(); ++record) {
      const size_t number = record + 1;
      const BoardArea& area = areas_[record % areas_.size()];
      const Paths& p = paths[record % areas_.size()];
      SCOPED_TRACE("area " + std::to_string(number) + ", " + area.name);
      std::string line;
      ASSERT_TRUE(std::getline(lines, line)) << "no line for the area";
      const std::vector<std::string> fields = Fields(line);
      ASSERT_EQ(fields.size(), 11u) << line;
      EXPECT_EQ(fields[0], std::to_string(number));
      EXPECT_EQ(fields[1], area.name);
      EXPECT_EQ(fields[2], p.list);
      EXPECT_EQ(fields[6], p.index);
      if (p.passed_over) {
        EXPECT_EQ(fields[10], "passed over");
        continue;
      }
      const ProbeAnswer& list = dosbox.answers[asked.at(p.list)];
      const ProbeAnswer& index = dosbox.answers[asked.at(p.index)];
      for (const auto& [answer, file, at] :
           {std::tuple(&list, &area.list, 3), std::tuple(&index, &area.index, 7)}) {
        SCOPED_TRACE(fields[at - 1]);
        EXPECT_EQ(fields[at] == "found", answer->found) << "kormak: " << fields[at];
        // A path relative to the board's directory leads to a host path relative to it.
        if (answer->found) {
          EXPECT_EQ((board / fields[at + 1]).lexically_normal(), drive_.path() / file->host);
        }
        EXPECT_EQ(fields[at + 2], StampOf(*answer)) << "DOSBox: " << *answer;
      }
      const bool newer = ListIsNewer(list, index);
      EXPECT_EQ(fields[10], newer ? "due" : "up to date");
      if (newer) {
        expected_plan += testing_support::AreaCommands(static_cast<int>(number));
        ++due;
      }
    }
    std::string extra;
    EXPECT_FALSE(std::getline(lines, extra)) << "a line for no area: " << extra;
    EXPECT_FALSE(fs::exists(board / "kormakx.bat")) << "--explain wrote a plan";
    if (farea == &records) due_once = due;

    const run_tests::ProcessResult planned = run_tests::RunKormak(board, {}, environment);
    EXPECT_EQ(planned.status, 0) << planned.errors;
    EXPECT_EQ(planned.errors, "");
    EXPECT_EQ(drive_.Read("bbs/kormakx.bat"), expected_plan);
    fs::remove(board / "kormakx.bat");
  }
  // The board is what it means to be: DOSBox finds most paths, some areas are due, some not.
  const auto found = std::count_if(dosbox.answers.begin(), dosbox.answers.end(),
                                   [](const ProbeAnswer& answer) { return answer.found; });
  EXPECT_GT(found, 2 * kNewArrivals);
  EXPECT_GT(due_once, 5u);
  EXPECT_LT(due_once, areas_.size() - 5);
}

}  // namespace

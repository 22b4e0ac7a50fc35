// Our find first against DOSBox's over one shared tree: a probe program of our own, run in
// DOSBox, searches the same search paths and writes the transfer area's fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dos/find_first_client.h"
#include "dos/host_dos.h"
#include "tests/support/required_tool.h"
#include "tests/support/run_tool.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::LocalTime;
using testing_support::SetModificationTime;
using testing_support::TempDir;

// DOSBox gives host times in local time too: both sides see the same zone.
constexpr char kZone[] = "EST5EDT,M3.2.0,M11.1.0";
constexpr int kDosboxSeconds = 120;

// One answer, as the probe writes it.
struct Answer {
  bool found = false;
  uint16_t code = 0;
  uint8_t attribute = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint32_t size = 0;
  std::string name;

  friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
    if (!a.found) return out << "error " << a.code;
    return out << "attribute " << std::hex << int{a.attribute} << " date " << a.date << " time "
               << a.time << std::dec << " size " << a.size << " name " << a.name;
  }
};

// "+ AA DDDD TTTT SSSSSSSS NAME" or "- CCCC".
Answer ParseProbeLine(const std::string& line) {
  Answer answer;
  std::istringstream fields(line);
  std::string sign;
  fields >> sign >> std::hex;
  if (sign == "-") {
    fields >> answer.code;
    return answer;
  }
  unsigned attribute = 0;
  fields >> attribute >> answer.date >> answer.time >> answer.size;
  answer.found = true;
  answer.attribute = static_cast<uint8_t>(attribute);
  fields.get();  // the blank before the name
  std::getline(fields, answer.name);
  return answer;
}

// Our answer, searched as the probe searches: its transfer area set, then find first.
Answer Search(dos::FindFirstClient& client, const std::string& search_path) {
  client.SetTransferArea(client.TransferAreaOffset());
  const dos::SearchOutcome outcome = client.FindFirst(0x3F, search_path);
  Answer answer;
  answer.found = outcome.found;
  if (!answer.found) {
    answer.code = outcome.code;
    return answer;
  }
  const dos::TransferAreaView area = client.TransferArea();
  answer.attribute = area.Attribute();
  answer.date = area.Date();
  answer.time = area.Time();
  answer.size = area.Size();
  answer.name = area.Name();
  return answer;
}

// What a known difference lets differ; everything else must still agree.
enum class Differs { kNothing, kCode, kFound, kAttribute, kStamp, kEntry };

struct KnownDifference {
  const char* search_path;
  Differs field;
};

// Where DOSBox (0.74) answers otherwise than DOS, or than we chose to, and why.
const KnownDifference kKnownDifferences[] = {
    // DOSBox answers 18 for any name it does not find; DOS answers 2 when there is no
    // wildcard.
    {"C:\\MISSING.TXT", Differs::kCode},
    {"C:\\SUB\\MISSING", Differs::kCode},
    {"C:\\.HIDDEN", Differs::kCode},
    // DOSBox shows a host name that is no 8.3 name only under a short name it makes up
    // ("LONGER~1.TEX"); we find it by its full name.
    {"C:\\LONGER NAME.TEXT", Differs::kFound},
    // DOSBox never sets the read-only bit; we set it when the owner may not write.
    {"C:\\LOCKED.TXT", Differs::kAttribute},
    // DOSBox packs years outside 1980-2107 without clamping them, so they wrap.
    {"C:\\OLD.TXT", Differs::kStamp},
    {"C:\\FUTURE.TXT", Differs::kStamp},
    // DOSBox gives devices the date and time words 0; DOS 3 and later the current ones.
    {"C:\\NUL", Differs::kStamp},
    {"C:\\SUB\\NUL.TXT", Differs::kStamp},
    {"CON", Differs::kStamp},
    {"C:\\AUX", Differs::kStamp},
    {"C:\\PRN.DAT", Differs::kStamp},
    {"C:\\LPT1", Differs::kStamp},
    {"C:\\COM1", Differs::kStamp},
    // DOSBox has no CLOCK$ device, nor COM2 to COM4 or LPT2 and LPT3.
    {"C:\\CLOCK$", Differs::kFound},
    {"C:\\COM3", Differs::kFound},
    {"C:\\LPT2", Differs::kFound},
    // DOSBox reports its own volume label for a wildcard in a drive's root when the mask has
    // the volume bit; our drives have no volume label.
    {"C:\\*.", Differs::kEntry},
    // A final ".." goes up for us, to the root, which names no entry; DOSBox searches for
    // ".." in SUB and reports SUB's "." entry.
    {"C:\\SUB\\..", Differs::kFound},
    // A root or a path ending in a separator names no entry: we answer 3, DOSBox 18.
    {"C:\\", Differs::kCode},
    {"C:\\SUB\\", Differs::kCode},
};

const char* const kSearchPaths[] = {
    // Case, 8.3 cutting, blanks, wildcards with one match.
    "C:\\FILES.LST",
    "c:\\files.lst",
    "C:\\FILES.LSTX",
    "C:\\FILES.LST  ",
    "C:\\FILES   .LST",
    "C:\\FILES.L?T",
    "C:\\F*.LST",
    "C:\\FILES.?",
    "C:\\README",
    "C:\\README.",
    "C:\\R*",
    "C:\\ro*.*",
    "C:\\NOEXT.",
    "C:\\A.B.C",
    // Directories, "." and "..", separators, drive-relative paths.
    "C:\\SUB",
    "C:\\SUB\\*.*",
    "C:\\SUB\\?",
    "C:\\SUB\\O*.*",
    "C:\\SUB\\*.TXT",
    "C:\\SUB\\DEEPER",
    "C:\\SUB\\DEEPER\\LEAF.TXT",
    "C:\\SUB\\DEEPER\\*.*",
    "C:\\SUB\\..\\FILES.IDX",
    "C:\\..\\FILES.IDX",
    "C:\\SUB\\.\\ONE.TXT",
    "C:\\SUB\\.",
    "C:\\SUB\\\\ONE.TXT",
    "C:/SUB/ONE.TXT",
    "C:\\area1\\index.idx",
    "C:FILES.LST",
    // Attributes and times.
    "C:\\LOCKED.TXT",
    "C:\\OLD.TXT",
    "C:\\FUTURE.TXT",
    "C:\\ODD.TXT",
    // Failures.
    "C:\\MISSING.TXT",
    "C:\\SUB\\MISSING",
    "C:\\MISS*.*",
    "C:\\NOWHERE\\FILES.LST",
    "C:\\S*\\ONE.TXT",
    "X:\\FILES.LST",
    "C:\\FILES.LST\\X",
    "C:\\NOWHERE\\NUL",
    "C:\\LONGER NAME.TEXT",
    "C:\\.HIDDEN",
    "C:\\",
    "C:\\SUB\\",
    "C:\\SUB\\..",
    // Devices.
    "C:\\NUL",
    "C:\\SUB\\NUL.TXT",
    "CON",
    "C:\\AUX",
    "C:\\PRN.DAT",
    "C:\\LPT1",
    "C:\\COM1",
    "C:\\CLOCK$",
    "C:\\COM3",
    "C:\\LPT2",
    // A root wildcard.
    "C:\\*.",
};

const KnownDifference* DifferenceFor(const std::string& search_path) {
  for (const KnownDifference& known : kKnownDifferences) {
    if (search_path == known.search_path) return &known;
  }
  return nullptr;
}

// Everything that the difference does not cover must agree; the difference itself must
// still show, so that the table stays true.
void Compare(const Answer& ours, const Answer& dosbox, const KnownDifference* known) {
  const Differs field = known != nullptr ? known->field : Differs::kNothing;
  if (field == Differs::kFound) {
    EXPECT_NE(ours.found, dosbox.found) << "no longer differs: " << dosbox;
    return;
  }
  ASSERT_EQ(ours.found, dosbox.found) << "ours: " << ours << "; DOSBox: " << dosbox;
  if (!ours.found) {
    if (field == Differs::kCode) {
      EXPECT_NE(ours.code, dosbox.code) << "no longer differs";
    } else {
      EXPECT_EQ(ours.code, dosbox.code);
    }
    return;
  }
  if (field == Differs::kEntry) {
    EXPECT_NE(ours.name, dosbox.name) << "no longer differs";
    return;
  }
  EXPECT_EQ(ours.name, dosbox.name);
  if (field == Differs::kAttribute) {
    EXPECT_NE(ours.attribute, dosbox.attribute) << "no longer differs";
  } else {
    EXPECT_EQ(ours.attribute, dosbox.attribute);
  }
  if (field == Differs::kStamp) {
    EXPECT_TRUE(ours.date != dosbox.date || ours.time != dosbox.time) << "no longer differs";
  } else {
    EXPECT_EQ(ours.date, dosbox.date);
    EXPECT_EQ(ours.time, dosbox.time);
  }
  // DOSBox reports a directory's host size; DOS reports 0 for directories.
  if ((ours.attribute & 0x10) == 0) {
    EXPECT_EQ(ours.size, dosbox.size);
  }
}

class DosboxCrossCheck : public ::testing::Test {
 protected:
  const testing_support::ScopedTimeZone zone_{kZone};

  // The shared tree, with fixed times (local time in kZone).
  void LayOutTree(const TempDir& tree) {
    const auto at = [&](std::string_view relative, std::string_view bytes, std::time_t when) {
      SetModificationTime(tree.Write(relative, bytes), when);
    };
    const std::time_t ordinary = LocalTime(2020, 7, 4, 13, 14, 15);
    at("files.lst", "list", LocalTime(2001, 2, 3, 4, 5, 7));
    at("FILES.IDX", "index", LocalTime(1999, 12, 31, 23, 59, 59));
    at("readme", "readme text", ordinary);
    at("locked.txt", "locked", ordinary);
    std::filesystem::permissions(tree.path() / "locked.txt", std::filesystem::perms::owner_read);
    at("noext.", "x", ordinary);
    at("longer name.text", "long", ordinary);
    at(".hidden", "hidden", ordinary);
    at("old.txt", "old", LocalTime(1979, 6, 1, 12, 0, 0));
    at("future.txt", "future", LocalTime(2108, 3, 1, 10, 0, 0));
    at("odd.txt", "odd", LocalTime(2010, 10, 10, 10, 10, 11));
    at("SUB/one.txt", "one", LocalTime(2015, 1, 2, 3, 4, 6));
    at("SUB/nul.txt", "hidden by the device", ordinary);
    at("SUB/deeper/leaf.txt", "leaf", LocalTime(2024, 2, 29, 23, 59, 58));
    at("area1/Index.Idx", "idx", ordinary);
    SetModificationTime(tree.path() / "SUB/deeper", LocalTime(2011, 11, 11, 11, 11, 11));
    SetModificationTime(tree.path() / "SUB", LocalTime(2012, 12, 12, 12, 12, 12));
    SetModificationTime(tree.path() / "area1", ordinary);
  }
};

TEST_F(DosboxCrossCheck, FindFirstAgreesWithDosboxOnEverySearchPath) {
  KORMAK_REQUIRE_TOOL("dosbox");
  KORMAK_REQUIRE_TOOL("nasm");
  TempDir work;
  TempDir tree;
  LayOutTree(tree);
  const std::filesystem::path probe = work.MakeDir("probe");
  ASSERT_EQ(testing_support::RunTool({"nasm", "-f", "bin", "-o", (probe / "PROBE.COM").string(),
                                      KORMAK_FIND_FIRST_PROBE_SOURCE},
                                     {}, work.path() / "nasm.log"),
            0)
      << work.Read("nasm.log");
  std::string list;
  for (const char* search_path : kSearchPaths) list += std::string(search_path) + "\r\n";
  work.Write("probe/PATHS.TXT", list);
  work.Write("dosbox.conf",
             "[dosbox]\nmemsize=16\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
             "[speaker]\npcspeaker=false\ntandy=off\n[sblaster]\nsbtype=none\n"
             "[gus]\ngus=false\n[midi]\nmpu401=none\n[serial]\nserial1=dummy\n"
             "serial2=disabled\n[dos]\nxms=false\nems=false\numb=false\n"
             "[autoexec]\nmount c \"" +
                 tree.path().string() + "\"\nmount d \"" + probe.string() +
                 "\"\nd:\nPROBE.COM PATHS.TXT > OUT.TXT\nexit\n");
  const int status =
      testing_support::RunTool({"timeout", std::to_string(kDosboxSeconds), "dosbox", "-conf",
                                (work.path() / "dosbox.conf").string()},
                               {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                std::string("TZ=") + kZone, "HOME=" + work.path().string()},
                               work.path() / "dosbox.log");
  ASSERT_EQ(status, 0) << work.Read("dosbox.log");

  std::istringstream output(work.Read("probe/OUT.TXT"));
  dos::HostDos dos(dos::DriveMap{{'C', tree.path().string()}}, tree.path().string());
  dos::FindFirstClient search(dos);
  for (const char* search_path : kSearchPaths) {
    SCOPED_TRACE(search_path);
    std::string line;
    ASSERT_TRUE(std::getline(output, line)) << "the probe's output ends early";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Compare(Search(search, search_path), ParseProbeLine(line), DifferenceFor(search_path));
  }
}

TEST(KnownDifferencesTable, EveryEntryIsASearchPathThatIsChecked) {
  for (const KnownDifference& known : kKnownDifferences) {
    bool checked = false;
    for (const char* search_path : kSearchPaths) {
      checked |= std::string_view(search_path) == known.search_path;
    }
    EXPECT_TRUE(checked) << known.search_path;
  }
}

}  // namespace

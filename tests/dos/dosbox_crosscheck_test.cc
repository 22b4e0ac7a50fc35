// Our DOS services against DOSBox's over one shared tree: a probe program of our own, run in
// one DOSBox session, opens (3Dh) and finds first (4Eh, masks 00h, 10h and 3Fh) a table of
// tricky paths and a few hundred generated ones, from the root and from a subdirectory, and
// writes every answer. Each disagreement must be a known difference with its reason, and each
// known difference must still show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/current_drive.h"
#include "dos/directory_listing.h"
#include "dos/dos_name.h"
#include "dos/dosbox_short_names.h"
#include "dos/find_first_client.h"
#include "dos/host/host_directory.h"
#include "dos/host_dos.h"
#include "tests/support/dosbox_probe.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/required_tool.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::LocalTime;
using testing_support::SetModificationTime;
using testing_support::TempDir;

// DOSBox gives host times in local time too: both sides see the same zone.
constexpr char kZone[] = "EST5EDT,M3.2.0,M11.1.0";
constexpr uint8_t kDirectoryAttribute = 0x10;

// What the probe does with a path: find first with a mask, or open for reading.
using Op = testing_support::ProbeOp;
constexpr Op kOps[] = {Op::kFindFiles, Op::kFindDirectories, Op::kFindAll, Op::kOpen};
using Answer = testing_support::ProbeAnswer;

uint16_t MaskOf(Op op) {
  switch (op) {
    case Op::kFindFiles:
      return 0x00;
    case Op::kFindDirectories:
      return 0x10;
    default:
      return 0x3F;
  }
}

// The current directories the requests are made from: C:'s root and C:\SUB.
enum class From { kRoot, kSub };

struct Request {
  From from;
  Op op;
  std::string path;
};

// Our answer, asked as the probe asks.
Answer Ask(dos::HostDos& dos, dos::FindFirstClient& client, const Request& request) {
  Answer answer;
  if (request.op == Op::kOpen) {
    const dos::DosResult<dos::FileHandle> file = dos.Open(request.path, dos::OpenMode::kRead);
    answer.found = file.ok();
    if (file.ok()) {
      dos.Close(file.value());
    } else {
      answer.code = file.error().Code();
    }
    return answer;
  }
  client.SetTransferArea(client.TransferAreaOffset());
  const dos::SearchOutcome outcome = client.FindFirst(MaskOf(request.op), request.path);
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
enum class Differs {
  kFound,      // one finds (or opens), the other does not
  kCode,       // both fail, with other codes
  kAttribute,  // the same entry, another attribute byte
  kStamp,      // the same entry, other date and time words
  kEntry,      // both find, other entries
  kAnything,   // whatever the two answer
};

using Applies = std::function<bool(const Request&, const Answer& ours, const Answer& dosbox)>;

struct KnownDifference {
  const char* what;
  Differs field;
  Applies applies;
};

// The ways two answers differ (a directory's size does not count: DOSBox gives its host
// size, DOS 0).
struct Disagreement {
  bool found = false, code = false, entry = false, attribute = false, stamp = false;

  explicit Disagreement(const Answer& ours, const Answer& dosbox) {
    found = ours.found != dosbox.found;
    if (found) return;
    code = ours.code != dosbox.code;
    entry = ours.name != dosbox.name ||
            ((ours.attribute & kDirectoryAttribute) == 0 && ours.size != dosbox.size);
    attribute = ours.attribute != dosbox.attribute;
    stamp = ours.date != dosbox.date || ours.time != dosbox.time;
  }
  bool Any() const { return found || code || entry || attribute || stamp; }
  bool Within(Differs field) const {
    switch (field) {
      case Differs::kFound:
        return found;
      case Differs::kCode:
        return code && !entry && !attribute && !stamp;
      case Differs::kAttribute:
        return attribute && !code && !entry && !stamp;
      case Differs::kStamp:
        return stamp && !code && !entry && !attribute;
      case Differs::kEntry:
        return !found && !code;
      case Differs::kAnything:
        return true;
    }
    return false;
  }
};

// A path taken apart as the rules below need it: the drive, and the components between
// separators, each without the blanks that end it.
struct PathParts {
  bool drive = false;
  std::vector<std::string> components;

  explicit PathParts(std::string_view path) {
    drive = path.size() >= 2 && path[1] == ':';
    if (drive) path.remove_prefix(2);
    size_t start = 0;
    while (start <= path.size()) {
      const size_t end = std::min(path.find_first_of("\\/", start), path.size());
      std::string component(path.substr(start, end - start));
      component.erase(component.find_last_not_of(' ') + 1);
      components.push_back(component);
      start = end + 1;
    }
  }
};

bool IsDots(const std::string& component) {
  return !component.empty() && component.find_first_not_of('.') == std::string::npos;
}

// How many directories a run of dots climbs in DOSBox: ".." one, "..." two.
int Climb(const std::string& dots) {
  return static_cast<int>(dots.size()) - 1;
}

// The path leads, by its names alone, to the directory it starts from or above it (a drive's
// root for a drive path, the current directory for another).
bool LeadsToItsStartOrAbove(const std::string& path) {
  const PathParts parts(path);
  int depth = 0;
  int lowest = 0;
  for (const std::string& component : parts.components) {
    if (component.empty() || component == ".") continue;
    depth += IsDots(component) ? -Climb(component) : 1;
    lowest = std::min(lowest, depth);
  }
  return depth <= 0 || lowest < 0;
}

bool HasHighByte(const std::string& path) {
  return std::any_of(path.begin(), path.end(), [](char c) { return (c & 0x80) != 0; });
}

bool IsWildcardSearch(const Request& request) {
  return request.op != Op::kOpen &&
         PathParts(request.path).components.back().find_first_of("*?") != std::string::npos;
}

Applies Holds(std::string piece) {
  return [piece](const Request& request, const Answer&, const Answer&) {
    return request.path.find(piece) != std::string::npos;
  };
}
Applies HoldsOneOf(std::vector<std::string> pieces) {
  return [pieces](const Request& request, const Answer&, const Answer&) {
    return std::any_of(pieces.begin(), pieces.end(), [&request](const std::string& piece) {
      return request.path.find(piece) != std::string::npos;
    });
  };
}
Applies Satisfies(std::function<bool(const Request&)> test) {
  return [test](const Request& request, const Answer&, const Answer&) { return test(request); };
}

// Host names that are no 8.3 names, in C:\\LFN: more than nine that share their first letters
// (a directory among them), blanks, dots, lower case, characters DOS refuses.
const char* const kLongFileNames[] = {
    "longname1.txt",  "longname2.txt",  "longname3.txt",   "longname4.txt",   "longname5.txt",
    "longname6.txt",  "longname7.txt",  "longname8.txt",   "longname9.txt",   "longname10.txt",
    "longname11.txt", "longname12.txt", "longnb.txt",      "toolongname.txt", "my file.txt",
    "a.b.c",          "foo.tar.gz",     "readme.markdown", "lower.txt",       "Mixed.Txt",
    "a+b.txt",        "x[1].lst",       "semi;colon",      "noext.",          ".hidden",
    " lead.txt",      "ab.html",        "ab.xhtml",
};
const char* const kLongDirectoryNames[] = {"newarrivals", "board files", "longnamedir",
                                           "sub.dir.x"};
// Searches over the long names; each directory's made-up name is also searched inside.
const char* const kLongNameWildcards[] = {
    "*.*",        "*",     "*.TXT",  "LONG*",   "LONGNA~?.TXT", "LONGN~1?.*", "*~1*", "*.",
    "H*",         "N*",    "B*",     "A*.*",    "AB~?.*",       "X*.*",       "M*.*", "????????.?",
    "?????~??.*", "*.MAR", "SUB*.*", "LONG*.*", "L*.T*",        "?O*.*",
};

const std::vector<std::string> kDevices = {"NUL", "CON", "AUX", "PRN", "LPT1", "COM1"};

// Where DOSBox (0.74) answers otherwise than DOS, or than we chose to, and why; the first
// that applies to a disagreement is the one that counts.
const std::vector<KnownDifference>& KnownDifferences() {
  static const std::vector<KnownDifference> differences = {
      // DOSBox's open answers 2 where a directory on the way is missing or a file; DOS answers
      // 3 (path not found) as its find first does.
      {"open through a missing directory", Differs::kCode,
       [](const Request& request, const Answer& ours, const Answer& dosbox) {
         return request.op == Op::kOpen && ours.code == 3 && dosbox.code == 2;
       }},
      // A path ending in "." names the directory before it, for a search as for an open (which
      // then fails with 2 when it is missing); DOSBox's open answers 3.
      {"open of a path ending in \".\"", Differs::kCode,
       [](const Request& request, const Answer&, const Answer&) {
         return request.op == Op::kOpen && PathParts(request.path).components.back() == ".";
       }},
      // DOSBox lists its own entries in a drive's root, which a DOS root does not hold: its
      // volume label (for a mask with 08h), "." and "..", and short names it makes up for
      // host names that are no 8.3 names (".hidden" as HIDDEN~1, LONGER~1.TEX).
      {"DOSBox's own entries in a root", Differs::kAnything, Satisfies([](const Request& request) {
         const PathParts parts(request.path);
         const auto names = std::count_if(parts.components.begin(), parts.components.end(),
                                          [](const std::string& c) { return !c.empty(); });
         return IsWildcardSearch(request) && names == 1 &&
                (parts.drive || request.from == From::kRoot);
       })},
      // DOS takes no "+" in a name (path not found); DOSBox does, and shows a host name that
      // holds one as it is, so it finds that by its name.
      {"a host name with a \"+\"", Differs::kFound, HoldsOneOf({"A+B.TXT", "a+b.txt"})},
      // DOSBox never sets the read-only bit; we set it when the owner may not write.
      {"the read-only bit", Differs::kAttribute, Holds("LOCKED.TXT")},
      // DOSBox packs years outside 1980-2107 without clamping them, so they wrap.
      {"a year before 1980", Differs::kStamp, Holds("OLD.TXT")},
      {"a year after 2107", Differs::kStamp, Holds("FUTURE.TXT")},
      // DOSBox has no CLOCK$ device, nor COM2 to COM4 or LPT2 and LPT3.
      {"devices DOSBox lacks", Differs::kAnything, HoldsOneOf({"CLOCK$", "COM3", "LPT2"})},
      // We open no device: the tool reads files, and CON would wait for a key.
      {"opening a device", Differs::kFound,
       [](const Request& request, const Answer& ours, const Answer& dosbox) {
         return request.op == Op::kOpen && !ours.found && dosbox.found &&
                HoldsOneOf(kDevices)(request, ours, dosbox);
       }},
      // DOSBox gives devices the date and time words 0; DOS 3 and later the current ones.
      {"the stamp of a device", Differs::kStamp, HoldsOneOf(kDevices)},
      // Of two host names for one DOS name (dup.txt, DUP.TXT) we take the exact spelling and
      // else the first in DOS byte order; DOSBox the first its cache holds.
      {"two host names for one DOS name", Differs::kEntry, Holds("dup.txt")},
      // DOS takes no "+" in a name (path not found); DOSBox does, and finds no such file.
      {"a \"+\" in a name", Differs::kCode, Holds("+")},
      // DOS takes every byte from 80h on in a name; DOSBox refuses most of them (path not
      // found), so it never sees such host names.
      {"bytes above 127", Differs::kAnything,
       Satisfies([](const Request& request) { return HasHighByte(request.path); })},
      // DOSBox drops every blank of a path; DOS takes the blanks that end a component as
      // padding and keeps the others as part of the name ("FI LES.LST" is no FILES.LST).
      {"a blank inside a name", Differs::kAnything, Satisfies([](const Request& request) {
         const PathParts parts(request.path);
         return std::any_of(parts.components.begin(), parts.components.end(),
                            [](const std::string& c) { return c.find(' ') != std::string::npos; });
       })},
      // A path that begins with a blank: DOSBox answers "file not found" at once, we "path
      // not found" for a directory of blanks (or "no more files" for a name of blanks).
      {"a path that begins with a blank", Differs::kCode,
       Satisfies([](const Request& request) { return request.path.starts_with(' '); })},
      // DOSBox reads "..." as two levels up, as Windows 95 does; MS-DOS has no such name.
      {"three dots", Differs::kAnything, Holds("...")},
      // A path that leads to where it starts or above names a directory, no entry, for us
      // (path not found); DOSBox reports the directory's own entry, "." in a drive's root.
      {"a path that names its start or climbs above it", Differs::kAnything,
       Satisfies([](const Request& request) { return LeadsToItsStartOrAbove(request.path); })},
      // A name that ".." takes away again is not looked at by us, as DOS's own taking apart
      // of a path (TRUENAME) does; DOSBox checks its characters first.
      {"a name that \"..\" takes away", Differs::kAnything, Satisfies([](const Request& request) {
         const PathParts parts(request.path);
         for (size_t i = 0; i + 1 < parts.components.size(); ++i) {
           if (parts.components[i + 1] == ".." && !IsDots(parts.components[i])) return true;
         }
         return false;
       })},
      // DOSBox answers 2 for a final name with a second dot (its name check ends there); no
      // entry can have such a name: 18 for a search, as for any name a directory lacks, and
      // 3 where a directory on the way is missing.
      {"a second dot in the final name", Differs::kCode, Satisfies([](const Request& request) {
         const std::string last = PathParts(request.path).components.back();
         return !IsDots(last) && std::count(last.begin(), last.end(), '.') > 1;
       })},
      // A path ending in a separator names no entry: we answer 3, DOSBox 18.
      {"a path ending in a separator", Differs::kCode, Satisfies([](const Request& request) {
         return request.path.ends_with('\\') || request.path.ends_with('/');
       })},
  };
  return differences;
}

const char* const kTrickyPaths[] = {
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
    // Devices, also as components.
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
    "C:\\NUL\\FILES.LST",
    "C:\\SUB\\CON\\ONE.TXT",
    // Host directories named like devices: entered, as DOSBox enters them.
    "C:\\LPT1\\FAREA.DAT",
    "C:\\LPT1\\F*.*",
    "C:\\CON.TXT\\X.LST",
    // A root wildcard.
    "C:\\*.",
    // Blanks before, inside and after components; what the command line leaves.
    "C:   \\FILES.LST",
    "C:\\SUB\\   \\ONE.TXT",
    "C:\\SUB   \\ONE.TXT",
    "C:\\SUB\\.   \\ONE.TXT",
    "C:\\SUB\\..   \\FILES.LST",
    ".   \\FILES.LST",
    "..   \\FILES.LST",
    "  \\FILES.LST",
    "C:\\ FILES.LST",
    "C:\\FI LES.LST",
    "C:\\FILES .LST",
    "C:\\FILES. LST",
    // ".", "..", "..." as names and components, relative paths.
    ".",
    "..",
    "...",
    "FILES.LST",
    "ONE.TXT",
    "..\\FILES.LST",
    "SUB\\ONE.TXT",
    "DEEPER\\LEAF.TXT",
    "C:\\SUB\\DEEPER\\...\\FILES.LST",
    "C:\\...",
    // Characters DOS refuses in names.
    "C:\\FIL;ES.LST",
    "C:\\FI=LES.LST",
    "C:\\FI+LES.LST",
    "C:\\FI,LES.LST",
    "C:\\[FILES].LST",
    "C:\\FI|LES.LST",
    "C:\\FI<LES.LST",
    "C:\\FI\"LES.LST",
    "C:\\FI\x01LES.LST",
    "C:\\SU;B\\ONE.TXT",
    // Wildcards in every position.
    "*",
    "*.*",
    "?ILES.LST",
    "FILE?.LST",
    "FILES.*",
    "F*S.LST",
    "FILES.L*T",
    "C:\\SUB\\*",
    "C:\\SUB\\*.",
    "C:\\*\\ONE.TXT",
    "C:\\SUB\\DEEP?R\\LEAF.TXT",
    "C:\\????????.???",
    // Bytes above 127, host names in several cases, two host names for one DOS name.
    "C:\\CAF\xc3\xa9.TXT",
    "C:\\caf\xc3\xa9.txt",
    "C:\\CAF*.*",
    "C:\\DUP.TXT",
    "C:\\dup.txt",
    "C:\\Dup.Txt",
    "C:\\DU?.TXT",
    "C:\\Area1\\INDEX.IDX",
};

// Pieces the generator joins into paths.
const char* const kGeneratedPieces[] = {
    "SUB",        "sub",
    "Sub  ",      "DEEPER",
    "deeper",     "AREA1",
    "FILES.LST",  "files.lst",
    "FILES.IDX",  "README",
    "ONE.TXT",    "LEAF.TXT",
    "INDEX.IDX",  "MISSING",
    "NOWHERE",    "*",
    "*.*",        "?",
    "F*.LST",     "FILES.L?T",
    "S?B",        ".",
    "..",         "...",
    "  ",         ".  ",
    "..  ",       "FILES   .LST",
    "FI LES.LST", "NUL",
    "CON",        "FI;LES.LST",
    "A=B",        "CAF\xc3\xa9.TXT",
    "A.B.C",      "FILES.LSTX",
    "DUP.TXT",    "dup.txt",
    "NOEXT.",     "ODD.TXT",
};

// `count` paths from a fixed seed, so that every run asks the same: drive-rooted ones and
// ones relative to the current directory, one to three pieces, either separator.
std::vector<std::string> GeneratedPaths(size_t count) {
  std::mt19937 random(12);
  const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<std::string> paths;
  while (paths.size() < count) {
    std::string path = pick(3) != 0 ? "C:\\" : "";
    const size_t pieces = 1 + pick(3);
    for (size_t i = 0; i < pieces; ++i) {
      if (i > 0) path += pick(6) == 0 ? "/" : "\\";
      path += kGeneratedPieces[pick(std::size(kGeneratedPieces))];
    }
    paths.push_back(path);
  }
  return paths;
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
    at("caf\xc3\xa9.txt", "high bytes", ordinary);
    at("dup.txt", "lower", LocalTime(2003, 3, 3, 3, 3, 4));
    at("DUP.TXT", "upper!", LocalTime(2004, 4, 4, 4, 4, 4));
    at("SUB/one.txt", "one", LocalTime(2015, 1, 2, 3, 4, 6));
    at("SUB/nul.txt", "hidden by the device", ordinary);
    at("SUB/files.lst", "the list in SUB", LocalTime(2016, 6, 6, 6, 6, 6));
    at("SUB/deeper/leaf.txt", "leaf", LocalTime(2024, 2, 29, 23, 59, 58));
    at("area1/Index.Idx", "idx", ordinary);
    at("lpt1/farea.dat", "in a directory named like a device", ordinary);
    at("con.txt/x.lst", "in another", ordinary);
    SetModificationTime(tree.path() / "SUB/deeper", LocalTime(2011, 11, 11, 11, 11, 11));
    SetModificationTime(tree.path() / "SUB", LocalTime(2012, 12, 12, 12, 12, 12));
    SetModificationTime(tree.path() / "area1", ordinary);
    for (const char* name : kLongFileNames) at(std::string("LFN/") + name, name, ordinary);
    for (const char* name : kLongDirectoryNames) {
      SetModificationTime(tree.MakeDir(std::string("LFN/") + name), ordinary);
    }
    at("LFN/newarrivals/files.lst", "new list", ordinary);
    SetModificationTime(tree.path() / "LFN/newarrivals", LocalTime(2014, 4, 1, 8, 9, 10));
    SetModificationTime(tree.path() / "LFN", ordinary);
    SetModificationTime(tree.path(), LocalTime(2013, 1, 1, 1, 1, 2));
  }

  static std::vector<Request> Requests() {
    std::vector<Request> requests;
    for (const From from : {From::kRoot, From::kSub}) {
      for (const char* path : kTrickyPaths) {
        for (const Op op : kOps) requests.push_back({from, op, path});
      }
    }
    // Each generated path with every op, from one of the two directories.
    std::mt19937 random(27);
    for (const std::string& path : GeneratedPaths(kGenerated)) {
      const From from = random() % 2 == 0 ? From::kRoot : From::kSub;
      for (const Op op : kOps) requests.push_back({from, op, path});
    }
    return requests;
  }

  // Each name in C:\\LFN by the name DOSBox makes up for it (made here from the host's order, as
  // DOSBox makes it), cut to 8.3 and as written; the wildcards over them.
  static std::vector<Request> LongNameRequests(const TempDir& tree) {
    std::vector<std::string> paths;
    const auto add = [&paths](const std::string& path) {
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    };
    dos::DosboxShortNames dosbox;
    for (const auto& entry : std::filesystem::directory_iterator(tree.path() / "LFN")) {
      const std::string name = entry.path().filename().string();
      const std::string made_up(dosbox.Next(name).name.View());
      for (const std::string& written :
           {made_up, std::string(dos::CutToShortName(name).View()), name}) {
        add("C:\\LFN\\" + written);
      }
      if (entry.is_directory()) {
        add("C:\\LFN\\" + made_up + "\\*.*");
        add("C:\\LFN\\" + made_up + "\\FILES.LST");
      }
    }
    for (const char* wildcard : kLongNameWildcards) add(std::string("C:\\LFN\\") + wildcard);
    std::vector<Request> requests;
    for (const std::string& path : paths) {
      for (const Op op : kOps) requests.push_back({From::kRoot, op, path});
    }
    for (const Op op : kOps) requests.push_back({From::kSub, op, "..\\LFN\\NEWARR~1\\FILES.LST"});
    return requests;
  }

  static constexpr size_t kGenerated = 300;
};

std::string Describe(const Request& request) {
  return std::string(request.from == From::kRoot ? "from C:\\" : "from C:\\SUB") + ", " +
         static_cast<char>(request.op) + " \"" + request.path + "\"";
}

// Runs `requests` through the probe in DOSBox over `tree` and through our DOS services, and
// checks that every disagreement is a known difference; returns how often each showed.
std::vector<int> CompareWithDosbox(const TempDir& work, const TempDir& tree,
                                   const std::vector<Request>& requests) {
  std::vector<int> shown(KnownDifferences().size(), 0);
  // The probe starts in C:'s root but is told its directory before the first request; the
  // answers to those changes of directory are left out of `answers`.
  std::vector<testing_support::ProbeRequest> asked;
  std::vector<size_t> answer_of;
  const Request* previous = nullptr;
  for (const Request& request : requests) {
    if (previous == nullptr || previous->from != request.from) {
      asked.push_back({Op::kChangeDirectory, request.from == From::kRoot ? "\\" : "\\SUB"});
    }
    answer_of.push_back(asked.size());
    asked.push_back({request.op, request.path});
    previous = &request;
  }
  const std::filesystem::path configuration =
      work.Write("tree.conf", "[autoexec]\nmount c \"" + tree.path().string() + "\"\nc:\n");
  const testing_support::ProbeRun run =
      testing_support::RunDosboxProbe(work.path(), {configuration}, asked,
                                      {std::string("TZ=") + kZone, "HOME=" + work.path().string()});
  EXPECT_EQ(run.error, "");

  // The probe runs on C:, in its root and in C:\SUB: there, as kormak run in those
  // directories, the paths without a drive letter are on C:.
  const dos::DriveMap drives{{'C', tree.path().string()}};
  dos::HostDos from_root(drives, dos::CurrentDirectoryAmong(drives, tree.path().string()));
  dos::HostDos from_sub(drives, dos::CurrentDirectoryAmong(drives, (tree.path() / "SUB").string()));
  dos::FindFirstClient root_client(from_root);
  dos::FindFirstClient sub_client(from_sub);
  for (size_t i = 0; i < requests.size() && answer_of[i] < run.answers.size(); ++i) {
    const Request& request = requests[i];
    SCOPED_TRACE(Describe(request));
    if (asked[answer_of[i] - 1].op == Op::kChangeDirectory) {
      EXPECT_TRUE(run.answers[answer_of[i] - 1].found)
          << "the probe could not change its directory";
    }
    const Answer& dosbox = run.answers[answer_of[i]];
    const Answer ours = request.from == From::kRoot ? Ask(from_root, root_client, request)
                                                    : Ask(from_sub, sub_client, request);
    const Disagreement disagreement(ours, dosbox);
    if (!disagreement.Any()) continue;
    size_t known = 0;
    while (known < KnownDifferences().size() &&
           !KnownDifferences()[known].applies(request, ours, dosbox)) {
      ++known;
    }
    if (known == KnownDifferences().size()) {
      ADD_FAILURE() << "ours: " << ours << "; DOSBox: " << dosbox;
      continue;
    }
    EXPECT_TRUE(disagreement.Within(KnownDifferences()[known].field))
        << KnownDifferences()[known].what << ", but ours: " << ours << "; DOSBox: " << dosbox;
    ++shown[known];
  }
  return shown;
}

// The tricky and generated paths in one session, the long host names in another (the probe
// holds one list of at most kProbeListLimit bytes).
TEST_F(DosboxCrossCheck, OpenAndFindFirstAgreeWithDosboxOrDifferAsKnown) {
  KORMAK_REQUIRE_TOOL("dosbox");
  KORMAK_REQUIRE_TOOL("nasm");
  TempDir tree;
  LayOutTree(tree);
  TempDir work;
  std::vector<int> shown = CompareWithDosbox(work, tree, Requests());
  TempDir long_names_work;
  const std::vector<int> long_names_shown =
      CompareWithDosbox(long_names_work, tree, LongNameRequests(tree));
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_GT(shown[i] + long_names_shown[i], 0)
        << "no longer shows: " << KnownDifferences()[i].what;
  }
}

// The names DOSBox's DIR lists for C:\\LFN against our listing of it, directories and files
// each in their order (DOSBox lists the directories first).
TEST_F(DosboxCrossCheck, ListingShowsDosboxShortNamesInDosboxOrder) {
  KORMAK_REQUIRE_TOOL("dosbox");
  TempDir tree;
  LayOutTree(tree);
  TempDir work;
  const std::filesystem::path out = work.MakeDir("out");
  const std::filesystem::path configuration =
      work.Write("dir.conf", "[autoexec]\nmount c \"" + tree.path().string() + "\"\nmount d \"" +
                                 out.string() + "\"\nDIR C:\\LFN > D:\\LFN.TXT\nexit\n");
  ASSERT_EQ(testing_support::RunDosbox(work.path(), {configuration}, {}), 0)
      << work.Read("dosbox.log");
  // "NAME     EXT  <DIR>  ..." or "NAME     EXT   size ...": the name field, then the extension.
  std::vector<std::string> dosbox_directories;
  std::vector<std::string> dosbox_files;
  std::istringstream lines(work.Read("out/LFN.TXT"));
  for (std::string line; std::getline(lines, line);) {
    constexpr size_t kExtensionColumn = 9;
    if (line.size() < kExtensionColumn + 3 || line.starts_with(' ') ||
        line.starts_with("Directory of")) {
      continue;
    }
    std::string name = line.substr(0, 8);
    name.erase(name.find_last_not_of(' ') + 1);
    std::string extension = line.substr(kExtensionColumn, 3);
    extension.erase(extension.find_last_not_of(' ') + 1);
    if (!extension.empty()) name += "." + extension;
    if (name == "." || name == "..") continue;
    (line.find("<DIR>") != std::string::npos ? dosbox_directories : dosbox_files).push_back(name);
  }
  dos::HostError error = dos::kHostOk;
  const std::optional<dos::DirectoryListing> listing =
      dos::ReadDirectoryListing((tree.path() / "LFN").string(), error);
  ASSERT_TRUE(listing.has_value()) << std::make_error_code(error).message();
  std::vector<std::string> directories;
  std::vector<std::string> files;
  for (const dos::ListedName listed : listing->ShortNames()) {
    const bool directory = std::filesystem::is_directory(tree.path() / "LFN" / listed.name);
    (directory ? directories : files).emplace_back(dos::NameFromForm(listed.form).View());
  }
  EXPECT_EQ(directories, dosbox_directories);
  EXPECT_EQ(files, dosbox_files);
  EXPECT_EQ(files.size(), std::size(kLongFileNames)) << "every host file is seen";
}

}  // namespace

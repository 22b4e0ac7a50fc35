// The areas of a benchmark board: where each area's files lie and which file times they get.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// How FAREA.DAT names the files of a board whose host names are all in lower case.
enum class PathForm : uint8_t {
  // Host paths relative to the board's root, spelt exactly as on disk.
  kExact,
  // DOS paths in capitals on a mapped drive, as a DOS program writes the configuration.
  kCapitals,
};

// The drive letter that a capitals board's paths name; it must map to the board's root.
constexpr char kBoardDrive = 'F';
// Spread over this many directories unless told otherwise, each holding the list and index
// files of its areas: d0 to d7.
constexpr int32_t kAreaDirectories = 8;
// The largest number of directories a board may have.
constexpr int32_t kMostAreaDirectories = 100;

struct PlannedArea {
  int32_t number = 0;         // record number, counted from 1
  std::string name;           // the area's name as FAREA.DAT shows it
  std::string list_host;      // host path of the list file, from the board's root
  std::string index_host;     // host path of the index file, from the board's root
  std::time_t list_time = 0;  // modification times, a whole even number of seconds
  std::time_t index_time = 0;
  bool due = false;  // the list is newer than the index
};

// `areas` areas over `directories` directories, about one in ten due, the same plan on every
// run. Directories from the tenth on have names of 9 characters (d10_areas), no 8.3 names.
std::vector<PlannedArea> PlanBoard(int32_t areas, int32_t directories = kAreaDirectories);

// The host name of the directory numbered `directory`, counted from 0.
std::string AreaDirectoryName(int32_t directory);

// `text` with its small letters in capitals.
std::string Capitals(std::string_view text);

// The path FAREA.DAT holds for a host path of a board in the given form. In capitals a name
// longer than 8.3 is DOSBox's made-up name (D10_AR~1): the board's long names differ in their
// first six letters, so DOSBox numbers each of them 1.
std::string ConfiguredPath(const std::string& host_path, PathForm form);

// The batch file that a run over the plan must write: one index-builder line per due area.
std::string ExpectedBatch(const std::vector<PlannedArea>& plan);

}  // namespace bench

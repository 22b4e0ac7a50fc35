// DOSBox's own file services asked directly: a probe program (find_first_probe.asm, assembled
// with nasm) that DOSBox runs over a list of requests and that writes DOSBox's every answer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

// What the probe does with a path: find first with the mask 00h, 10h or 3Fh (the transfer
// area set before each), open for reading, or change the current directory.
enum class ProbeOp : char {
  kFindFiles = 'N',
  kFindDirectories = 'D',
  kFindAll = 'F',
  kOpen = 'O',
  kChangeDirectory = 'C',
};

struct ProbeRequest {
  ProbeOp op;
  std::string path;
};

// One answer as DOSBox gave it: an open or a change of directory that succeeds gives found
// and nothing else, a failure its error code.
struct ProbeAnswer {
  bool found = false;
  uint16_t code = 0;
  uint8_t attribute = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint32_t size = 0;
  std::string name;

  friend std::ostream& operator<<(std::ostream& out, const ProbeAnswer& answer);
};

struct ProbeRun {
  std::vector<ProbeAnswer> answers;  // one for each request, in order, as far as they came
  std::string error;                 // why the run did not answer every request, or empty
};

// Runs `requests` through the probe in one DOSBox session, in `work` (which gets the probe in
// its "probe" folder and the session's log). DOSBox reads `configurations` first, whose
// [autoexec] lines set up the drives and the current directory the probe starts from; the
// probe's folder is then D:. `environment` ("NAME=value") is added to this process's: DOSBox
// gives host times in the local time of its TZ.
ProbeRun RunDosboxProbe(const std::filesystem::path& work,
                        const std::vector<std::filesystem::path>& configurations,
                        const std::vector<ProbeRequest>& requests,
                        const std::vector<std::string>& environment);

}  // namespace testing_support

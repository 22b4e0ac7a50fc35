#include "tests/support/dosbox_probe.h"

#include <fstream>
#include <sstream>

#include "tests/support/dosbox_session.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace {

// The bytes of its list that the probe reads (its buffer, less the zero that ends the list).
constexpr size_t kProbeListLimit = 48000 - 1;

// "+ AA DDDD TTTT SSSSSSSS NAME", "+" or "- CCCC".
ProbeAnswer ParseProbeLine(const std::string& line) {
  ProbeAnswer answer;
  std::istringstream fields(line);
  std::string sign;
  fields >> sign >> std::hex;
  if (sign == "-") {
    fields >> answer.code;
    return answer;
  }
  answer.found = true;
  unsigned attribute = 0;
  if (!(fields >> attribute >> answer.date >> answer.time >> answer.size)) return answer;
  answer.attribute = static_cast<uint8_t>(attribute);
  fields.get();  // the blank before the name
  std::getline(fields, answer.name);
  return answer;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ProbeAnswer& answer) {
  if (!answer.found) return out << "error " << answer.code;
  return out << "attribute " << std::hex << int{answer.attribute} << " date " << answer.date
             << " time " << answer.time << std::dec << " size " << answer.size << " name \""
             << answer.name << '"';
}

ProbeRun RunDosboxProbe(const std::filesystem::path& work,
                        const std::vector<std::filesystem::path>& configurations,
                        const std::vector<ProbeRequest>& requests,
                        const std::vector<std::string>& environment) {
  ProbeRun run;
  const std::filesystem::path probe = work / "probe";
  std::filesystem::create_directories(probe);
  if (RunTool({"nasm", "-f", "bin", "-o", (probe / "PROBE.COM").string(),
               KORMAK_FIND_FIRST_PROBE_SOURCE},
              {}, work / "nasm.log") != 0) {
    run.error = "nasm did not assemble the probe: " + ReadFile(work / "nasm.log");
    return run;
  }
  std::string list;
  for (const ProbeRequest& request : requests) {
    list += static_cast<char>(request.op) + (" " + request.path) + "\r\n";
  }
  if (list.size() >= kProbeListLimit) {
    run.error = "the probe reads no more than " + std::to_string(kProbeListLimit) +
                " bytes of its list, not " + std::to_string(list.size());
    return run;
  }
  std::ofstream(probe / "PATHS.TXT", std::ios::binary) << list;
  std::vector<std::filesystem::path> all = configurations;
  all.push_back(work / "probe.conf");
  std::ofstream(all.back()) << "[autoexec]\nmount d \"" << probe.string()
                            << "\"\nD:\\PROBE.COM D:\\PATHS.TXT > D:\\OUT.TXT\nexit\n";
  if (const int status = RunDosbox(work, all, environment); status != 0) {
    run.error =
        "DOSBox ended with status " + std::to_string(status) + ": " + ReadFile(work / "dosbox.log");
    return run;
  }
  std::istringstream output(ReadFile(probe / "OUT.TXT"));
  for (std::string line; run.answers.size() < requests.size() && std::getline(output, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    run.answers.push_back(ParseProbeLine(line));
  }
  if (run.answers.size() < requests.size()) {
    run.error = "the probe's output ends after " + std::to_string(run.answers.size()) + " of " +
                std::to_string(requests.size()) + " answers";
  }
  return run;
}

}  // namespace testing_support

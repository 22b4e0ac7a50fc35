#include "tests/support/dosbox_session.h"

#include <fstream>

#include "tests/support/run_tool.h"

namespace testing_support {
namespace {

// A session that hangs (a DOSBox that waits for a key) is ended after this long.
constexpr int kDosboxSeconds = 120;

constexpr char kQuietSettings[] =
    "[dosbox]\nmemsize=16\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\ntandy=off\n[sblaster]\nsbtype=none\n"
    "[gus]\ngus=false\n[midi]\nmpu401=none\n[serial]\nserial1=dummy\n"
    "serial2=disabled\n[dos]\nxms=false\nems=false\numb=false\n";

}  // namespace

int RunDosbox(const std::filesystem::path& work,
              const std::vector<std::filesystem::path>& configurations,
              const std::vector<std::string>& environment) {
  const std::filesystem::path settings = work / "quiet.conf";
  std::ofstream(settings) << kQuietSettings;
  std::vector<std::string> argv = {"timeout", std::to_string(kDosboxSeconds), "dosbox", "-conf",
                                   settings.string()};
  for (const std::filesystem::path& configuration : configurations) {
    argv.push_back("-conf");
    argv.push_back(configuration.string());
  }
  std::vector<std::string> variables = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  variables.insert(variables.end(), environment.begin(), environment.end());
  return RunTool(argv, variables, work / "dosbox.log");
}

}  // namespace testing_support

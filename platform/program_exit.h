// The one way out of a run: thrown where the program ends, caught by the run driver, so that
// every end unwinds (closing files, flushing the console) and carries its exit status up.
#pragma once

namespace platform {

struct ProgramExit {
  int status;
};

}  // namespace platform

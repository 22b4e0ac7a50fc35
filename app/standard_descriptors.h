// Standard input, output and error made safe to rely on before the run opens any file.
#pragma once

namespace app {

struct StandardDescriptors {
  // Standard output was closed when the process started: the report had nowhere to go.
  bool output_was_closed = false;
};

// Opens each of descriptors 0, 1 and 2 that is closed on the null device, so that no file the
// run opens (the batch file above all) can take its number and receive the report.
StandardDescriptors OpenClosedStandardDescriptors();

}  // namespace app

// The ends and stops of the process that signals bring, with the terminal and the files left
// in a defined state.
#pragma once

namespace planner {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT: the terminal's mode restored, the cursor below the
// report, the batch file's temporary file removed, then the process ends by the same signal.
// SIGTSTP gives the terminal back before stopping; SIGCONT takes it again and asks for a
// repaint, as SIGWINCH does. SIGPIPE is ignored: a reader that goes away makes writes fail.
void InstallSignalHandlers();

}  // namespace planner

// Temporary files that processes ended by SIGKILL or a crash left beside a replaced file.
#pragma once

#include <string>

namespace dos {

// The lock a process holds on its temporary file while it writes it, which the kernel gives
// up when the process ends however it ends; a lock that cannot be taken is no fault.
void HoldTemporaryFile(int descriptor);

// Removes, beside `final_path`, every regular file whose name is exactly a temporary name of
// it, given to a process that no longer exists on this host and whose lock nobody holds (a
// process of another PID namespace sharing the directory still holds its own). Links are never
// followed; a name of any other form is left alone.
void RemoveStaleReplacementFiles(const std::string& final_path);

}  // namespace dos

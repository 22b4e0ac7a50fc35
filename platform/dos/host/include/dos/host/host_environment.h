// What the process's environment and the host's user records hold, as UTF-8 on both hosts:
// the variables that set the drives up, and the home directories that DOSBox's "~" stands for.
#pragma once

#include <optional>
#include <string>

namespace dos {

// The value of the environment variable `name`; nothing when it is not set. Windows is asked
// in UTF-16, so that a path in it keeps every character.
std::optional<std::string> HostVariable(const std::string& name);
// The directory DOSBox puts for "~" (an empty `user`: $HOME) or for "~user" (the user's account
// record; Windows keeps none that DOSBox reads); nothing when there is none.
std::optional<std::string> HostHomeDirectory(const std::string& user);

}  // namespace dos

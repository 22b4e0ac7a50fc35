#include "dos/command_tail.h"

namespace dos {

std::string CommandTailFromArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace dos

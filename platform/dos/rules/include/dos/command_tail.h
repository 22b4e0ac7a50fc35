// The command tail as DOS hands it to a program: the arguments behind one leading blank.
#pragma once

#include <string>

namespace dos {

// argv[1..] joined with single blanks, behind one leading blank; empty without arguments.
std::string CommandTailFromArguments(int argc, const char* const* argv);

}  // namespace dos

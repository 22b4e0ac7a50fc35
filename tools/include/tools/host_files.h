// Writing a file of a board whole, its folders made as needed, and stamping its time: shared
// by the board layout, the tests' temporary directories and whatever lays out files by hand.
#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

namespace tools {

// Creates or replaces `file` with `bytes`. Throws std::runtime_error when it cannot.
void WriteHostFile(const std::filesystem::path& file, std::string_view bytes);
// Sets a file's modification (and access) time, in seconds since the epoch, to the second.
// Throws std::runtime_error when it cannot.
void SetModificationTime(const std::filesystem::path& file, std::time_t when);

}  // namespace tools

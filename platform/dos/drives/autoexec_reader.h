// The commands of the joined [autoexec] sections, one line at a time: only the lines that
// change drives count (mount, mount -u, imgmount); every other command is passed over.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drive_map.h"

namespace dos {

class AutoexecReader {
 public:
  // The refusal of `line` (trimmed, not empty), or empty when it is taken; `where`
  // ("FILE:LINE") is what a line it leaves to be said, or refers to later, is named by.
  std::string Take(std::string_view line, const std::string& where);
  // After "exit" DOSBox has ended: no later line runs.
  bool Ended() const { return ended_; }
  DriveMap TakeDrives() { return std::move(drives_); }
  std::map<char, std::string> TakeImageDrives() { return std::move(image_drives_); }

 private:
  std::string TakeCondition(std::string_view rest, const std::string& where);
  std::string TakeDriveLine(std::string_view program, std::string_view word, std::string_view rest,
                            const std::string& where);
  std::string Mount(const std::vector<std::string>& words);
  std::string ImageMount(const std::vector<std::string>& words, const std::string& where);
  std::string Unmount(const std::vector<std::string>& words, size_t letter_at);
  std::string TakeLetter(char letter, bool cd);

  DriveMap drives_;
  // Letter to the note that a path on it is an invalid drive.
  std::map<char, std::string> image_drives_;
  // DOSBox's MSCDEX takes CD-ROM drives only as one run of letters.
  std::set<char> cd_drives_;
  // Where the first goto stands: from there on, which lines run is the batch's own flow.
  std::string goto_at_;
  bool ended_ = false;
};

}  // namespace dos

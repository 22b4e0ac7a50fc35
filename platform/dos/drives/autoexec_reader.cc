#include "autoexec_reader.h"

#include "configuration_words.h"
#include "mount_directory.h"

namespace dos {

namespace {

constexpr std::string_view kLoadHighCommands[] = {"lh", "loadhigh"};
constexpr std::string_view kConditionCommands[] = {"if", "for"};
// Commands that change drives in ways not followed here.
constexpr std::string_view kRefusedCommands[] = {"subst", "boot"};
// What a line under if or for may run that changes drives or which lines run.
constexpr std::string_view kDriveCommands[] = {"mount", "imgmount", "subst", "boot"};
constexpr std::string_view kMountCommand = "mount";
constexpr std::string_view kImageMountCommand = "imgmount";
constexpr std::string_view kGotoCommand = "goto";
constexpr std::string_view kExitCommand = "exit";
constexpr std::string_view kUnmountOption = "-u";
constexpr std::string_view kTypeOption = "-t";
// Options after the directory that change nothing about where the drive leads.
constexpr std::string_view kValueOptions[] = {"-t", "-label", "-freesize", "-size", "-usecd"};
constexpr std::string_view kCdOptions[] = {"-aspi",     "-ioctl",     "-ioctl_dio",
                                           "-ioctl_dx", "-ioctl_mci", "-noioctl"};
// DOSBox 0.74 compares the type exactly: "-t DIR" mounts nothing there.
constexpr std::string_view kDirectoryTypes[] = {"dir", "floppy", "cdrom"};
constexpr std::string_view kCdType = "cdrom";
// imgmount's options with a value, wherever they stand; its CD-ROM types join MSCDEX's run.
constexpr std::string_view kImageValueOptions[] = {"-t", "-fs", "-size"};
constexpr std::string_view kImageCdTypes[] = {"iso", "cdrom"};
constexpr std::string_view kImageFileSystemOption = "-fs";
constexpr std::string_view kNoFileSystem = "none";
constexpr std::string_view kRedirections = "<>|";
constexpr char kOptionStart = '-';
constexpr char kDosboxOwnDrive = 'Z';
constexpr char kEchoOff = '@';
constexpr char kLabel = ':';
constexpr char kDelete = '\x7f';

// A byte below a blank (the tab apart) or DEL in a path or a letter.
bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == kDelete) return true;
  }
  return false;
}

}  // namespace

std::string AutoexecReader::Take(std::string_view line, const std::string& where) {
  if (line.front() == kLabel) return {};
  if (line.front() == kEchoOff) line = Trimmed(line.substr(1));
  // lh runs the rest of its line as the command, however many come one after another.
  Command command = SplitCommand(line);
  std::string program = ProgramName(command.word);
  while (IsOneOf(program, kLoadHighCommands)) {
    command = SplitCommand(command.rest);
    program = ProgramName(command.word);
  }
  if (command.word.empty()) return {};
  if (HasVariable(command.word)) {
    return "the command is a variable (%NAME%), which is not expanded here";
  }
  if (program == kExitCommand) {
    ended_ = true;
    return {};
  }
  if (program == kGotoCommand) {
    if (goto_at_.empty()) goto_at_ = where;
    return {};
  }
  if (IsOneOf(program, kConditionCommands)) return TakeCondition(command.rest, where);
  if (IsOneOf(program, kRefusedCommands)) {
    return Quoted(command.word) +
           " changes drives in a way not followed here; only mount, mount -u and imgmount are "
           "read";
  }
  if (program != kMountCommand && program != kImageMountCommand) return {};
  return TakeDriveLine(program, command.word, command.rest, where);
}

std::string AutoexecReader::TakeCondition(std::string_view rest, const std::string& where) {
  while (!rest.empty()) {
    const Command command = SplitCommand(rest);
    const std::string program = ProgramName(command.word);
    if (IsOneOf(program, kDriveCommands)) {
      return Quoted(command.word) +
             " under if or for runs or not by a condition that is not followed here";
    }
    if (program == kGotoCommand && goto_at_.empty()) goto_at_ = where;
    rest = command.rest;
  }
  return {};
}

std::string AutoexecReader::TakeDriveLine(std::string_view program, std::string_view word,
                                          std::string_view rest, const std::string& where) {
  if (!goto_at_.empty()) {
    return "the goto at " + goto_at_ + " may jump over this line, which is not followed here";
  }
  if (Lower(word) != program) return "write the command as " + Quoted(program);
  if (HasVariable(rest)) return "variables (%NAME%) are not expanded here";
  if (HasControlByte(rest)) return "a control byte in a path or a letter is not read";
  const size_t redirection = rest.find_first_of(kRedirections);
  if (redirection != std::string_view::npos) {
    // "mount > list.txt" only writes the list of mounts.
    if (program == kMountCommand && Trimmed(rest.substr(0, redirection)).empty()) return {};
    return "a redirection (<, >, |) on a mount line is not read";
  }
  std::vector<std::string> words;
  if (std::string refusal = SplitWords(rest, words); !refusal.empty()) return refusal;
  if (program == kImageMountCommand) return ImageMount(words, where);
  if (words.empty()) return {};  // the list of mounts
  if (!words.front().empty() && words.front().front() == kOptionStart) {
    if (Lower(words.front()) != kUnmountOption) {
      return "the option " + Quoted(words.front()) + " before the drive letter is not read";
    }
    if (words.size() != 2) return "mount -u takes one drive letter";
    return Unmount(words, 1);
  }
  return Mount(words);
}

std::string AutoexecReader::Unmount(const std::vector<std::string>& words, size_t letter_at) {
  const char letter = letter_at < words.size() ? DriveWordLetter(words[letter_at]) : 0;
  if (letter == 0) return "-u takes a drive letter";
  if (cd_drives_.contains(letter) && letter != *cd_drives_.begin() &&
      letter != *cd_drives_.rbegin()) {
    return "DOSBox unmounts no CD-ROM drive from the middle of the run of CD-ROM letters";
  }
  cd_drives_.erase(letter);
  drives_.erase(letter);
  image_drives_.erase(letter);
  return {};
}

// The checks that DOSBox makes of a letter before it mounts anything there.
std::string AutoexecReader::TakeLetter(char letter, bool cd) {
  if (letter == kDosboxOwnDrive) return "Z: is DOSBox's own drive";
  if (drives_.contains(letter) || image_drives_.contains(letter)) {
    return std::string(1, letter) + ": is mounted already (mount -u " + letter + " first)";
  }
  if (cd && !cd_drives_.empty() && letter + 1 != *cd_drives_.begin() &&
      letter != *cd_drives_.rbegin() + 1) {
    return "DOSBox mounts a further CD-ROM drive only next to the letters of the others";
  }
  return {};
}

std::string AutoexecReader::Mount(const std::vector<std::string>& words) {
  const char letter = DriveWordLetter(words[0]);
  if (letter == 0) return Quoted(words[0]) + " is not a drive letter";
  if (words.size() < 2) return "mount " + words[0] + " names no directory";
  if (!words[1].empty() && words[1].front() == kOptionStart) {
    return "the option " + Quoted(words[1]) + " before the directory is not read";
  }
  bool cd = false;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string option = Lower(words[i]);
    if (IsOneOf(option, kCdOptions)) continue;
    if (!IsOneOf(option, kValueOptions))
      return Quoted(words[i]) + " is not read after the directory";
    if (i + 1 == words.size()) return "the option " + Quoted(words[i]) + " has no value";
    const std::string& value = words[++i];
    if (option == kTypeOption && !IsOneOf(value, kDirectoryTypes)) {
      if (IsOneOf(Lower(value), kDirectoryTypes)) {
        return "DOSBox 0.74 takes the type " + Quoted(value) + " only in lower case";
      }
      return "the type " + Quoted(value) + " is not a host directory (dir, floppy or cdrom)";
    }
    if (option == kTypeOption) cd = value == kCdType;
  }
  if (std::string refusal = TakeLetter(letter, cd); !refusal.empty()) return refusal;
  MountDirectory directory = MountDirectoryOf(words[1]);
  if (!directory.refusal.empty()) return directory.refusal;
  if (cd) cd_drives_.insert(letter);
  drives_[letter] = std::move(directory.path);
  return {};
}

// Whether or not DOSBox can read the image, kormak cannot: the letter is an invalid drive.
std::string AutoexecReader::ImageMount(const std::vector<std::string>& words,
                                       const std::string& where) {
  std::vector<std::string_view> commands;
  bool cd = false;
  bool no_file_system = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string option = Lower(words[i]);
    if (option == kUnmountOption) return Unmount(words, i + 1);
    if (!IsOneOf(option, kImageValueOptions)) {
      commands.push_back(words[i]);
      continue;
    }
    if (i + 1 == words.size()) return "the option " + Quoted(words[i]) + " has no value";
    const std::string& value = words[++i];
    if (option == kTypeOption) cd = IsOneOf(value, kImageCdTypes);
    if (option == kImageFileSystemOption) no_file_system = value == kNoFileSystem;
  }
  // A disk number for BOOT ("imgmount 2 disk.img -fs none"), or no letter at all: DOSBox
  // gives no drive.
  const char letter = commands.empty() || no_file_system ? 0 : DriveWordLetter(commands.front());
  if (letter == 0) return {};
  if (std::string refusal = TakeLetter(letter, cd); !refusal.empty()) return refusal;
  if (cd) cd_drives_.insert(letter);
  image_drives_[letter] = where + ": imgmount makes " + letter +
                          ": a disk image, which kormak does not read; a path on " + letter +
                          ": is an invalid drive";
  return {};
}

}  // namespace dos

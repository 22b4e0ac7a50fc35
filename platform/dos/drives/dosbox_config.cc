#include "dos/dosbox_config.h"

#include <dirent.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <pwd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "dos/dos_name.h"

namespace dos {

namespace {

// What DOSBox trims off both ends of every configuration line.
constexpr std::string_view kLineBlanks = " \r\t\f\n";
// Lines DOSBox skips wherever they stand, [autoexec] included.
constexpr std::string_view kSkippedLineStarts = "#%";
constexpr char kSectionStart = '[';
constexpr char kSectionEnd = ']';
constexpr std::string_view kAutoexec = "autoexec";
// The sections DOSBox 0.74 knows. It files the lines after a header it does not know under
// the section before, so after [autoexec] they would still run as commands.
constexpr std::string_view kKnownSections[] = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};
// Commands that mount, change drives or choose which lines run, none of which is followed.
constexpr std::string_view kRefusedCommands[] = {"imgmount", "subst", "boot", "if",
                                                 "goto",     "call",  "for"};
constexpr std::string_view kLoadHighCommands[] = {"lh", "loadhigh"};
constexpr std::string_view kMountCommand = "mount";
constexpr std::string_view kExitCommand = "exit";
constexpr std::string_view kProgramExtensions[] = {".com", ".exe"};
constexpr std::string_view kUnmountOption = "-u";
constexpr std::string_view kTypeOption = "-t";
// Options after the directory that change nothing about where the drive leads.
constexpr std::string_view kValueOptions[] = {"-t", "-label", "-freesize", "-size", "-usecd"};
constexpr std::string_view kCdOptions[] = {"-aspi",     "-ioctl",     "-ioctl_dio",
                                           "-ioctl_dx", "-ioctl_mci", "-noioctl"};
// DOSBox 0.74 compares the type exactly: "-t DIR" mounts nothing there.
constexpr std::string_view kDirectoryTypes[] = {"dir", "floppy", "cdrom"};
constexpr std::string_view kCdType = "cdrom";
constexpr std::string_view kRedirections = "<>|";
constexpr char kOptionStart = '-';
constexpr char kDosboxOwnDrive = 'Z';
constexpr char kEchoOff = '@';
constexpr char kQuote = '"';
constexpr char kBlank = ' ';
constexpr char kTab = '\t';
constexpr char kVariableMark = '%';
constexpr char kDriveColon = ':';
constexpr char kHome = '~';
constexpr char kHostSeparator = '/';
// As PATH separates its directories: Windows paths hold a ":" themselves.
#ifdef _WIN32
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// `text` in double quotes, for a refusal's message.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

template <size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// The program a command word runs, as a DOS shell finds it: "Z:\MOUNT.COM" is mount.
std::string ProgramName(std::string_view word) {
  std::string name = Lower(word.substr(word.find_last_of("\\:") + 1));
  for (const std::string_view extension : kProgramExtensions) {
    if (name.size() > extension.size() && name.ends_with(extension)) {
      name.resize(name.size() - extension.size());
    }
  }
  return name;
}

// A batch line expands %NAME% and %1 before it runs; "%%" is a plain "%".
bool HasVariable(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != kVariableMark) continue;
    if (i + 1 < line.size() && line[i + 1] == kVariableMark) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

// The capital letter of "c" or "c:"; 0 for any other word.
char DriveLetterOf(std::string_view word) {
  if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != kDriveColon)) return 0;
  const char letter = ToUpperAscii(word[0]);
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// A mount line's arguments as DOSBox parts them: blanks between words, and a word that begins
// with a quote runs to the next quote, blanks and all. DOSBox's variants read a quote anywhere
// else differently, so that is refused (the text of the refusal comes back, else empty).
std::string SplitWords(std::string_view text, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kBlank) {
      ++i;
      continue;
    }
    if (text[i] == kTab) return "a tab is no word separator for DOSBox; write blanks";
    if (text[i] == kQuote) {
      const size_t close = text.find(kQuote, i + 1);
      if (close == std::string_view::npos) return "a quote is not closed";
      if (close + 1 < text.size() && text[close + 1] != kBlank) {
        return "a quoted word must end at its closing quote";
      }
      words.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != kBlank) {
      if (text[end] == kQuote)
        return "a quote inside a word is read differently by DOSBox's variants";
      if (text[end] == kTab) return "a tab is no word separator for DOSBox; write blanks";
      ++end;
    }
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return {};
}

// The entry of `directory` equal to `name` ignoring case; empty when there is none.
std::string EntryIgnoringCase(const std::string& directory, std::string_view name) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) return {};
  const std::string wanted = Capitalised(name);
  while (const dirent* entry = readdir(listing.get())) {
    if (Capitalised(entry->d_name) == wanted) return entry->d_name;
  }
  return {};
}

// `path` (absolute, missing) as it exists when the case of its names does not count; empty
// when it does not exist that way either.
std::string ExistingInAnotherCase(std::string_view path) {
  std::string found = "/";
  size_t start = 1;
  while (start < path.size()) {
    size_t end = path.find(kHostSeparator, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const std::string entry = EntryIgnoringCase(found, component);
    if (entry.empty()) return {};
    if (found.back() != kHostSeparator) found += kHostSeparator;
    found += entry;
  }
  struct stat info {};
  return stat(found.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? found : std::string();
}

// A path from the host's root: "/..." on Linux; on Windows also one from a drive's root
// ("C:\DOSGAMES", "C:/DOSGAMES").
bool IsWholeHostPath(const std::string& path) {
  if (!path.empty() && path.front() == kHostSeparator) return true;
#ifdef _WIN32
  return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
#else
  return false;
#endif
}

struct HostDirectory {
  std::string path;
  std::string refusal;
};

// The host directory a mount's path word names, checked as DOSBox checks it before it mounts.
HostDirectory HostDirectoryOf(std::string_view word) {
  std::string path(word);
  if (!path.empty() && path.front() == kHome) {
    const size_t end = std::min(path.find(kHostSeparator), path.size());
    const std::string user = path.substr(1, end - 1);
    const char* home = nullptr;
    if (user.empty()) {
      home = std::getenv("HOME");
      if (home == nullptr) return {{}, "\"~\" is the home directory, and HOME is not set"};
    } else {
#ifdef _WIN32
      return {{},
              Quoted(path.substr(0, end)) +
                  " names another user's home, which Windows keeps "
                  "no record of here; give the whole path"};
#else
      const passwd* account = getpwnam(user.c_str());
      if (account == nullptr)
        return {{}, "there is no user " + Quoted(user) + " for " + Quoted(path.substr(0, end))};
      home = account->pw_dir;
#endif
    }
    path.replace(0, end, home);
  }
  if (!IsWholeHostPath(path)) {
    return {{},
            Quoted(path) +
                " is a relative path, which DOSBox takes from the directory it was started "
                "in; give the whole path"};
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    const std::string other = ExistingInAnotherCase(path);
    if (!other.empty()) {
      return {{},
              "there is no directory " + Quoted(path) + ", only " + Quoted(other) +
                  " (case counts on the host, and DOSBox mounts nothing)"};
    }
    return {{}, "there is no directory " + Quoted(path)};
  }
  if (!S_ISDIR(info.st_mode)) return {{}, Quoted(path) + " is not a directory"};
  while (path.size() > 1 && path.back() == kHostSeparator) path.pop_back();
  return {path, {}};
}

// The commands of the joined [autoexec] sections, one line at a time.
class AutoexecReader {
 public:
  // The refusal of `line` (trimmed, not empty), or empty when it is taken.
  std::string Take(std::string_view line);
  // After "exit" DOSBox has ended: no later line runs.
  bool Ended() const { return ended_; }
  DriveMap TakeDrives() { return std::move(drives_); }

 private:
  std::string Mount(const std::vector<std::string>& words);
  std::string Unmount(const std::vector<std::string>& words);

  DriveMap drives_;
  // DOSBox's MSCDEX takes CD-ROM drives only as one run of letters.
  std::set<char> cd_drives_;
  bool ended_ = false;
};

std::string AutoexecReader::Take(std::string_view line) {
  if (!line.empty() && line.front() == kEchoOff) line = Trimmed(line.substr(1), kLineBlanks);
  if (line.empty()) return {};
  if (HasVariable(line)) return "variables (%NAME%) are not expanded here";
  const size_t word_end = std::min(line.find_first_of(" \t"), line.size());
  const std::string_view word = line.substr(0, word_end);
  const std::string_view rest = Trimmed(line.substr(word_end), kLineBlanks);
  const std::string program = ProgramName(word);
  if (IsOneOf(program, kLoadHighCommands)) return Take(rest);
  if (program == kExitCommand) {
    ended_ = true;
    return {};
  }
  if (IsOneOf(program, kRefusedCommands)) {
    return Quoted(word) + " is not followed here; only mount and mount -u are read";
  }
  if (program != kMountCommand) return {};
  if (Lower(word) != kMountCommand) return "write the command as \"mount\"";
  if (rest.find_first_of(kRedirections) != std::string_view::npos) {
    return "a redirection (<, >, |) on a mount line is not read";
  }
  std::vector<std::string> words;
  if (std::string refusal = SplitWords(rest, words); !refusal.empty()) return refusal;
  if (words.empty()) return {};  // the list of mounts
  if (!words.front().empty() && words.front().front() == kOptionStart) return Unmount(words);
  return Mount(words);
}

std::string AutoexecReader::Unmount(const std::vector<std::string>& words) {
  if (Lower(words[0]) != kUnmountOption) {
    return "the option " + Quoted(words[0]) + " before the drive letter is not read";
  }
  const char letter = words.size() == 2 ? DriveLetterOf(words[1]) : 0;
  if (letter == 0) return "mount -u takes one drive letter";
  if (cd_drives_.contains(letter) && letter != *cd_drives_.begin() &&
      letter != *cd_drives_.rbegin()) {
    return "DOSBox unmounts no CD-ROM drive from the middle of the run of CD-ROM letters";
  }
  cd_drives_.erase(letter);
  drives_.erase(letter);
  return {};
}

std::string AutoexecReader::Mount(const std::vector<std::string>& words) {
  const char letter = DriveLetterOf(words[0]);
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
  if (letter == kDosboxOwnDrive) return "Z: is DOSBox's own drive";
  if (drives_.contains(letter)) {
    return std::string(1, letter) + ": is mounted already (mount -u " + letter + " first)";
  }
  if (cd && !cd_drives_.empty() && letter + 1 != *cd_drives_.begin() &&
      letter != *cd_drives_.rbegin() + 1) {
    return "DOSBox mounts a further CD-ROM drive only next to the letters of the others";
  }
  HostDirectory directory = HostDirectoryOf(words[1]);
  if (!directory.refusal.empty()) return directory.refusal;
  if (cd) cd_drives_.insert(letter);
  drives_[letter] = std::move(directory.path);
  return {};
}

}  // namespace

DosboxMounts MountsFromConfiguration(std::span<const ConfigurationText> texts) {
  AutoexecReader reader;
  for (const ConfigurationText& configuration : texts) {
    // Each file starts outside every section.
    bool in_autoexec = false;
    std::string_view text = configuration.text;
    for (size_t line_number = 1; !text.empty(); ++line_number) {
      const size_t end = std::min(text.find('\n'), text.size());
      const std::string_view line = Trimmed(text.substr(0, end), kLineBlanks);
      text.remove_prefix(std::min(end + 1, text.size()));
      if (line.empty() || kSkippedLineStarts.find(line.front()) != std::string_view::npos) {
        continue;
      }
      const auto refused = [&](const std::string& why) {
        return DosboxMounts{{},
                            configuration.file + ":" + std::to_string(line_number) + ": " + why};
      };
      if (line.front() == kSectionStart) {
        const size_t close = line.find(kSectionEnd);
        if (close == std::string_view::npos) continue;  // DOSBox skips it
        const std::string name = Lower(line.substr(1, close - 1));
        if (IsOneOf(name, kKnownSections)) {
          in_autoexec = name == kAutoexec;
        } else if (in_autoexec) {
          return refused("DOSBox 0.74 does not know the section [" + name +
                         "] and would run the lines after it as [autoexec]");
        }
        continue;
      }
      if (!in_autoexec || reader.Ended()) continue;
      if (const std::string why = reader.Take(line); !why.empty()) return refused(why);
    }
  }
  return {reader.TakeDrives(), {}};
}

DosboxMounts MountsFromConfigurationFiles(std::string_view file_list) {
  std::vector<ConfigurationText> texts;
  while (!file_list.empty()) {
    const size_t end = std::min(file_list.find(kListSeparator), file_list.size());
    const std::string file(file_list.substr(0, end));
    file_list.remove_prefix(std::min(end + 1, file_list.size()));
    if (file.empty()) continue;
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {{}, file + ": " + std::strerror(errno)};
    if (!S_ISREG(info.st_mode)) return {{}, file + ": not a regular file"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, file + ": cannot be opened"};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {{}, file + ": cannot be read"};
    texts.push_back({file, std::move(bytes)});
  }
  return MountsFromConfiguration(texts);
}

}  // namespace dos

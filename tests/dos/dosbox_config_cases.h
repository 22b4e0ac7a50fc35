// DOSBox configuration texts and the tree they mount, shared by the reader's unit tests and
// the check against DOSBox 0.74: each accepted text must mount for the reader what it mounts in
// DOSBox itself; each refused one names its file and line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace dosbox_config_cases {

// In a text, "{T}" stands for the tree's host path and "{NUL}" for a zero byte.
constexpr std::string_view kTreeMark = "{T}";
constexpr std::string_view kNulMark = "{NUL}";
// What a drive of a disk image stands for in the drives compared.
constexpr char kImage[] = "(image)";

struct MountCase {
  const char* what;
  std::vector<std::string> files;      // the configuration texts, layered in this order
  std::map<char, std::string> drives;  // accepted: letter to directory below the tree
  std::string images;                  // accepted: the letters imgmount gives a disk image
  std::string refused_at;              // refused: "<file index>:<line>"
  const char* linux_only = nullptr;    // why the case holds on Linux only
};

inline const MountCase kCases[] = {
    {"one mount", {"[autoexec]\nmount c {T}/bbs\n"}, {{'C', "bbs"}}, {}, {}},
    {"case, blanks, @, a colon, options after the directory",
     {"[AutoExec]\n  @MOUNT D: {T}/files -t floppy -label FILES\r\n"
      "\tmount e {T}/cd -t cdrom -usecd 0 -ioctl  \n"
      "mount g ~/games -freesize 100 -size 512,32,100,100\n"
      "Mount I: ~ -T dir\n"},
     {{'D', "files"}, {'E', "cd"}, {'G', "home/games"}, {'I', "home"}},
     {},
     {}},
    {"a quoted directory, lh, trailing separators",
     {"[autoexec]\nlh mount f \"{T}/with space\"\nloadhigh lh mount c {T}/bbs///\n"},
     {{'F', "with space"}, {'C', "bbs"}},
     {},
     {}},
    {"comments, other commands, other sections",
     {"[dosbox]\nmemsize=16\nmount x {T}/files\n[autoexec]\n# mount d {T}/nowhere\n"
      "% mount d {T}/nowhere\necho 100%% sure\nmount\nmount -u d\nc:\n"
      "mount c {T}/bbs\n[dos]\nmount g {T}/files\n[autoexec\nkeyb us\n"},
     {{'C', "bbs"}},
     {},
     {}},
    {"layered files: [autoexec] joined, each file starting outside every section",
     {"[autoexec]\nmount c {T}/bbs\nmount d {T}/cd\n",
      "mount x {T}/files\n[cpu]\ncycles=max\n[autoexec]\nmount -u c\nmount c {T}/files\n"
      "mount -u D:\n"},
     {{'C', "files"}},
     {},
     {}},
    {"CD-ROM drives next to each other",
     {"[autoexec]\nmount e {T}/cd -t cdrom\nmount d {T}/files -t cdrom -noioctl\n"},
     {{'E', "cd"}, {'D', "files"}},
     {},
     {}},
    {"variables, call, for, labels and programs are passed over",
     {"[autoexec]\nSET PATH=%PATH%;C:\\BIN\nset BBS=c:\\bbs\ncd %BBS%\nPATH %PATH%;Z:\\\n"
      "call %BBS%\\start.bat\nfor %%d in (c d) do echo %%d\n:later\nif errorlevel 1 echo no\n"
      "rem mount c {T}/nowhere\nmount c {T}/bbs\nstart.bat /node:1\n"},
     {{'C', "bbs"}},
     {},
     {}},
    {"disk images: a letter of its own, given back by -u",
     {"[autoexec]\nimgmount a {T}/images/floppy.img -t floppy\n"
      "imgmount -t iso d {T}/images/cd.iso\nimgmount e {T}/images/cd.iso -t cdrom\n"
      "imgmount 2 {T}/images/floppy.img -fs none\nimgmount -u e\nmount e {T}/files\n"},
     {{'E', "files"}},
     "AD",
     {}},

    {"a relative directory", {"[autoexec]\nmount c bbs\n"}, {}, {}, "0:2"},
    {"a quote inside a word", {"[autoexec]\nmount c {T}/\"bbs\"\n"}, {}, {}, "0:2"},
    {"a word after a closing quote", {"[autoexec]\nmount c \"{T}/bbs\"x\n"}, {}, {}, "0:2"},
    {"an option before the drive", {"[autoexec]\nmount -t dir c {T}/bbs\n"}, {}, {}, "0:2"},
    {"an option before the directory", {"[autoexec]\nmount c -t dir {T}/bbs\n"}, {}, {}, "0:2"},
    {"an upper-case type", {"[autoexec]\nmount c {T}/bbs -t DIR\n"}, {}, {}, "0:2"},
    {"an overlay", {"[autoexec]\nmount c {T}/bbs\nmount c {T}/files -t overlay\n"}, {}, {}, "0:3"},
    {"an image type", {"[autoexec]\nmount c {T}/bbs -t iso\n"}, {}, {}, "0:2"},
    {"an option DOSBox 0.74 does not have", {"[autoexec]\nmount c {T}/bbs -ro\n"}, {}, {}, "0:2"},
    {"a letter mounted twice",
     {"[autoexec]\nmount c {T}/bbs\n\nmount C: {T}/files\n"},
     {},
     {},
     "0:4"},
    {"a letter mounted twice across files",
     {"[autoexec]\nmount c {T}/bbs\n", "[autoexec]\nmount c {T}/files\n"},
     {},
     {},
     "1:2"},
    {"a letter of an image mounted again",
     {"[autoexec]\nimgmount d {T}/images/cd.iso -t iso\nmount d {T}/files\n"},
     {},
     {},
     "0:3"},
    {"DOSBox's own drive", {"[autoexec]\nmount z {T}/bbs\n"}, {}, {}, "0:2"},
    {"subst", {"[autoexec]\nmount c {T}/bbs\nsubst e c:\\bbs\n"}, {}, {}, "0:3"},
    {"boot", {"[autoexec]\nboot -l a\n"}, {}, {}, "0:2"},
    {"a variable in a mount line", {"[autoexec]\nset BBS={T}/bbs\nmount c %BBS%\n"}, {}, {}, "0:3"},
    {"a variable as the command", {"[autoexec]\nlh %MOUNT% c {T}/bbs\n"}, {}, {}, "0:2"},
    {"a mount under if", {"[autoexec]\nif exist c:\\x mount d {T}/files\n"}, {}, {}, "0:2"},
    {"a mount under for", {"[autoexec]\nfor %%d in (c d) do mount %%d {T}/files\n"}, {}, {}, "0:2"},
    {"a mount after a goto",
     {"[autoexec]\nif errorlevel 1 goto later\nmount c {T}/bbs\n:later\n"},
     {},
     {},
     "0:3"},
    {"a missing directory", {"[autoexec]\nmount c {T}/nowhere\n"}, {}, {}, "0:2"},
    {"a file, not a directory", {"[autoexec]\nmount c {T}/plain.txt\n"}, {}, {}, "0:2"},
    {"a directory only in another case",
     {"[autoexec]\nmount c {T}/BBS\n"},
     {},
     {},
     "0:2",
     "Windows finds a name in any case"},
    {"another user's home", {"[autoexec]\nmount c ~nosuchuser/bbs\n"}, {}, {}, "0:2"},
    {"a section DOSBox 0.74 does not know after [autoexec]",
     {"[autoexec]\nmount c {T}/bbs\n[mouse]\nmount d {T}/files\n"},
     {},
     {},
     "0:3"},
    {"CD-ROM drives apart",
     {"[autoexec]\nmount d {T}/cd -t cdrom\nimgmount f {T}/images/cd.iso -t iso\n"},
     {},
     {},
     "0:3"},
    {"a redirection", {"[autoexec]\nmount c {T}/bbs > nul\n"}, {}, {}, "0:2"},
    {"a NUL byte in a mount path", {"[autoexec]\nmount c {T}/bbs{NUL}/x\n"}, {}, {}, "0:2"},
    {"a NUL byte in a command word", {"[autoexec]\nmo{NUL}unt c {T}/bbs\n"}, {}, {}, "0:2"},
    // DOSBox 0.74 drops this byte, and mounts {T}/bbs at J: (see the DOSBox check).
    {"a control byte in a command word", {"[autoexec]\nmo\x01unt j {T}/bbs\n"}, {}, {}, "0:2"},
    {"a control byte inside a line", {"[autoexec]\nmount c {T}/b\rbs\n"}, {}, {}, "0:2"},
    {"an escape in a mount path", {"[autoexec]\nmount c {T}/\x1b[2Jbbs\n"}, {}, {}, "0:2"},

    // [autoexec] sections as users write them, their host paths put into the tree. Lines
    // such as "exit", which would end DOSBox before its mount list is written, are left out.
    {"DOSBox 0.74's own dosbox.conf",
     {"[autoexec]\n# Lines in this section will be run at startup.\n"
      "# You can put your MOUNT lines here.\n"},
     {},
     {},
     {}},
    {"the DOSBox wiki's common AUTOEXEC.BAT",
     {"[autoexec]\n@ECHO OFF\nMOUNT C {T}/dosgames\nC:\nCLS\nECHO Hello world...\n"},
     {{'C', "dosgames"}},
     {},
     {}},
    {"the DOSBox 0.74 README's mounts",
     {"[autoexec]\nmount c ~/dosgames\nmount d {T}/cd -t cdrom -usecd 0\n"
      "mount a {T}/files -t floppy\n"},
     {{'C', "home/dosgames"}, {'D', "cd"}, {'A', "files"}},
     {},
     {}},
    {"the DOSBox 0.74 README's CD image on a mounted drive",
     {"[autoexec]\nmount c {T}/images\nimgmount d c:\\cd.iso -t cdrom\n"},
     {{'C', "images"}},
     "D",
     {}},
    {"a game collection's dosbox.conf (kimpro82/MyGame)",
     {"[autoexec]\n# Lines in this section will be run at startup.\n"
      "# You can put your MOUNT lines here.\nmount c {T}/game\nc:\n"
      "SET BLASTER=A220 I7 D1 H5 T6\nSET GLIDE=600\n"},
     {{'C', "game"}},
     {},
     {}},
    {"a Blood launcher (pastebin)",
     {"[autoexec]\n# Lines in this section will be run at startup.\n@ECHO OFF\n"
      "mount C \"{T}/with space\"\nc:\nimgmount D {T}/images/cd.iso -t iso\ncls\n"
      "blood.exe -ini dw.ini\n"},
     {{'C', "with space"}},
     "D",
     {}},
    {"a FreeDOS install from a floppy and a CD (a gist)",
     {"[autoexec]\nmount C \"{T}/bbs\"\nimgmount a {T}/images/floppy.img -t floppy\n"
      "imgmount d {T}/images/cd.iso -t iso\nA:\nSETUP.BAT\n"},
     {{'C', "bbs"}},
     "AD",
     {}},
    {"DOSBox-staging's Prince of Persia guide", {"[autoexec]\nc:\nprince\n"}, {}, {}, {}},
    {"DOSBox-staging's Beneath a Steel Sky guide: an image given to mount",
     {"[autoexec]\nmount d cd/cdrom1.iso -t iso\nc:\ncd \\sky\n#sky\n"},
     {},
     {},
     "0:2"},
    {"a board's dosbox.conf",
     {"[sdl]\nfullscreen=false\n[dosbox]\nmachine=svga_s3\n[autoexec]\n@echo off\n"
      "mount c {T}/bbs\nmount d {T}/files\nimgmount e {T}/images/cd.iso -t iso\n"
      "SET PATH=%PATH%;C:\\BIN\nkeyb us\ncls\nc:\ncd \\bbs\ncall start.bat\n"
      "rem the board runs until the sysop ends it\n"},
     {{'C', "bbs"}, {'D', "files"}},
     "E",
     {}},
};

// The bytes of a 1.44 MB FAT12 floppy with nothing on it, as far as DOSBox reads them: a boot
// sector and the two FATs (the rest is zeros).
inline std::string FloppyImageStart() {
  constexpr size_t kSector = 512;
  std::string image(kSector * 11, '\0');
  const auto put16 = [&](size_t at, uint16_t value) {
    image[at] = static_cast<char>(value & 0xff);
    image[at + 1] = static_cast<char>(value >> 8);
  };
  image.replace(0, 11, "\xeb\x3c\x90KORVEX  ", 11);
  put16(11, kSector);  // bytes per sector
  image[13] = 1;       // sectors per cluster
  put16(14, 1);        // reserved sectors
  image[16] = 2;       // FATs
  put16(17, 224);      // root entries
  put16(19, 2880);     // sectors
  image[21] = static_cast<char>(0xf0);
  put16(22, 9);  // sectors per FAT
  put16(24, 18);
  put16(26, 2);
  image[510] = 0x55;
  image[511] = static_cast<char>(0xaa);
  for (const size_t fat : {size_t{1}, size_t{10}}) image.replace(fat * kSector, 3, "\xf0\xff\xff");
  return image;
}
constexpr uintmax_t kFloppyImageSize = 1474560;

// An ISO 9660 image with an empty root directory: the volume descriptor, its terminator and
// the root's "." and "..".
inline std::string CdImage() {
  constexpr size_t kSector = 2048;
  constexpr uint32_t kRootSector = 18;
  constexpr uint32_t kSectors = 20;
  std::string image(kSector * kSectors, '\0');
  const auto both32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      image[at + i] = static_cast<char>(value >> (8 * i));
      image[at + 7 - i] = static_cast<char>(value >> (8 * i));
    }
  };
  const auto both16 = [&](size_t at, uint16_t value) {
    image[at] = image[at + 3] = static_cast<char>(value & 0xff);
    image[at + 1] = image[at + 2] = static_cast<char>(value >> 8);
  };
  const auto record = [&](size_t at, char name) {
    image[at] = 34;
    both32(at + 2, kRootSector);
    both32(at + 10, kSector);
    image[at + 25] = 2;  // a directory
    both16(at + 28, 1);
    image[at + 32] = 1;
    image[at + 33] = name;
  };
  const size_t volume = 16 * kSector;
  image.replace(volume, 7,
                "\x01"
                "CD001\x01",
                7);
  image.replace(volume + 40, 8, "KORVEXCD");
  both32(volume + 80, kSectors);
  both16(volume + 128, kSector);
  record(volume + 156, '\0');
  image.replace(17 * kSector, 7,
                "\xff"
                "CD001\x01",
                7);
  record(kRootSector * kSector, '\0');
  record(kRootSector * kSector + 34, '\x01');
  return image;
}

// The directories and images the cases mount, in a temporary directory.
class ConfigurationTree {
 public:
  ConfigurationTree() {
    for (const char* directory : {"bbs", "files", "cd", "with space", "home/games", "home/dosgames",
                                  "dosgames", "game", "images"}) {
      tree_.MakeDir(directory);
    }
    tree_.Write("plain.txt", "not a directory");
    std::filesystem::resize_file(tree_.Write("images/floppy.img", FloppyImageStart()),
                                 kFloppyImageSize);
    tree_.Write("images/cd.iso", CdImage());
  }

  // The tree's path as the texts and the drives give it ("/" between names on both hosts).
  std::string Path() const { return tree_.path().generic_string(); }
  std::string Home() const { return Path() + "/home"; }

  std::string WithTree(std::string text) const {
    for (size_t at = text.find(kTreeMark); at != std::string::npos; at = text.find(kTreeMark)) {
      text.replace(at, kTreeMark.size(), Path());
    }
    for (size_t at = text.find(kNulMark); at != std::string::npos; at = text.find(kNulMark)) {
      text.replace(at, kNulMark.size(), 1, '\0');
    }
    return text;
  }

  // The case's texts as files in `work`, in their order.
  std::vector<std::filesystem::path> Write(const MountCase& c,
                                           const testing_support::TempDir& work) const {
    std::vector<std::filesystem::path> files;
    for (size_t i = 0; i < c.files.size(); ++i) {
      files.push_back(work.Write("conf" + std::to_string(i) + ".conf", WithTree(c.files[i])));
    }
    return files;
  }

  // The drives of an accepted case, images as kImage.
  std::map<char, std::string> Expected(const MountCase& c) const {
    std::map<char, std::string> drives;
    for (const auto& [letter, directory] : c.drives) drives[letter] = Path() + "/" + directory;
    for (const char letter : c.images) drives[letter] = kImage;
    return drives;
  }

 private:
  testing_support::TempDir tree_;
};

}  // namespace dosbox_config_cases

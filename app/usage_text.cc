#include "usage_text.h"

namespace app {

const std::string_view kUsageText =
    "Usage: kormak [DIRECTORY] [/A]\n"
    "  or:  kormak -h | --help | /? | --version\n"
    "Reads FAREA.DAT in DIRECTORY (the current directory when none is given),\n"
    "shows the file areas whose list file is newer than their index file, and\n"
    "writes kormakx.bat into the current directory with a DUNVREL /F:<area> line\n"
    "for each of them.\n"
    "\n"
    "  DIRECTORY       a DOS path (C:\\BBS) or a host path (/srv/bbs); a name that\n"
    "                  begins with one '-' is a directory (-h excepted), and so is\n"
    "                  every argument after '--'\n"
    "  /A, /a          precede each line by ZELPORAK /F:<area>, the list converter\n"
    "  -h, --help, /?  show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Environment:\n"
    "  KORVEX_DRIVE_<letter>  the host directory DOS drive <letter>: stands for\n"
    "                         (C: is / when nothing else sets it)\n"
    "  KORVEX_DOSBOX_CONF     DOSBox configuration files, separated by ':', whose\n"
    "                         [autoexec] mounts give the drives\n"
    "  KORVEX_LOOKAHEAD       lookups in flight ahead of the walk, 1 to 256\n"
    "                         (1: one at a time; unset: one per core)\n"
    "  TZ                     file times become DOS stamps in local time\n"
    "\n"
    "Exit status:\n"
    "  0      done; also when FAREA.DAT could not be opened (\"Error Opening:\",\n"
    "         kormakx.bat left empty), and after --help and --version\n"
    "  1      kormakx.bat not written whole (\"Error Writing:\", left empty), a\n"
    "         record of FAREA.DAT not read (\"Error Reading:\"), or a failure of the\n"
    "         host named on standard error: the report not written, a file not\n"
    "         looked up, the run stopped by what the host ran out of (kormakx.bat\n"
    "         left as it was)\n"
    "  2      an option not known, or the drives not set up from KORVEX_DOSBOX_CONF\n"
    "  255    kormakx.bat not created (the DOS report; at a terminal it waits for\n"
    "         a key)\n"
    "  128+N  ended by signal N\n"
    "A failure with a file names it on standard error: \"kormak: FILE: REASON\".\n"
    "\n"
    "Examples (quoted, or the shell takes the backslash):\n"
    "  kormak 'C:\\BBS' /A                  C: is the host's / unless set otherwise\n"
    "  KORVEX_DRIVE_C=/srv kormak 'C:\\BBS'\n"
    "  kormak /srv/bbs /A\n"
    "\n"
    "The manual: man kormak\n";

const std::string_view kVersionText =
    "kormak " KORMAK_VERSION
    "\nCopyright (C) 2026 Korvex.\n"
    "License MIT: <https://opensource.org/licenses/MIT>. There is NO WARRANTY.\n";

}  // namespace app

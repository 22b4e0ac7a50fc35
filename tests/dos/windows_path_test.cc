#include "platform/dos/host/windows/windows_path.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

// Windows would drop a name's last blanks and dots and open another file ("BBS   " is BBS):
// such a path is no Windows path at all, so DOS's own padding rules decide instead.
TEST(WindowsPathTest, OnlyNamesWindowsOpensAsWrittenArePaths) {
  struct Case {
    const char* host_path;
    const wchar_t* windows_path;  // nullptr: none
  } const cases[] = {
      {"C:/BBS/FAREA.DAT", L"C:/BBS/FAREA.DAT"},
      {"Z:\\tmp\\wb/BBS", L"Z:\\tmp\\wb/BBS"},
      {"C:/BBS/../AREA/./X.LST", L"C:/BBS/../AREA/./X.LST"},
      {"C:/caf\xc3\xa9/x", L"C:/caf\u00e9/x"},
      {"C:/BBS   /FAREA.DAT", nullptr},
      {"C:/BBS/FAREA.DAT ", nullptr},
      {"C:/NOEXT./X", nullptr},
      {"C:/BBS\\FILES.\\X", nullptr},
      // Windows' devices, wherever they stand and with any extension, are no path.
      {"C:/BBS/LPT1/FAREA.DAT", nullptr},
      {"C:/BBS/con/X.LST", nullptr},
      {"C:/NUL/A", nullptr},
      {"C:/BBS/CON.TXT/X", nullptr},
      {"C:/BBS/Aux", nullptr},
      {"C:/BBS/COM9 .LST", nullptr},
      {"C:/BBS/lpt5.doc", nullptr},
      {"C:/CONOUT$", nullptr},
      {"C:/BBS/NUL:", nullptr},
      // Names that only begin like one.
      {"C:/BBS/COM0.LST", L"C:/BBS/COM0.LST"},
      {"C:/BBS/LPT10/X", L"C:/BBS/LPT10/X"},
      {"C:/CONSOLE/NULL.TXT", L"C:/CONSOLE/NULL.TXT"},
      {"C:/BBS/XCON/PRN2", L"C:/BBS/XCON/PRN2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host_path);
    const std::optional<std::wstring> path = WindowsPath(c.host_path);
    if (c.windows_path == nullptr) {
      EXPECT_FALSE(path.has_value());
    } else {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, c.windows_path);
    }
  }
}

}  // namespace
}  // namespace dos

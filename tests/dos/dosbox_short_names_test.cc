// DOSBox 0.74's names for host names, one directory at a time in the host's order. Every case
// is a directory as DOSBox 0.74-3 listed it (DIR), its names in the order readdir gave them.
#include "dos/dosbox_short_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using dos::DosboxShortNames;
using dos::NameForm;

struct Named {
  const char* host;
  const char* shown;
};

std::string Shown(DosboxShortNames& names, std::string_view host) {
  return std::string(names.Next(host).name.View());
}

TEST(DosboxShortNamesTest, EachDirectoryNamesItsHostNamesAsDosboxShowsThem) {
  struct Case {
    const char* what;
    std::vector<Named> names;  // in the host's order
  } const cases[] = {
      {"a directory as DOSBox 0.74-3 listed it",
       {{"longname1.txt", "LONGNA~1.TXT"},
        {".hidden", "HIDDEN~1"},
        {"longname3.txt", "LONGNA~2.TXT"},
        {"DUP.TXT", "DUP.TXT"},
        {"longname7.txt", "LONGNA~3.TXT"},
        {"newarrivals", "NEWARR~1"},
        {"longname4.txt", "LONGNA~4.TXT"},
        {"a.b.c", "A.B.C"},
        {"x[1]", "X[1]"},
        {"longname9.txt", "LONGNA~5.TXT"},
        {"longname11.txt", "LONGNA~6.TXT"},
        {"toolongname.txt", "TOOLON~1.TXT"},
        {"longname8.txt", "LONGNA~7.TXT"},
        {"longname12.txt", "LONGNA~8.TXT"},
        {"readme.text", "README~1.TEX"},
        {"longdirectory", "LONGDI~1"},
        {"longname5.txt", "LONGNA~9.TXT"},
        {".ab", ".AB"},
        {"dup.txt", "DUP~1.TXT"},
        {"longname10.txt", "LONGN~10.TXT"},
        {"longname6.txt", "LONGN~11.TXT"},
        {"longnbxxxx", "LONGN~12"},
        {"dir two", "DIRTWO~1"},
        {"lower.txt", "LOWER.TXT"},
        {"my file.txt", "MYFILE~1.TXT"},
        {"noext.", "NOEXT"},
        {"a+b.txt", "A+B.TXT"},
        {"longname2.txt", "LONGN~13.TXT"},
        {"foo.tar.gz", "FOO~1.GZ"}}},
      // The rest as DOSBox 0.74-3 showed them, in the order readdir gave.
      // The number follows the last made-up name with the same first letters, whatever the
      // extension; other first letters count from 1 again.
      {"numbers shared across extensions",
       {{"report2024.doc", "REPORT~1.DOC"},
        {"rep.longext", "REP~1.LON"},
        {"report2024.txt", "REPORT~2.TXT"},
        {"repairing", "REPAIR~1"},
        {"reports-old", "REPORT~3"}}},
      // A short base keeps its letters whole before "~N"; ten and more take a letter less.
      {"short bases and two-digit numbers",
       {{"abcdefgh2", "ABCDEF~1"},
        {"abcdefgh3", "ABCDEF~2"},
        {"ab.xhtml", "AB~1.XHT"},
        {"abcdefgh1", "ABCDEF~3"},
        {"abcdefgh5", "ABCDEF~4"},
        {"abcdefgh9", "ABCDEF~5"},
        {"abcdefghij", "ABCDEF~6"},
        {"abcdefgh4", "ABCDEF~7"},
        {"abcdefgh7", "ABCDEF~8"},
        {"ab.html", "AB~1.HTM"},
        {"abcdefgh10", "ABCDEF~9"},
        {"abcdefgh6", "ABCDE~10"},
        {"abcdefgh8", "ABCDE~11"}}},
      // Blanks go; a name that is 8.3 without them is still made up.
      {"blanks",
       {{"a b", "AB~1"}, {" lead.txt", "LEAD~1.TXT"}, {"a b.t x", "AB~2.TX"}, {"ab", "AB"}}},
      // Dots: a dot that ends the name goes; a second dot is kept when the part from the first
      // dot is at most a dot and three letters, else the last extension is taken; leading
      // dots go only before a long extension.
      {"dots",
       {{"v1.2.3", "V1.2.3"},
        {".x", ".X"},
        {"trail.", "TRAIL"},
        {"...long", "LONG~1"},
        {"..x", "..X"},
        {".profile", "PROFIL~1"},
        {"v1.2.34", "V1~1.34"},
        {"...", "~1"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"trail", "TRAIL~1"}}},
      // A name equal in capitals to one shown before is made up; a made-up name is not checked
      // against the host names, so it may show twice.
      {"names already shown",
       {{"Same.Txt", "SAME.TXT"},
        {"SAME.TXT", "SAME~1.TXT"},
        {"LONGER~1", "LONGER~1"},
        {"longername", "LONGER~1"},
        {"same.txt", "SAME~2.TXT"}}},
      // DOSBox checks no character a DOS name refuses, and capitals only a to z.
      {"characters DOS refuses, bytes above 127",
       {{"caf\xc3\xa9.txt", "CAF\xc3\xa9.TXT"},
        {"[x].lst", "[X].LST"},
        {"a;b", "A;B"},
        {"caf\xc3\xa9-long.txt", "CAF\xc3\xa9-~1.TXT"}}},
      // With ~10 on, the search for the next number lands in one run of names with the same
      // first letters and walks only forward: LONGNB~1 ends the LONGNA run, and ~10 shows twice.
      {"the search for the next number walks only forward",
       {{"longnaxx1", "LONGNA~1"},
        {"longnaxx11", "LONGNA~2"},
        {"longnaxx10", "LONGNA~3"},
        {"longnaxx3", "LONGNA~4"},
        {"longnaxx7", "LONGNA~5"},
        {"longnaxx8", "LONGNA~6"},
        {"longnaxx9", "LONGNA~7"},
        {"longnbxxxx", "LONGNB~1"},
        {"longnaxx6", "LONGNA~8"},
        {"longnaxx5", "LONGNA~9"},
        {"longnaxx4", "LONGN~10"},
        {"longnaxx2", "LONGN~10"},
        {"longnbyyyy", "LONGN~11"}}},
  };
  for (const Case& c : cases) {
    DosboxShortNames names;
    for (const Named& named : c.names) {
      EXPECT_EQ(Shown(names, named.host), named.shown) << c.what << ": " << named.host;
    }
  }
}

TEST(DosboxShortNamesTest, OnlyNamesThatAreNoPlain83NameAreMadeUp) {
  DosboxShortNames names;
  EXPECT_FALSE(names.Next("lower.txt").made_up);
  EXPECT_FALSE(names.Next("A+B").made_up);
  EXPECT_TRUE(names.Next("toolongname").made_up);
  EXPECT_TRUE(names.Next("LOWER.TXT").made_up);
  // "." and ".." are DOSBox's own from the start.
  EXPECT_TRUE(names.Next("..").made_up);
}

TEST(DosboxShortNamesTest, AShownNameIsMatchedByTheFormOfItsLastDot) {
  const auto form = [](std::string_view text) {
    NameForm value;
    value.fill(' ');
    text.copy(value.data(), value.size());
    return value;
  };
  const std::pair<const char*, NameForm> cases[] = {
      {"NEWARR~1", form("NEWARR~1")},      {"TOOLON~1.TXT", form("TOOLON~1TXT")},
      {"A.B.C", form("A.B     C")},        {".AB", form("        AB")},
      {"12345678.A.B", form("12345678B")}, {"LONGN~10.TXT", form("LONGN~10TXT")},
  };
  for (const auto& [shown, expected] : cases) {
    EXPECT_EQ(dos::FormOfShownName(shown), expected) << shown;
  }
}

}  // namespace

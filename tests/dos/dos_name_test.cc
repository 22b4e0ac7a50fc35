// 8.3 forms and the DOS wildcard rule, on names alone.
#include "dos/dos_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using dos::CutToShortName;
using dos::FormMatches;
using dos::HostNameForm;
using dos::NameForm;
using dos::PatternForm;

std::string Text(const std::optional<NameForm>& form) {
  return form ? std::string(form->begin(), form->end()) : "(none)";
}

TEST(DosNameTest, HostNamesThatAreValid83Names) {
  struct Case {
    const char* name;
    const char* form;
  } const cases[] = {
      {"files.lst", "FILES   LST"},
      {"A", "A          "},
      {"LONGNAME.EXT", "LONGNAMEEXT"},
      {"$tmp~1.{a}", "$TMP~1  {A}"},
      {"longname1.txt", "(none)"},
      {"name.text", "(none)"},
      {"a.b.c", "(none)"},
      {"with space", "(none)"},
      {"trail.", "(none)"},
      {".hidden", "(none)"},
      {"", "(none)"},
      {"plus+.txt", "(none)"},
      {"\x82t\xE9.txt", "\x82T\xE9     TXT"},  // bytes above 127 are name characters
  };
  for (const Case& c : cases) EXPECT_EQ(Text(HostNameForm(c.name)), c.form) << c.name;
}

TEST(DosNameTest, FormsAreReportedAsNameDotExtension) {
  struct Case {
    const char* form;
    const char* name;
  } const cases[] = {
      {"FILES   LST", "FILES.LST"},    {"README     ", "README"},     {"A       B  ", "A.B"},
      {"LONGNAMEEXT", "LONGNAME.EXT"}, {"$TMP~1  {A}", "$TMP~1.{A}"},
  };
  for (const Case& c : cases) {
    NameForm form;
    std::copy_n(c.form, form.size(), form.begin());
    EXPECT_EQ(dos::NameFromForm(form).View(), c.name) << c.form;
  }
}

// A lookup takes a valid 8.3 name as a host name without checking it again.
TEST(DosNameTest, EveryValid83NameIsAPlainComponentOfADrivesPath) {
  for (int first = 0; first < 256; ++first) {
    for (const char* rest : {"", "X", ".TXT", "A.B", "?", " ", ".", "*"}) {
      std::string name(1, static_cast<char>(first));
      name += rest;
      if (!HostNameForm(name)) continue;
      EXPECT_TRUE(dos::IsPlainComponent(name, true)) << "byte " << first << " then " << rest;
    }
  }
}

TEST(DosNameTest, PatternsAreCutAndFilledAsDosReadsThem) {
  struct Case {
    const char* pattern;
    const char* form;
  } const cases[] = {
      {"files.lstx", "FILES   LST"}, {"LONGERNAME.T", "LONGERNAT  "},
      {"*.*", "???????????"},        {"*", "????????   "},
      {"A*B.C*", "A???????C??"},     {"?.?", "?       ?  "},
      {"FOO  .TXT ", "FOO     TXT"}, {"README.", "README     "},
      {"a.b.c", "(none)"},           {"a+b", "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(PatternForm(c.pattern)), c.form) << c.pattern;
}

TEST(DosNameTest, QuestionMarksMatchAnyCharacterOfTheFormBlanksIncluded) {
  const NameForm readme = *HostNameForm("readme");
  const NameForm files = *HostNameForm("files.lst");
  EXPECT_TRUE(FormMatches(*PatternForm("*.*"), readme));
  EXPECT_TRUE(FormMatches(*PatternForm("*"), readme));
  EXPECT_FALSE(FormMatches(*PatternForm("*"), files));  // "*" leaves the extension blank
  EXPECT_TRUE(FormMatches(*PatternForm("READ????.???"), readme));
  EXPECT_FALSE(FormMatches(*PatternForm("READ?"), readme));
  EXPECT_TRUE(FormMatches(*PatternForm("F?LES.L?T"), files));
  EXPECT_FALSE(FormMatches(*PatternForm("F?LES.L?"), files));
}

TEST(DosNameTest, LongHostNamesAreReportedCutTo83InCapitals) {
  EXPECT_EQ(CutToShortName("longer name.text").View(), "LONGER N.TEX");
  EXPECT_EQ(CutToShortName("archive.tar.gz").View(), "ARCHIVE.TAR");
  EXPECT_EQ(CutToShortName("trail.").View(), "TRAIL");
  EXPECT_EQ(CutToShortName("verylongname").View(), "VERYLONG");
}

}  // namespace

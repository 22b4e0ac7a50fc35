// A name spelt as written after its directory's kept spelling is the name the whole path spells,
// with what the search reports of it; and what one thread keeps of one spelling is never taken
// for another's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dos/entry_rule.h"
#include "dos/final_name.h"

namespace {

struct Spelt {
  bool ok = false;
  std::string host;
  dos::SpeltName name;
};

Spelt AsWritten(const dos::HostSpelling& spelling, std::string_view search_path) {
  Spelt spelt;
  spelt.ok = dos::SpellAsWritten(spelling, search_path, spelt.host, spelt.name);
  return spelt;
}

// The same answer worked out from the whole path taken apart.
Spelt FromTheWholePath(const dos::HostSpelling& spelling, std::string_view search_path) {
  Spelt spelt;
  dos::DosPath path;
  spelling.Parse(search_path, path);
  const dos::FinalName name = dos::FinalNameOf(path);
  if (!path.has_final_name || !name.Plain() || name.device) return spelt;
  if (!spelling.Spell(path, spelt.host)) {
    spelt.host.clear();
    return spelt;
  }
  spelt.ok = true;
  spelt.name.known = true;
  spelt.name.drive = path.drive;
  spelt.name.pattern = name.form.value_or(dos::NameForm{});
  spelt.name.reported = dos::ReportedName(name.is_short_name ? &*name.form : nullptr, name.text);
  return spelt;
}

void ExpectSame(const Spelt& got, const Spelt& wanted) {
  EXPECT_EQ(got.ok, wanted.ok);
  if (!got.ok || !wanted.ok) return;
  EXPECT_EQ(got.host, wanted.host);
  EXPECT_EQ(got.name.drive, wanted.name.drive);
  EXPECT_EQ(got.name.pattern, wanted.name.pattern);
  EXPECT_EQ(got.name.reported.View(), wanted.name.reported.View());
  EXPECT_TRUE(got.name.known);
}

TEST(SpellingAsWrittenTest, EveryKindOfPathIsSpeltAsItsWholePathSpellsIt) {
  const dos::HostSpelling spelling({{'C', "/bbs/c"}, {'D', "/bbs/d"}},
                                   dos::CurrentDirectory("/bbs/c/files/new", 'C', 2));
  const char* const paths[] = {
      "C:\\AREAS\\A1.LST",
      "c:\\areas\\a1.lst",
      "C:A1.LST",
      "A1.LST",
      "..\\A1.LST",
      "..\\..\\..\\A1.LST",
      "C:\\..\\A1.LST",
      "D:\\X\\Y\\A1.LST",
      "E:\\A1.LST",
      "C:\\AREAS\\CON",
      "C:\\AREAS\\NUL.LST",
      "C:\\AREAS\\A*.LST",
      "C:\\AREAS\\LONGNAME1.LST",
      "C:\\AREAS\\A1.",
      "C:\\AREAS\\A1.LST ",
      "C:\\AREAS\\.A1",
      "C:\\AREAS\\..",
      "C:\\AREAS\\",
      "C:\\AREAS\\ \\A1.LST",
      "C:\\LONG DIRECTORY\\A1.LST",
      "C:\\AR*\\A1.LST",
      "C:\\A|B\\A1.LST",
      "/srv/bbs/a1.lst",
      "/srv/bbs/Long Name.lst",
      "areas/a1.lst",
      "C:/AREAS/A1.LST",
      "C:\\AREAS/SUB\\A1.LST",
      "C:\\AREAS\\A1.LST\\B.LST",
      "C:\\AREAS\\A+B.LST",
  };
  // Each path twice: the second time its directory's spelling is kept from the first.
  for (int round = 0; round < 2; ++round) {
    for (const char* path : paths) {
      SCOPED_TRACE(std::string(path) + (round == 0 ? "" : " (again)"));
      ExpectSame(AsWritten(spelling, path), FromTheWholePath(spelling, path));
    }
  }
}

TEST(SpellingAsWrittenTest, AnotherSpellingOnTheSameThreadSpellsByItsOwnDrives) {
  for (const char* other_root : {"/first", "/second", "/first"}) {
    SCOPED_TRACE(other_root);
    const dos::HostSpelling spelling({{'C', other_root}}, dos::CurrentDirectory("/", 'C', 0));
    const Spelt spelt = AsWritten(spelling, "C:\\AREAS\\A1.LST");
    ASSERT_TRUE(spelt.ok);
    EXPECT_EQ(spelt.host, std::string(other_root) + "/AREAS/A1.LST");
  }
  // A drive one spelling maps and the next one does not.
  const dos::HostSpelling with_d({{'D', "/d"}}, dos::CurrentDirectory());
  EXPECT_TRUE(AsWritten(with_d, "D:\\X\\A1.LST").ok);
  const dos::HostSpelling without_d({{'C', "/c"}}, dos::CurrentDirectory());
  EXPECT_FALSE(AsWritten(without_d, "D:\\X\\A1.LST").ok);
}

}  // namespace

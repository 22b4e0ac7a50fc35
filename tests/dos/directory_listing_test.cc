// Directory listings over real temporary directories, and the index that finds their runs.
#include "dos/directory_listing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dosbox_short_names.h"
#include "dos/entry_rule.h"
#include "dos/host/host_directory.h"
#include "dos/resolve/listing_cache.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DirectoryListing;
using dos::ListedMatch;
using dos::NameForm;
using dos::RunIndex;
using testing_support::TempDir;

NameForm FormOf(std::string_view name) {
  return *dos::HostNameForm(name);
}

std::vector<std::string> Names(dos::ListedShortNames names) {
  std::vector<std::string> text;
  for (const dos::ListedName listed : names) text.emplace_back(listed.name);
  return text;
}

// The names DOS sees them by, NAME.EXT.
std::vector<std::string> Shown(dos::ListedShortNames names) {
  std::vector<std::string> text;
  for (const dos::ListedName listed : names) {
    text.emplace_back(dos::NameFromForm(listed.form).View());
  }
  return text;
}

std::vector<std::string> Names(dos::ListedLongNames names) {
  std::vector<std::string> text;
  for (const std::string_view name : names) text.emplace_back(name);
  return text;
}

class DirectoryListingTest : public testing::Test {
 protected:
  const DirectoryListing& Read(const std::vector<std::string>& names) {
    for (const std::string& name : names) root_.Write(name, "x");
    dos::HostError error = dos::kHostOk;
    listing_ = dos::ReadDirectoryListing(root_.path().string(), error);
    EXPECT_EQ(error, dos::kHostOk);
    EXPECT_TRUE(listing_.has_value());
    return *listing_;
  }

  TempDir root_;
  std::optional<DirectoryListing> listing_;
};

// Slots are the hash's low bits: keys that share them, or whose probes wrap past the table's
// end, must each still find their own run, and a key that was never inserted none.
TEST(RunIndexTest, CollidingKeysEachFindTheirOwnRun) {
  struct Case {
    const char* what;
    std::vector<uint64_t> hashes;  // of keys 0, 1, 2, ...; key i begins at record 10 * i
    uint64_t absent_hash;
  } const cases[] = {
      {"one hash for every key", {7, 7, 7, 7, 7, 7}, 7},
      {"same low bits, other high bits", {0x100, 0x200, 0x300, 0x400, 0x500}, 0x600},
      {"probes wrap past the last slot", {15, 15, 15, 14, 31}, 15},
      {"no collision", {1, 2, 3}, 4},
  };
  for (const Case& c : cases) {
    RunIndex index;
    index.Reserve(c.hashes.size());
    for (uint32_t key = 0; key < c.hashes.size(); ++key) index.Insert(c.hashes[key], 10 * key);
    for (uint32_t key = 0; key < c.hashes.size(); ++key) {
      const std::optional<uint32_t> found =
          index.Find(c.hashes[key], [&](uint32_t first) { return first == 10 * key; });
      EXPECT_EQ(found, std::optional<uint32_t>(10 * key)) << c.what << ", key " << key;
    }
    EXPECT_EQ(index.Find(c.absent_hash, [](uint32_t first) { return first == 1; }), std::nullopt)
        << c.what;
  }
  EXPECT_EQ(RunIndex().Find(0, [](uint32_t) { return true; }), std::nullopt);
}

// Many forms in one listing, some differing only in their last byte: each finds exactly its
// own name, and a form that is not listed finds nothing.
TEST_F(DirectoryListingTest, EveryFormFindsOnlyItsOwnName) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back(std::to_string(i).append(".txt"));
  for (char last = 'a'; last <= 'z'; ++last) names.push_back(std::string("files.ls") + last);
  const DirectoryListing& listing = Read(names);
  for (const std::string& name : names) {
    EXPECT_EQ(Names(listing.WithForm(FormOf(name))), std::vector<std::string>{name}) << name;
  }
  EXPECT_TRUE(listing.WithForm(FormOf("files.ls0")).empty());
  EXPECT_TRUE(listing.WithForm(FormOf("300.txt")).empty());
  EXPECT_EQ(listing.ShortNames().size(), names.size());
}

TEST_F(DirectoryListingTest, ShortNamesComeInDosboxOrderMadeUpOnesAmongThemLongNamesApart) {
  const DirectoryListing& listing =
      Read({"b.txt", "a.txt", "a", "aa", "zt.txt", ".hidden", "long name.text", "readme.markdown"});
  // "A" (blank extension) before "A.TXT", "AA" after both.
  EXPECT_EQ(Names(listing.ShortNames()),
            (std::vector<std::string>{"a", "a.txt", "aa", "b.txt", ".hidden", "long name.text",
                                      "readme.markdown", "zt.txt"}));
  EXPECT_EQ(Shown(listing.ShortNames()),
            (std::vector<std::string>{"A", "A.TXT", "AA", "B.TXT", "HIDDEN~1", "LONGNA~1.TEX",
                                      "README~1.MAR", "ZT.TXT"}));
  EXPECT_EQ(Names(listing.WithLongName("LONG NAME.TEXT")),
            std::vector<std::string>{"long name.text"});
  EXPECT_TRUE(listing.WithLongName(".hidden").empty());
  EXPECT_TRUE(listing.WithForm(FormOf("HIDDEN")).empty());
  EXPECT_EQ(Names(listing.WithForm(FormOf("HIDDEN~1"))), std::vector<std::string>{".hidden"});
  EXPECT_TRUE(listing.WithLongName("readme.mark").empty());
}

// DOSBox orders NAME.EXT by its bytes: a name ending in "-" or "!" comes before the same name
// with an extension ("." is 2Eh), a name ending in a letter or "~" after it.
TEST_F(DirectoryListingTest, ShortNamesComeInTheByteOrderOfTheirNameAndExtension) {
  const DirectoryListing& listing = Read({"ab~", "ab.txt", "ab-", "ab", "ab!.t", "abc", "ab.t"});
  EXPECT_EQ(Shown(listing.ShortNames()),
            (std::vector<std::string>{"AB", "AB!.T", "AB-", "AB.T", "AB.TXT", "ABC", "AB~"}));
}

// A host name that is no 8.3 name is found by the name DOSBox makes up for it, and with
// LongSpelling::kNotFound (as DOSBox, which cuts a long name to 8.3) not by its own.
TEST_F(DirectoryListingTest, AMadeUpNameResolvesToItsHostName) {
#ifdef _WIN32
  constexpr const char* kNoExt = "noext";  // Windows drops a name's last dot
#else
  constexpr const char* kNoExt = "noext.";
#endif
  const DirectoryListing& listing =
      Read({"newarrivals", "noext.", "a+b.txt", "my file.txt", "files.lst"});
  struct Case {
    const char* name;
    dos::LongSpelling long_spelling;
    const char* resolved;
    const char* shown;  // as the match's form shows it; "" for none
  } const cases[] = {
      {"NEWARR~1", dos::LongSpelling::kFound, "newarrivals", "NEWARR~1"},
      {"newarr~1", dos::LongSpelling::kNotFound, "newarrivals", "NEWARR~1"},
      {"NOEXT", dos::LongSpelling::kNotFound, kNoExt, "NOEXT"},
      {"MYFILE~1.TXT", dos::LongSpelling::kNotFound, "my file.txt", "MYFILE~1.TXT"},
      {"FILES.LST", dos::LongSpelling::kNotFound, "files.lst", "FILES.LST"},
      {"NEWARRIVALS", dos::LongSpelling::kFound, "newarrivals", ""},
      {"NEWARRIVALS", dos::LongSpelling::kNotFound, "(none)", ""},
      {"NEWARR~2", dos::LongSpelling::kFound, "(none)", ""},
  };
  for (const Case& c : cases) {
    const ListedMatch match =
        dos::ChooseListedName(listing, c.name, dos::PatternForm(c.name), nullptr, c.long_spelling);
    EXPECT_EQ(match.name ? std::string(*match.name) : "(none)", c.resolved) << c.name;
    EXPECT_EQ(match.form ? std::string(dos::NameFromForm(*match.form).View()) : "", c.shown)
        << c.name;
  }
  // A name with a character DOS refuses is shown as DOSBox shows it, for a wildcard to list.
  EXPECT_EQ(Names(listing.WithForm(dos::FormOfShownName("A+B.TXT"))),
            std::vector<std::string>{"a+b.txt"});
}

// Names that differ in one byte of their form only, at each place of the name and extension,
// written in descending order: the form's capitals decide, not the host's lower case ("_" is
// 5Fh, between "B" and "b").
TEST_F(DirectoryListingTest, FormsThatDifferInAnyOneByteComeInOrder) {
  const std::string base = "abcdefgh.ijk";
  for (size_t place = 0; place < base.size(); ++place) {
    if (base[place] == '.') continue;
    TempDir directory;
    std::vector<std::string> expected;
    for (const char c : {'!', '0', 'b', '_', '~'}) {
      std::string name = base;
      name[place] = c;
      expected.push_back(name);
    }
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) directory.Write(*it, "x");
    dos::HostError error = dos::kHostOk;
    const std::optional<DirectoryListing> listing =
        dos::ReadDirectoryListing(directory.path().string(), error);
    ASSERT_TRUE(listing.has_value()) << std::make_error_code(error).message();
    EXPECT_EQ(Names(listing->ShortNames()), expected) << "place " << place;
  }
}

// A forgotten listing is read again on its next use, and one never read is not held.
TEST(ListingCacheTest, AForgottenListingIsReadAgain) {
  TempDir root;
  root.Write("one.txt", "x");
  const std::string directory = root.path().string();
  const std::string other = (root.path() / "other").string();
  dos::ListingCache cache;
  EXPECT_EQ(cache.Kept(directory), nullptr);
  const DirectoryListing* first = cache.Find(directory);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Kept(directory), first);
  EXPECT_EQ(cache.Kept(other), nullptr);
  root.Write("two.txt", "x");
  EXPECT_TRUE(cache.Find(directory)->WithForm(FormOf("two.txt")).empty());
  cache.Forget(directory);
  EXPECT_EQ(cache.Kept(directory), nullptr);
  const DirectoryListing* again = cache.Find(directory);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Names(again->WithForm(FormOf("two.txt"))), std::vector<std::string>{"two.txt"});
  EXPECT_EQ(cache.ListingsRead(), 2u);
  EXPECT_EQ(cache.Find(other), nullptr);
  EXPECT_EQ(cache.TakeReadError(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(cache.Kept(other), nullptr);
  EXPECT_EQ(cache.Kept(directory), again);
  EXPECT_EQ(cache.ListingsRead(), 3u);
}

TEST_F(DirectoryListingTest, AnUnreadableDirectoryGivesNoListing) {
  dos::HostError error = dos::kHostOk;
  EXPECT_FALSE(dos::ReadDirectoryListing((root_.path() / "missing").string(), error).has_value());
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

#ifndef _WIN32  // names that differ only in case are one file there
std::string Text(const ListedMatch& match) {
  return match.name ? std::string(*match.name) : "(none)";
}

// Names equal in form, or equal ignoring case, come in the byte order of their host names, which
// keep bytes above 127 as they stand; a plain name resolves to itself before any other name of its
// form or text.
TEST_F(DirectoryListingTest, EqualFormsAndEqualLongNamesKeepHostByteOrder) {
  const DirectoryListing& listing =
      Read({"foo.txt", "FOO.TXT", "Foo.txt", "\x82t.txt", "zt.txt", "LongName.text",
            "longname.TEXT", "LONGNAME.TEXT", "longname.texts"});
  // Code page 437 letters (82h is e acute) after the ASCII ones, as bytes do; the long names are
  // numbered in the host's order, which the test does not choose.
  EXPECT_EQ(
      Shown(listing.ShortNames()),
      (std::vector<std::string>{"FOO.TXT", "FOO.TXT", "FOO.TXT", "LONGNA~1.TEX", "LONGNA~2.TEX",
                                "LONGNA~3.TEX", "LONGNA~4.TEX", "ZT.TXT", "\x82T.TXT"}));
  EXPECT_EQ(Names(listing.WithForm(FormOf("foo.txt"))),
            (std::vector<std::string>{"FOO.TXT", "Foo.txt", "foo.txt"}));
  EXPECT_EQ(Names(listing.WithLongName("LongName.Text")),
            (std::vector<std::string>{"LONGNAME.TEXT", "LongName.text", "longname.TEXT"}));
  EXPECT_EQ(Names(listing.WithLongName("longname.texts")),
            std::vector<std::string>{"longname.texts"});

  struct Case {
    const char* name;
    const char* resolved;
    bool has_form;
  } const cases[] = {
      {"foo.txt", "foo.txt", true},               // listed as it stands
      {"Foo.txt", "Foo.txt", true},               // listed as it stands
      {"fOO.txt", "FOO.TXT", true},               // the first of its form
      {"longname.TEXT", "longname.TEXT", false},  // a long name listed as it stands
      {"LONGname.text", "LONGNAME.TEXT", false},  // the first equal ignoring case
      {"zt.tx", "(none)", false},
      {"missing.txt", "(none)", false},
  };
  for (const Case& c : cases) {
    const ListedMatch match = dos::ChooseListedName(listing, c.name, dos::PatternForm(c.name));
    EXPECT_EQ(Text(match), c.resolved) << c.name;
    EXPECT_EQ(match.form != nullptr, c.has_form) << c.name;
    if (match.form != nullptr) {
      EXPECT_EQ(*match.form, FormOf(c.resolved)) << c.name;
    }
  }
}
// A lookup that starts from the place of the one before must find what the index finds: the
// whole run of a form, from its first name, wherever the place stands.
TEST_F(DirectoryListingTest, LookupsFromAPlaceFindWhatTheIndexFinds) {
  std::vector<std::string> names = {"foo.txt", "FOO.TXT", "Foo.txt", "fOo.txt",
                                    "foO.txt", "g.txt",   "zz.txt",  "zz.tx"};
  for (char digit = '1'; digit <= '9'; ++digit) names.push_back(std::string("a") + digit + ".txt");
  const DirectoryListing& listing = Read(names);
  struct Case {
    const char* what;
    uint32_t start;
    std::vector<std::string> lookups;
  } const cases[] = {
      {"every form in listing order",
       0,
       {"a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt", "a6.txt", "a7.txt", "a8.txt", "a9.txt",
        "foo.txt", "g.txt", "zz.tx", "zz.txt"}},
      // The run of five begins more than the names looked at before the place.
      {"back into a long run", 0, {"g.txt", "foo.txt", "zz.txt", "FOO.TXT"}},
      {"backwards", 0, {"zz.txt", "zz.tx", "g.txt", "foo.txt", "a9.txt", "a8.txt", "a1.txt"}},
      {"far apart, and forms not listed", 0, {"zz.txt", "a1.txt", "b.txt", "a2.txt", "zz.t"}},
      {"a place past the listing's end", 1000, {"zz.txt", "a1.txt"}},
  };
  for (const Case& c : cases) {
    dos::ListingPlace place{c.start};
    for (const std::string& lookup : c.lookups) {
      EXPECT_EQ(Names(listing.WithForm(FormOf(lookup), &place)),
                Names(listing.WithForm(FormOf(lookup))))
          << c.what << ": " << lookup;
    }
  }
}
#endif

}  // namespace

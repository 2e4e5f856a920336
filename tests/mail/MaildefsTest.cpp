/*
 * Tests how MailDefs loads the list of mail programs: each test writes a list file into a
 * temporary folder and loads it with LoadMailDefs, then checks the sorted entries, the version and
 * validity taken from the [Zelko] header, and the replacement of key tokens. ReplaceKeyTokens is
 * also tested on its own. Loading a missing file is checked to empty the list while keeping the
 * header values from the load before.
 */
#include "mail/Maildefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

class MaildefsTest : public ::testing::Test {
 protected:
  // Writes the list file and loads it.
  void Load(const std::string& bytes) {
    // Each call writes the same file name again, so a test can reload into the same defs_ several
    // times, as the header cases do.
    defs_.LoadMailDefs(folder_.Write(kMailDefsFileName, bytes));
  }

  // Collects the names in list order, so that sorting and filtering can be checked with one vector
  // comparison.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const MailDef& def : defs_.MailDefList) names.push_back(def.Name);
    return names;
  }

  test::TempFolder folder_;
  MailDefs defs_;
};

TEST_F(MaildefsTest, ReadsNamedSectionsUpTo500) {
  Load(
      "[Zelko]\r\n"
      "maildef_version=12\r\n"
      "valid_for_Version_1=1\r\n"
      "[0]\r\n"
      "name = First Mail \r\n"
      "language=English\r\n"
      "windowclass=Msgcompose\r\n"
      "insert=|STRG|v|ESTRG|\r\n"
      "tohtmlkeys=|ALT|o|EALT|\r\n"
      "windowrole= Compose- \r\n"
      "[2]\r\n"
      "NAME=Second\r\n"
      "[7]\r\n"
      "name=Third\r\n"
      "[500]\r\n"
      "name=Last\r\n"
      "[501]\r\n"
      "name=Beyond\r\n"
      "[3]\r\n"
      "windowclass=nameless\r\n"
      "insert=x\r\n"
      "[4]\r\n"
      "name=   \r\n"
      "[05]\r\n"
      "name=Leading zero\r\n");
  // Only sections [0] to [500] with a non-blank name are kept: [501], the nameless [3], the blank
  // [4] and the zero-padded [05] are dropped. Keys match in any case ("NAME") and values lose
  // their surrounding blanks.
  EXPECT_EQ(Names(), (std::vector<std::string>{"First Mail", "Last", "Second", "Third"}));
  EXPECT_EQ(defs_.MailDefList[0],
            (MailDef{"First Mail", "English", "Msgcompose", "\xFCv\xFD", "\xFEo\xFF", "Compose-"}));
  // A list without roles, as older lists are: every window of the class counts.
  EXPECT_EQ(defs_.MailDefList[2].WindowRole, "");
  EXPECT_EQ(defs_.MailDefsVersion, "12");
  EXPECT_TRUE(defs_.MailDefsValid);
}

TEST_F(MaildefsTest, SortsByBytes) {
  Load(
      "[0]\nname=beta\n"
      "[1]\nname=alpha\n"
      "[2]\nname=Alpha\n"
      "[3]\nname=\xC4pfel\n"  // Windows-1252 letter above every ASCII byte
      "[4]\nname=a\n"
      "[5]\nname=Z\n"
      "[6]\nname=Same\nwindowclass=first\n"
      "[7]\nname=Same\nwindowclass=second\n");
  // Plain byte order: capitals come before small letters, "a" comes before "alpha" as its prefix,
  // and the 0xC4 byte comes after every ASCII name.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Same", "Same", "Z", "a", "alpha", "beta",
                                               "\xC4pfel"}));
  // Equal names keep the file's order.
  EXPECT_EQ(defs_.MailDefList[1].WindowClass, "first");
  EXPECT_EQ(defs_.MailDefList[2].WindowClass, "second");
}

TEST_F(MaildefsTest, TokensAreReplacedOnlyInTheKeyFields) {
  Load(
      "[0]\n"
      "name=|TAB|Mail\n"
      "language=|ALT|\n"
      "windowclass=|STRG|\n"
      "insert=a|TAB|b\n"
      "tohtmlkeys=|strg|h\n"
      "windowrole=|TAB|\n");
  // Only insert and tohtmlkeys get their tokens replaced, and only tokens in capitals: "|strg|h"
  // is kept as written.
  EXPECT_EQ(defs_.MailDefList,
            (std::vector<MailDef>{{"|TAB|Mail", "|ALT|", "|STRG|", "a\tb", "|strg|h", "|TAB|"}}));
}

TEST(ReplaceKeyTokensTest, ReplacesEachTokenByItsByte) {
  struct Case {
    std::string keys;
    std::string expected;
  };
  // A bar that belongs to no token stays, as in "||ALT||". Tokens match only in capitals. An
  // unclosed "|STRG" and bytes that are neither tokens nor bars pass through unchanged.
  const Case cases[] = {
      {"|STRG|v|ESTRG|", "\xFCv\xFD"},      {"|ALT|o|EALT|", "\xFEo\xFF"},
      {"|TAB||TAB|x|TAB|", "\t\tx\t"},      {"||ALT||", "|\xFE|"},
      {"|STRG|TAB|", "\xFCTAB|"},  // tokens go in order; the first one takes the shared '|'
      {"|Strg|v|estrg|", "|Strg|v|estrg|"}, {"|STRG", "|STRG"},
      {"\xE4\x10plain", "\xE4\x10plain"},   {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string keys = c.keys;
    ReplaceKeyTokens(keys);
    EXPECT_EQ(keys, c.expected);
  }
}

TEST_F(MaildefsTest, HeaderDecidesValidity) {
  struct Case {
    std::string header;
    std::string version;
    bool valid;
  };
  // Section and key names in the header match in any case. A missing maildef_version gives "0",
  // and the list is valid only with valid_for_Version_1=1.
  const Case cases[] = {
      {"[zelko]\nMAILDEF_VERSION=3\nValid_For_Version_1=1\n", "3", true},
      {"[Zelko]\nvalid_for_Version_1=2\n", "0", true},
      {"[Zelko]\nmaildef_version=4\nvalid_for_Version_1=0\n", "4", false},
      {"[Zelko]\nvalid_for_Version_2=1\n", "0", false},
      {"", "0", false},  // no header: the entries still load
      {"<html>error page</html>\n", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    // Both fields are first set to the opposite of the expected result, so each case proves that
    // the load writes them.
    defs_.MailDefsVersion = "before";
    defs_.MailDefsValid = !c.valid;
    Load(c.header + "[0]\nname=Mail\n");
    EXPECT_EQ(defs_.MailDefsVersion, c.version);
    EXPECT_EQ(defs_.MailDefsValid, c.valid);
    EXPECT_EQ(Names(), std::vector<std::string>{"Mail"});
  }
}

TEST_F(MaildefsTest, MissingFileEmptiesTheListOnly) {
  Load("[Zelko]\nmaildef_version=9\nvalid_for_Version_1=1\n[0]\nname=Mail\n");
  ASSERT_EQ(defs_.MailDefList.size(), 1u);
  // A path that does not exist clears the entries, but the version and validity from the previous
  // load stay.
  defs_.LoadMailDefs(folder_.Path() + "none.ini");
  EXPECT_TRUE(defs_.MailDefList.empty());
  EXPECT_EQ(defs_.MailDefsVersion, "9");
  EXPECT_TRUE(defs_.MailDefsValid);
}

}  // namespace
}  // namespace zelko

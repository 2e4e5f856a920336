// The definition list that ships with the program, read as the program reads it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "mail/Maildefs.h"

namespace zelko {
namespace {

class ShippedMailDefs : public ::testing::Test {
 protected:
  void SetUp() override {
    defs.LoadMailDefs(ZELKO_SHIPPED_MAIL_LIST);
    ASSERT_FALSE(defs.MailDefList.empty());
  }
  MailDefs defs;
};

TEST_F(ShippedMailDefs, IsValidAndEachEntryTellsItselfApart) {
  EXPECT_TRUE(defs.MailDefsValid);
  // The settings list shows name and language; two equal lines could not be told apart.
  std::set<std::pair<std::string, std::string>> shown;
  for (const MailDef& def : defs.MailDefList) {
    EXPECT_TRUE(shown.emplace(def.Name, def.Language).second) << def.Name << " " << def.Language;
  }
}

TEST_F(ShippedMailDefs, KeysHoldNoMisspelledTokenAndNoReencodedByte) {
  int clipboard_only = 0;
  for (const MailDef& def : defs.MailDefList) {
    SCOPED_TRACE(def.Name + " (" + def.Language + ")");
    for (const std::string* keys : {&def.InsertKeys, &def.ToHtmlKeys}) {
      // A token left over would be typed as its letters.
      EXPECT_EQ(keys->find('|'), std::string::npos);
      // Key bytes above 127 are written raw in Windows-1252; an editor that saved the file
      // as UTF-8 would have turned each into two bytes starting with 0xC2 or 0xC3.
      EXPECT_EQ(keys->find_first_of("\xC2\xC3"), std::string::npos);
    }
    if (!def.WindowRole.empty()) {
      EXPECT_FALSE(def.WindowClass.empty());
    }
    if (def.WindowClass.empty()) {
      EXPECT_TRUE(def.InsertKeys.empty() && def.ToHtmlKeys.empty());
      ++clipboard_only;
    } else {
      EXPECT_FALSE(def.InsertKeys.empty());
    }
  }
  EXPECT_GE(clipboard_only, 1) << "the entry for every other mail program";
}

}  // namespace
}  // namespace zelko

/*
 * Checks the autostart and shell helpers against FakePlatform. The fake keeps autostart entries in
 * a map keyed by program name and records each opened target in a vector, so the tests inspect
 * both directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MyTricks.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

TEST(AutostartTest, ExistsOnlyWithACommandOfMoreThanTwoCharacters) {
  FakePlatform platform;
  EXPECT_FALSE(AutostartExists(platform, "Zelko"));
  // An entry counts only when its command is longer than two characters: "" and "ab" read as
  // absent, "abc" as present.
  for (const auto& [command, exists] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {"ab", false}, {"abc", true}, {"/opt/zelko/Zelko /minime", true}}) {
    platform.autostart["Zelko"] = command;
    EXPECT_EQ(AutostartExists(platform, "Zelko"), exists) << command;
  }
  // Entries are looked up by name, so a "Zelko" entry says nothing about "Other".
  EXPECT_FALSE(AutostartExists(platform, "Other"));
}

TEST(AutostartTest, SetAutostartWritesRemovesAndSwallowsErrors) {
  FakePlatform platform;
  SetAutostart(platform, "Zelko", "/opt/zelko/Zelko /minime", true);
  EXPECT_EQ(platform.autostart["Zelko"], "/opt/zelko/Zelko /minime");
  SetAutostart(platform, "Zelko", "ignored", false);
  EXPECT_EQ(platform.autostart.count("Zelko"), 0u);
  // Removing an entry that is already gone must not throw.
  SetAutostart(platform, "Zelko", "", false);  // nothing to remove: no complaint

  // With the fake's store read-only, both writing and removing must swallow the failure. The map
  // then still lacks the entry.
  platform.autostart_writable = false;
  EXPECT_NO_THROW(SetAutostart(platform, "Zelko", "/opt/zelko/Zelko /minime", true));
  EXPECT_NO_THROW(SetAutostart(platform, "Zelko", "", false));
  EXPECT_EQ(platform.autostart.count("Zelko"), 0u);
}

TEST(ShellOpenTest, OpensExistingFilesAndAnyAddress) {
  test::TempFolder temp;
  FakePlatform platform;
  const std::string help = temp.Write("Zelko.chm", "help");
  ShellOpenFile(platform, help);
  ShellOpenFile(platform, temp.Path() + "missing.chm");
  ShellOpenFile(platform, temp.Path());
  ShellOpen(platform, "mailto:someone@example.org");
  // The missing file and the folder are skipped, while an address is opened without any file
  // check. The recorded targets keep the call order.
  EXPECT_EQ(platform.opened, (std::vector<std::string>{help, "mailto:someone@example.org"}));
}

}  // namespace
}  // namespace zelko

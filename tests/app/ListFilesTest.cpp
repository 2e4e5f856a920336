/*
 * Tests name matching and folder listing. MatchesMask compares a whole name against a mask with *
 * and ? without regard to case. ListFiles returns the bare names of regular files, or of links to
 * them, in one folder that match one or several masks, and runs the platform's message loop as it
 * goes. TotalFileSize sums the sizes of the files matched by a path ending in a mask.
 * FakePlatform's tick count and message counter let the tests see how often the loop runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MyTricks.h"
#include "app/MyTricksNames.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

TEST(MatchesMaskTest, WildcardsAndCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // The mask must cover the whole name, and * also matches nothing or text containing dots, so *.*
  // accepts a name without a dot. pics.*.def still needs at least pics..def. For *ab? on abcabd,
  // the first ab would leave cabd, so only the later ab leaves one character for ?.
  const Case cases[] = {
      {"smile.gif", "*.gif", true},
      {"SMILE.GIF", "*.gif", true},
      {"smile.gif.bak", "*.gif", false},
      {"smile.gifx", "*.gif", false},
      {"pics.animals.def", "pics.*.def", true},
      {"Pics.A.DEF", "pics.*.def", true},
      {"pics.def", "pics.*.def", false},
      {"a.b", "?.b", true},
      {"ab.b", "?.b", false},
      {"noext", "*.*", true},
      {"abcabd", "*ab?", true},
      {"aaa", "a*a*a", true},
      {"aa", "a*a*a", false},
      {"", "*", true},
      {"x", "", false},
      {"Zelko.t01", "zelko.t0?", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
  }
}

class ListFilesTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
  FakePlatform platform_;

  // The listing order is not relied on here, so names are sorted by byte value before comparing;
  // capitals sort before lowercase.
  std::vector<std::string> Sorted(const std::string& folder, const std::string& mask) {
    auto names = ListFiles(platform_, folder, mask);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ListFilesTest, ListsMatchingFilesOnlyWithoutCase) {
  temp_.Write("a.gif", "");
  temp_.Write("B.GIF", "");
  temp_.Write(".hidden.gif", "");
  temp_.Write("c.png", "");
  temp_.Write("folder.gif/inner.gif", "");
  fs::create_symlink(temp_.Path() + "a.gif", temp_.Path() + "link-to-file.gif");
  fs::create_directory_symlink(temp_.Path() + "folder.gif", temp_.Path() + "link-to-folder.gif");
  fs::create_symlink(temp_.Path() + "gone", temp_.Path() + "dangling.gif");

  // Hidden files and links to files are listed, while folders, links to folders and dangling links
  // are not.
  EXPECT_EQ(Sorted(temp_.Path(), "*.gif"),
            (std::vector<std::string>{".hidden.gif", "B.GIF", "a.gif", "link-to-file.gif"}));
  EXPECT_GE(platform_.messages_processed, 1);
  EXPECT_TRUE(ListFiles(platform_, temp_.Path(), "*.jpg").empty());
  // A missing folder gives an empty list rather than an error.
  EXPECT_TRUE(ListFiles(platform_, temp_.Path() + "missing/", "*").empty());
}

TEST_F(ListFilesTest, RunsTheMessageLoopOnceAndThenAsTimePasses) {
  for (int n = 0; n < 50; ++n) temp_.Write("picture" + std::to_string(n) + ".gif", "");
  // A clock that stands still: one round at the first entry, none for each further one.
  ListFiles(platform_, temp_.Path(), "*.gif");
  EXPECT_EQ(platform_.messages_processed, 1);
  // A slow listing, where every round finds the clock 20 ms on: a round at every entry.
  platform_.messages_processed = 0;
  platform_.on_process_messages = [this] { platform_.tick_count += 20; };
  ListFiles(platform_, temp_.Path(), "*.gif");
  // With 20 ms passing between rounds, every entry finds enough time elapsed for another round, so
  // there is one round per entry.
  EXPECT_EQ(platform_.messages_processed, 50);
}

TEST_F(ListFilesTest, SeveralMasksGiveWhatSeparateListingsGiveInMaskOrder) {
  for (const char* name : {"b.png", "a.GIF", "c.gif", "d.jpg", "e.txt", "both.gif.png"}) {
    temp_.Write(name, "");
  }
  // *.gif matches a.GIF and c.gif, *.jpg matches d.jpg, *.png matches b.png and both.gif.png, and
  // *.g* matches a.GIF, c.gif and both.gif.png: 2 + 1 + 2 + 3 = 8.
  const std::vector<std::string> masks = {"*.gif", "*.jpg", "*.png", "*.g*"};
  std::vector<std::string> separate;
  for (const std::string& mask : masks) {
    for (const std::string& name : ListFiles(platform_, temp_.Path(), mask)) {
      separate.push_back(name);
    }
  }
  // The combined call must equal the per-mask listings joined in mask order, which relies on
  // repeated listings of the folder coming back in the same order.
  EXPECT_EQ(ListFiles(platform_, temp_.Path(), masks), separate);
  EXPECT_EQ(separate.size(), 8u);  // a name matching two masks is listed under each
  EXPECT_TRUE(ListFiles(platform_, temp_.Path(), std::vector<std::string>{}).empty());
}

TEST(TotalFileSizeTest, SumsMatchingFilesWithoutCase) {
  test::TempFolder temp;
  temp.Write("temp.tmp", "12345");
  temp.Write("TEMP.TMP", "12");
  temp.Write("other.tmp", "123");
  temp.Write("sub.tmp/x", "1234567");
  // The name ignores case, so temp.tmp and TEMP.TMP both count: 5 + 2 = 7.
  EXPECT_EQ(TotalFileSize(temp.Path() + "temp.tmp"), 7);
  EXPECT_EQ(TotalFileSize(temp.Path() + "*.tmp"), 10);  // the folder counts 0
  EXPECT_EQ(TotalFileSize(temp.Path() + "*.none"), 0);
  EXPECT_EQ(TotalFileSize(temp.Path() + "missing/*"), 0);
}

TEST(TotalFileSizeTest, WrapsAroundAsA32BitSignedSum) {
  test::TempFolder temp;
  // Sparse files: large sizes without using the disk.
  const std::string big = temp.Write("big.dat", "");
  ASSERT_EQ(::truncate(big.c_str(), 3LL << 30), 0);
  temp.Write("small.dat", "x");
  // 3 GiB plus one byte is 3221225473. Less 2^32 this is −1073741823, which is −2^30 + 1.
  EXPECT_EQ(TotalFileSize(temp.Path() + "*.dat"), static_cast<std::int32_t>(-(1 << 30) + 1));
}

}  // namespace
}  // namespace zelko

/*
 * Tests the editing helpers: parsing a '|'-separated file filter into named pattern lists,
 * cleaning a file's name to a fixed set of characters, and choosing the import target in a
 * category folder. ImportPictures copies each chosen file under its cleaned name. It reports each
 * step's position through one callback and then calls a second one, which the fixture uses to
 * record what the category folder holds. Files that fail or whose name cleans away still use up
 * their step.
 */
#include "library/LibraryEditing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/library/LibraryFixture.h"

namespace zelko {
namespace {

using test::LibraryFixture;
using test::TempFolder;

// kPictureFilter alternates names and ';'-separated patterns; only entries 0, 2 and 4 are checked
// in full.
TEST(ParseFileFilterTest, ThePictureFilterHasFiveEntriesWithTheirNamesAsTheyStand) {
  const std::vector<FilterEntry> entries = ParseFileFilter(kPictureFilter);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].Name, "All (*.gif;*.jpg;*.jpeg;*.png)");
  EXPECT_EQ(entries[0].Patterns, (std::vector<std::string>{"*.gif", "*.jpg", "*.jpeg", "*.png"}));
  EXPECT_EQ(entries[2].Name, "JPEG (*.jpg)");
  EXPECT_EQ(entries[2].Patterns, std::vector<std::string>{"*.jpg"});
  EXPECT_EQ(entries[4].Name, "PNG (*.png)");
  EXPECT_EQ(entries[4].Patterns, std::vector<std::string>{"*.png"});
}

// A name without a pattern part gives one entry with no patterns, empty patterns between
// semicolons are dropped, and a trailing '|' yields a last entry with an empty name.
TEST(ParseFileFilterTest, OddFiltersGiveWhatTheyHold) {
  EXPECT_TRUE(ParseFileFilter("").empty());
  const auto lone = ParseFileFilter("Only a name");
  ASSERT_EQ(lone.size(), 1u);
  EXPECT_TRUE(lone[0].Patterns.empty());
  const auto gaps = ParseFileFilter("Two|*.a;;*.b;|");
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_EQ(gaps[0].Patterns, (std::vector<std::string>{"*.a", "*.b"}));
  EXPECT_EQ(gaps[1].Name, "");
}

// Only the part after the last '/' is cleaned, and every byte outside ASCII letters, digits, '.',
// '_' and '-' is dropped, e.g. "Mein Bild (2).GIF" loses the blank and the brackets to give
// "MeinBild2.GIF".
TEST(CleanFileNameTest, KeepsOnlyPlainLettersDigitsDotsUnderscoresAndDashes) {
  const struct {
    std::string path;
    std::string clean;
  } cases[] = {
      {"/home/u/Mein Bild (2).GIF", "MeinBild2.GIF"},
      {"plain-name_1.png", "plain-name_1.png"},
      {"/a b/c d/e f.jpg", "ef.jpg"},  // only the name part counts
      {"/pics/Gr\xfc\xdf"
       "e \xe4.png",
       "Gre.png"},  // Windows-1252 letters go
      {"/pics/Gr\xc3\xbc\xc3\x9f"
       "e.png",
       "Gre.png"},                      // so do UTF-8 ones
      {"/pics/a\\b:c.gif", "abc.gif"},  // no separators on this system
      {"/pics/[]{}()!$&'~#%+,;=@^`.png", ".png"},
      {"/pics/(\xa0)", ""},
      {"/pics/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanFileName(c.path), c.clean) << c.path;
}

// A cleaned name that is empty, "." or ".." gives std::nullopt, since it names no file in the
// folder, while "..." is kept as a name.
TEST(ImportTargetTest, NamesThatLeaveNoFileAreSkipped) {
  EXPECT_EQ(ImportTarget("/x/Mein Bild.png", "/cat/"), "/cat/MeinBild.png");
  EXPECT_EQ(ImportTarget("/x/...", "/cat/"), "/cat/...");
  for (const std::string name : {"/x/( )", "/x/(.)", "/x/[..]", "/x/\xe4\xf6"}) {
    EXPECT_EQ(ImportTarget(name, "/cat/"), std::nullopt) << name;
  }
}

class ImportPicturesTest : public LibraryFixture {
 protected:
  // Runs the import and records, in order, each step's position ("1"), each pause ("pause")
  // and which files existed in the category at each pause, sorted.
  std::vector<std::string> Import(const std::vector<std::string>& files) {
    std::vector<std::string> log;
    // The first callback gets each file's 1-based position, and the second runs after that step,
    // so the log alternates positions and snapshots.
    ImportPictures(
        files, category, [&](int position) { log.push_back(std::to_string(position)); },
        [&] {
          std::set<std::string> names;
          // A set gives a sorted snapshot whatever order the directory lists its entries in.
          for (const auto& entry : std::filesystem::directory_iterator(category)) {
            names.insert(entry.path().filename().string());
          }
          std::string present = "pause:";
          for (const std::string& name : names) present += " " + name;
          log.push_back(present);
        });
    return log;
  }

  // The category folder must exist before any import copies into it.
  void SetUp() override { std::filesystem::create_directories(category); }

  std::string category = temp.Path() + "category/";
};

TEST_F(ImportPicturesTest, CopiesEachFileUnderItsCleanedNameStepByStep) {
  const std::string a = temp.Write("src/Mein Bild (2).GIF", "gif");
  const std::string b = temp.Write("src/b.png", "png");
  const std::string c = temp.Write(
      "src/\xfc"
      "ber.jpg",
      "jpg");

  // Each snapshot holds one more file, so each file is copied before its own pause.
  EXPECT_EQ(Import({a, b, c}), (std::vector<std::string>{"1", "pause: MeinBild2.GIF", "2",
                                                         "pause: MeinBild2.GIF b.png", "3",
                                                         "pause: MeinBild2.GIF b.png ber.jpg"}));
  EXPECT_EQ(TempFolder::Read(category + "MeinBild2.GIF"), "gif");
  EXPECT_EQ(TempFolder::Read(category + "b.png"), "png");
  EXPECT_EQ(TempFolder::Read(category + "ber.jpg"), "jpg");
  EXPECT_EQ(TempFolder::Read(a), "gif") << "the chosen file stays where it was";
}

// The missing file and the one whose name cleans to nothing are skipped, yet their positions and
// pauses are still logged, so the good file appears at log[4] and log[5].
TEST_F(ImportPicturesTest, FailuresAndNamelessFilesAreSkippedButKeepTheirStep) {
  const std::string missing = temp.Path() + "src/gone.png";
  const std::string nameless = temp.Write("src/(\xe4)", "nameless");
  const std::string good = temp.Write("src/good.png", "good");

  const auto log = Import({missing, nameless, good});

  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4], "3");
  EXPECT_EQ(log[5], "pause: good.png");
  EXPECT_TRUE(std::filesystem::is_directory(category)) << "the folder itself is no target";
}

// "smi le.png" cleans to "smile.png", so the second file overwrites the first, and the longer
// older file is replaced whole rather than partly overwritten.
TEST_F(ImportPicturesTest, LaterFilesOfTheSameCleanedNameWinAndExistingOnesAreReplaced) {
  Put(category, "smile.png", "an older, longer picture");
  const std::string first = temp.Write("one/smile.png", "first");
  const std::string second = temp.Write("two/smi le.png", "second");

  Import({first, second});

  EXPECT_EQ(TempFolder::Read(category + "smile.png"), "second");
}

// Copying from the favourites folder leaves the original picture there.
TEST_F(ImportPicturesTest, FavouritesAddedToACategoryStayFavourites) {
  const std::string favourite = Put(FavouritesFolder(platform), "heart.png", "heart");
  ASSERT_EQ(FavouritesFolder(platform), data + "favorites/");

  Import({favourite});

  EXPECT_EQ(TempFolder::Read(category + "heart.png"), "heart");
  EXPECT_EQ(TempFolder::Read(favourite), "heart");
}

}  // namespace
}  // namespace zelko

// Every file the program rewrites, interrupted at every write step: killed there, or the step
// failing with a full disk. Afterwards each file is whole with either its old or its new
// content, a failed step leaves no half-written file behind, and the next start works.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/MyTricks.h"
#include "balloon/JpegFile.h"
#include "library/LibraryEditing.h"
#include "library/PicturePages.h"
#include "localisation/LanguageNumber.h"
#include "mail/Maildefs.h"
#include "settings/MailDefListUpdate.h"
#include "settings/Settings.h"
#include "tests/app/LocalHttpServer.h"
#include "tests/reliability/FolderImage.h"
#include "tests/reliability/ProductFixture.h"
#include "tests/reliability/WriteFaults.h"

namespace zelko {
namespace {

using test::FaultAction;
using test::FolderImage;

// Version 2 with two entries, so next_start can tell a whole install of this list from the old one
// by its version and by counting two entries.
constexpr char kNewMailDefs[] =
    "[Zelko]\r\nmaildef_version=2\r\nvalid_for_Version_1=1\r\n"
    "[0]\r\nname=Evolution\r\nwindowclass=evolution\r\n[1]\r\nname=KMail\r\n";

// Declared ahead because the callbacks of WriteCase take the fixture, while the fixture's base
// names WriteCase as its parameter.
class InterruptedWrite;

// One rewrite: what it changes, and how the next start proves that it still works.
struct WriteCase {
  // Becomes the suffix of the test's name through the instantiation's name generator, so it may
  // hold only letters, digits and underscores.
  const char* name;
  // Paths relative to the data folder, looked up in FolderImage entries; each must differ between
  // the images before and after a clean run.
  std::vector<std::string> watched;  // below D: each old or new, whole
  // Runs once, before the first image is taken; that image is the state every faulted run is
  // restored to.
  std::function<void(InterruptedWrite&)> prepare;
  // A false result is turned into an exception here, so the clean run can see a failed rewrite
  // through its threw flag.
  std::function<void(InterruptedWrite&)> write;
  // Runs after every interrupted run, on whatever that run left, and proves the program works from
  // there.
  std::function<void(InterruptedWrite&)> next_start;
};

// Only categories after LastBuiltInIndex, in catalogue order; empty when the catalogue holds only
// built-in ones.
std::vector<std::string> OwnNames(const Catalogue& catalogue) {
  std::vector<std::string> names;
  for (std::size_t i = catalogue.LastBuiltInIndex + 1; i < catalogue.Nodes.size(); ++i) {
    names.push_back(catalogue.Nodes[i].Name);
  }
  return names;
}

// Names of files a staged write leaves when it is killed: "<target>.tmp-XXXXXX".
std::vector<std::string> StagedLeftovers(const FolderImage& image) {
  std::vector<std::string> staged;
  // Searches the whole relative path, so staged files in subfolders are found as well.
  for (const auto& [relative, entry] : image.Entries()) {
    if (relative.find(".tmp-") != std::string::npos) staged.push_back(relative);
  }
  return staged;
}

class InterruptedWrite : public test::ProductFixture,
                         public testing::WithParamInterface<WriteCase> {
 public:
  // The folder numbers drawn for new own categories: 77, 78, ... on every run alike.
  std::function<int()> Draws() {
    // Each call makes a fresh counter, so a run repeated after a restore draws the same folder
    // numbers as the run before it.
    return [next = 77]() mutable { return next++; };
  }

  // Passes when the own names, in order, equal any one allowed list; {{}, {"Mine"}} accepts an add
  // that is either absent or complete.
  void ExpectOwnCategories(const std::vector<std::vector<std::string>>& allowed) {
    Catalogue catalogue;
    LoadCatalogue(platform, catalogue);
    EXPECT_THAT(allowed, testing::Contains(OwnNames(catalogue)));
  }

  // Built after the ProductFixture base, whose platform it takes, because bases are initialised
  // before members.
  Translator translator{platform};
  // Created only by the mail list case's prepare; it lives for the whole test, so every faulted
  // run and next start reach the same address.
  std::unique_ptr<test::LocalHttpServer> server;
};

const std::vector<WriteCase> kCases = {
    {"OwnCategoryAdded",
     {"ZelkoData/owncats.dat"},
     [](InterruptedWrite&) {},
     [](InterruptedWrite& t) {
       Catalogue catalogue;
       AddOwnCategory(t.platform, catalogue, "Mine", t.Draws());
     },
     [](InterruptedWrite& t) {
       t.ExpectOwnCategories({{}, {"Mine"}});
       Catalogue catalogue;
       // A second add after the interrupted one proves the list is still readable and writable.
       AddOwnCategory(t.platform, catalogue, "Later", t.Draws());
       EXPECT_EQ(OwnNames(catalogue).back(), "Later");
     }},
    {"OwnCategoryRemoved",
     {"ZelkoData/owncats.dat"},
     [](InterruptedWrite& t) {
       t.PutData("ZelkoData/owncats.dat", "12:Cats\r\n34:Dogs\r\n");
       t.PutData("ZelkoData/owncats/12/tom.gif", "tom");
       t.PutData("ZelkoData/owncats/34/rex.gif", "rex");
     },
     [](InterruptedWrite& t) {
       Catalogue catalogue;
       LoadCatalogue(t.platform, catalogue);
       // Removes the first own category, Cats with folder 12; Dogs must survive whatever happens.
       RemoveOwnCategory(t.platform, catalogue, catalogue.LastBuiltInIndex + 1);
     },
     [](InterruptedWrite& t) {
       t.ExpectOwnCategories({{"Cats", "Dogs"}, {"Dogs"}});
       // The pictures go only once the list no longer names their category.
       if (t.Read(t.zelko_data + "owncats.dat") == "12:Cats\r\n34:Dogs\r\n") {
         EXPECT_EQ(t.Read(t.zelko_data + "owncats/12/tom.gif"), "tom");
       }
       EXPECT_EQ(t.Read(t.zelko_data + "owncats/34/rex.gif"), "rex");
     }},
    {"SettingsSaved",
     {"Zelko.ini"},
     [](InterruptedWrite&) {},
     [](InterruptedWrite& t) {
       Settings settings;
       settings.WelcomeScreenOn = false;
       // 300 is the new XPos; next_start accepts it or the old 10.
       if (!settings.WriteSettings(t.data + kSettingsFileName, {300, 200, 640, 480}, {1920, 1080},
                                   2)) {
         throw std::runtime_error("not saved");
       }
     },
     [](InterruptedWrite& t) {
       Settings read;
       read.ReadSettings(t.data + kSettingsFileName);
       EXPECT_THAT(read.XPos, testing::AnyOf(10, 300));
       EXPECT_EQ(ReadLanguageNumber(t.platform), 0) << "the other keys stay";
     }},
    {"LanguageNumberStored",
     {"Zelko.ini"},
     [](InterruptedWrite&) {},
     [](InterruptedWrite& t) {
       if (!WriteLanguageNumber(t.platform, 1)) throw std::runtime_error("not stored");
     },
     [](InterruptedWrite& t) {
       EXPECT_THAT(ReadLanguageNumber(t.platform), testing::AnyOf(0, 1));
       Settings read;
       read.ReadSettings(t.data + kSettingsFileName);
       EXPECT_EQ(read.XPos, 10) << "the other keys stay";
     }},
    {"MailDefListUpdated",
     {"zelko.maildef.ini"},
     [](InterruptedWrite& t) {
       ::setenv("no_proxy", "127.0.0.1", 1);
       ::setenv("NO_PROXY", "127.0.0.1", 1);
       // Answers every request with the new list, whatever path is asked for.
       t.server = std::make_unique<test::LocalHttpServer>(
           [](const std::string&) { return test::HttpResponse("200 OK", kNewMailDefs); });
     },
     [](InterruptedWrite& t) {
       MailDefs defs;
       if (RefreshMailDefList(t.platform, defs, t.data, t.server->Url("")) !=
           MailDefListUpdate::kInstalled) {
         throw std::runtime_error("not installed");
       }
     },
     [](InterruptedWrite& t) {
       MailDefs defs;
       defs.LoadMailDefs(t.data + kMailDefsFileName);
       // Old or new, the list must load as valid; a second refresh then has to install the two new
       // entries.
       EXPECT_TRUE(defs.MailDefsValid);
       EXPECT_THAT(defs.MailDefsVersion, testing::AnyOf("1", "2"));
       EXPECT_EQ(RefreshMailDefList(t.platform, defs, t.data, t.server->Url("")),
                 MailDefListUpdate::kInstalled);
       EXPECT_EQ(defs.MailDefList.size(), 2u);
     }},
    {"LanguageSwitched",
     {"Zelko.def", "Zelko.chm.html", "ZelkoData/pics.full.def", "Zelko.ini"},
     [](InterruptedWrite& t) { t.translator.InitTranslation(kAppName); },
     [](InterruptedWrite& t) { InstallLanguage(t.platform, t.translator, "English"); },
     [](InterruptedWrite& t) {
       // The next start installs the stored language again, so every working copy agrees
       // with the stored number whatever the interrupted switch left.
       InstallLanguageAtStart(t.platform);
       Translator next(t.platform);
       next.InitTranslation(kAppName);
       const bool english = ReadLanguageNumber(t.platform) == 1;
       EXPECT_EQ(next.GetText(0), english ? "English" : "Deutsch");
       EXPECT_EQ(t.Read(t.zelko_data + "pics.full.def"),
                 english ? test::kEnglishCategories : test::kGermanCategories);
     }},
    {"PageWritten",
     {"ZelkoData/temp.htm"},
     [](InterruptedWrite& t) { WriteEmptyPage(t.platform, "Old page"); },
     [](InterruptedWrite& t) {
       WriteCategoryPage(t.platform, t.program + "ZelkoData/smilies/happy/", "title");
     },
     [](InterruptedWrite& t) {
       WriteEmptyPage(t.platform, "Next");
       EXPECT_THAT(t.Read(PageFile(t.platform)), testing::HasSubstr("Next"));
     }},
    {"BalloonPictureSaved",
     {"ZelkoData/temp2.dat.html.jpg"},
     [](InterruptedWrite& t) { t.PutData("ZelkoData/temp2.dat.html.jpg", "old balloon"); },
     [](InterruptedWrite& t) {
       const std::vector<std::uint8_t> pixels(32 * 16 * 3, 200);
       // 32 by 16 pixels of three bytes, so each row is 96 bytes.
       SaveJpegFile(BalloonPicturePath(t.platform), {32, 16, pixels.data(), 32 * 3});
     },
     [](InterruptedWrite&) {}},
    {"PicturesImported",
     {"ZelkoData/favorites/wave.gif", "ZelkoData/favorites/grin.png"},
     [](InterruptedWrite& t) { t.PutData("ZelkoData/favorites/wave.gif", "an older wave"); },
     [](InterruptedWrite& t) {
       const std::string happy = t.program + "ZelkoData/smilies/happy/";
       ImportPictures(
           {happy + "wave.gif", happy + "grin.png"}, FavouritesFolder(t.platform), [](int) {},
           [] {});
     },
     [](InterruptedWrite&) {}},
    {"FirstStart",
     {"Zelko.ini", "zelko.maildef.ini", "ZelkoData/owncats.dat", "ZelkoData/pics.full.def"},
     [](InterruptedWrite& t) { std::filesystem::remove_all(t.data); },
     [](InterruptedWrite& t) { PrepareDataFolder(t.platform); },
     [](InterruptedWrite& t) {
       // A second first start completes whatever an interrupted one left, after which every file
       // must hold its default content.
       PrepareDataFolder(t.platform);
       EXPECT_EQ(t.Read(t.data + "Zelko.ini"), test::kDefaultSettings);
       EXPECT_EQ(t.Read(t.data + "zelko.maildef.ini"), test::kDefaultMailDefs);
       EXPECT_EQ(t.Read(t.zelko_data + "pics.full.def"), test::kGermanCategories);
       EXPECT_TRUE(FolderExists(t.zelko_data + "owncats/"));
     }},
};

TEST_P(InterruptedWrite, LeavesOldOrNewContentWholeAndTheNextStartWorks) {
  const WriteCase& write_case = GetParam();
  // Wrapped so the fault runner can call the rewrite with no arguments, once per run.
  const auto write = [&] { write_case.write(*this); };
  write_case.prepare(*this);
  const FolderImage before = FolderImage::Capture(data);

  // Step -1 puts no fault anywhere; this run only counts the write steps the faulted runs then
  // pick from, and yields the after image.
  const test::FaultRun clean = test::RunWithFault(data, -1, FaultAction::kKill, write);
  ASSERT_FALSE(clean.threw) << "the rewrite fails without any fault";
  // Fewer than three seen steps would leave the fault loops almost nothing to test.
  ASSERT_GE(clean.steps, 3) << "the write steps are not seen";
  // Stores the step count in the test report as a property.
  RecordProperty("write_steps", clean.steps);
  const FolderImage after = FolderImage::Capture(data);
  for (const std::string& file : write_case.watched) {
    // A watched file left unchanged would make the old-or-new check below pass without proving
    // anything.
    ASSERT_NE(before.At(file), after.At(file)) << file << " is not rewritten";
  }

  // Every step is tried twice: killed there, and failing there as on a full disk.
  for (const FaultAction action : {FaultAction::kKill, FaultAction::kFail}) {
    const char* how = action == FaultAction::kKill ? "killed at step " : "failing step ";
    for (int step = 0; step < clean.steps; ++step) {
      SCOPED_TRACE(how + std::to_string(step));
      // Without the restore each run would start from the previous run's leftovers and its next
      // start, not from the prepared state.
      before.Restore(data);
      const test::FaultRun run = test::RunWithFault(data, step, action, write);
      // A run whose fault never hit its step would test nothing.
      ASSERT_TRUE(run.reached);
      const FolderImage left = FolderImage::Capture(data);
      for (const std::string& file : write_case.watched) {
        // Missing on both sides also matches, as for FirstStart, where the files do not exist
        // before.
        EXPECT_THAT(left.At(file), testing::AnyOf(before.At(file), after.At(file))) << file;
      }
      // Only a failing step must clean up; a killed run cannot, so its staged files may stay.
      if (action == FaultAction::kFail) {
        EXPECT_THAT(StagedLeftovers(left), testing::IsEmpty());
      }
      // Runs on what was left here, after kills as well; the restore of the next iteration undoes
      // its own changes.
      write_case.next_start(*this);
    }
  }
}

// One test per case, each named after its name field.
INSTANTIATE_TEST_SUITE_P(EveryRewrittenFile, InterruptedWrite, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zelko

// A full disk (a small file system of its own for the data folder) and a read-only data folder:
// every rewrite fails with a clear error or result, nothing saved before is lost, the program's
// reading goes on, and once there is room again everything works.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/MyTricks.h"
#include "balloon/JpegFile.h"
#include "library/PicturePages.h"
#include "localisation/LanguageNumber.h"
#include "settings/MailDefListUpdate.h"
#include "settings/Settings.h"
#include "tests/app/ChildProcess.h"
#include "tests/reliability/FolderImage.h"
#include "tests/reliability/ProductFixture.h"
#include "tests/reliability/StreamingServer.h"

namespace zelko {
namespace {

constexpr char kNewList[] =
    "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"
    "[Zelko]\r\nmaildef_version=2\r\nvalid_for_Version_1=1\r\n[0]\r\nname=KMail\r\n";

// What the data folder holds that the user would miss.
const std::vector<std::string> kSaved = {"Zelko.ini",          "Zelko.def",
                                         "zelko.maildef.ini",  "ZelkoData/owncats.dat",
                                         "ZelkoData/temp.htm", "ZelkoData/temp2.dat.html.jpg"};

class DiskFaults : public test::ProductFixture {
 protected:
  DiskFaults() {
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  // Every rewrite of the program once; the number of the first one whose reaction was not
  // the expected one, or 0. With `room`, every rewrite must succeed, else fail cleanly.
  int RewriteEverything(bool room) {
    Settings settings;
    if (settings.WriteSettings(data + kSettingsFileName, {5, 5, 400, 300}, {1920, 1080}, 0) !=
        room) {
      return 1;
    }
    if (Throws([&] {
          Catalogue catalogue;
          AddOwnCategory(platform, catalogue, "New");
        }) == room) {
      return 2;
    }
    if (Throws([&] { WriteEmptyPage(platform, "new page"); }) == room) return 3;
    const std::vector<std::uint8_t> pixels(16 * 16 * 3, 90);
    if (Throws([&] {
          SaveJpegFile(BalloonPicturePath(platform), {16, 16, pixels.data(), 48});
        }) == room) {
      return 4;
    }
    Translator translator(platform);
    translator.InitTranslation(kAppName);
    InstallLanguage(platform, translator, "English");
    if ((translator.GetText(0) == "English") != room) return 5;
    MailDefs defs;
    const MailDefListUpdate update = RefreshMailDefList(platform, defs, data, server_.Address());
    if ((update == MailDefListUpdate::kInstalled) != room) return 6;
    return 0;
  }

  // 0 when every saved file is as it was in the image, else 10 + its position.
  int SavedFilesAsIn(const test::FolderImage& image) {
    const test::FolderImage now = test::FolderImage::Capture(data);
    for (std::size_t i = 0; i < kSaved.size(); ++i) {
      if (!image.At(kSaved[i]) || now.At(kSaved[i]) != image.At(kSaved[i])) {
        return 10 + static_cast<int>(i);
      }
    }
    return 0;
  }

  // Everything the program reads still reads.
  int ReadsWork() {
    Catalogue catalogue;
    LoadCatalogue(platform, catalogue);
    Settings settings;
    settings.ReadSettings(data + kSettingsFileName);
    Translator translator(platform);
    translator.InitTranslation(kAppName);
    MailDefs defs;
    defs.LoadMailDefs(data + kMailDefsFileName);
    return catalogue.Nodes.size() == 3 && settings.XPos == 10 &&
                   translator.GetText(0) == "Deutsch" && defs.MailDefList.size() == 1
               ? 0
               : 20;
  }

  // The state every fault starts from: an own category, a page and a balloon picture saved.
  void SaveSomething() {
    Catalogue catalogue;
    AddOwnCategory(platform, catalogue, "Mine");
    WriteEmptyPage(platform, "old page");
    PutData("ZelkoData/temp2.dat.html.jpg", "old balloon");
  }

  static bool Throws(const std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception&) {
      return true;
    }
    return false;
  }

  test::StreamingServer server_{
      [](int connection, const std::atomic<bool>&) { test::SendAll(connection, kNewList); }};
};

TEST_F(DiskFaults, FullDiskLosesNothingAndRoomAgainWorks) {
  const int result = test::RunInChild([&] {
    // A file system of its own, 512 KiB large, for the data folder of this child only.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return test::kChildCannotSetUp;
    }
    const test::FolderImage started = test::FolderImage::Capture(data);
    platform.local_app_data = temp.Path() + "small disk/";
    std::filesystem::create_directories(*platform.local_app_data);
    if (::mount("tmpfs", platform.local_app_data->c_str(), "tmpfs", 0, "size=512k") != 0) {
      return test::kChildCannotSetUp;
    }
    data = GetDataFolder(platform, kAppName);
    zelko_data = ZelkoDataFolder(platform);
    started.Restore(data);
    SaveSomething();
    const test::FolderImage saved = test::FolderImage::Capture(data);

    // Fill the disk to its last byte.
    {
      std::ofstream filler(data + "filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size())) filler.flush();
    }
    if (const int failed = RewriteEverything(false)) return failed;
    if (const int changed = SavedFilesAsIn(saved)) return changed;
    if (const int failed = ReadsWork()) return failed;

    std::filesystem::remove(data + "filler");
    const int failed = RewriteEverything(true);
    return failed == 0 ? 0 : 30 + failed;
  });
  if (result == test::kChildCannotSetUp) GTEST_SKIP() << "no private file system for the test";
  EXPECT_EQ(result, 0);
}

TEST_F(DiskFaults, ReadOnlyDataFolderLosesNothing) {
  SaveSomething();
  const test::FolderImage saved = test::FolderImage::Capture(data);
  const int result = test::RunInChild([&] {
    // Root passes over permissions, so the child becomes an ordinary user who owns the files.
    if (::geteuid() == 0) {
      std::filesystem::permissions(temp.Path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_exec);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path())) {
        if (::lchown(entry.path().c_str(), test::kNobody, test::kNobody) != 0) {
          return test::kChildCannotSetUp;
        }
      }
      if (!test::DropToNobody()) return test::kChildCannotSetUp;
    }
    for (const std::string& folder : {data, zelko_data, zelko_data + "owncats/"}) {
      std::filesystem::permissions(
          folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    if (const int failed = RewriteEverything(false)) return failed;
    if (const int changed = SavedFilesAsIn(saved)) return changed;
    return ReadsWork();
  });
  for (const std::string& folder : {data, zelko_data, zelko_data + "owncats/"}) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
  if (result == test::kChildCannotSetUp) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace zelko

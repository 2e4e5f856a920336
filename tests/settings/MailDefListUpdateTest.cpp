/*
 * Tests the download of the mail definition list and the helpers that choose its address. The
 * fixture writes an old list into a temporary data folder and loads it. A local HTTP server
 * answers the list path with whatever Answer last set and answers every other path with 404. Each
 * case calls RefreshMailDefList and checks the returned MailDefListUpdate value, the bytes of the
 * local list file, the names loaded into defs_, and that no download file is left beside the list.
 */
#include "settings/MailDefListUpdate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "settings/Settings.h"
#include "tests/app/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

using ::testing::ElementsAre;

constexpr char kOldList[] =
    "[Zelko]\r\nmaildef_version=1\r\nvalid_for_Version_1=1\r\n"
    "[0]\r\nname=Old Mail\r\nlanguage=de\r\nwindowclass=OldCompose\r\n";
// Unsorted on purpose, with names that byte order sorts differently from a dictionary.
constexpr char kNewList[] =
    "[Zelko]\r\nmaildef_version=2\r\nvalid_for_Version_1=1\r\n"
    "[0]\r\nname=alpha\r\n[3]\r\nname=Zeta Mail\r\n[7]\r\nname=Beta\r\ninsert=|STRG|v|ESTRG|\r\n";

// Returns the entry names in the order defs_ holds them, so ElementsAre also checks the sort
// order.
std::vector<std::string> Names(const MailDefs& defs) {
  std::vector<std::string> names;
  for (const MailDef& def : defs.MailDefList) names.push_back(def.Name);
  return names;
}

class MailDefListUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy of the test machine must not stand between the test and its own server.
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    // Each test starts with the old list both on disk and loaded, so an unchanged outcome can be
    // told apart from a replaced one.
    data_.Write(kMailDefsFileName, kOldList);
    defs_.LoadMailDefs(LocalList());
  }

  // Takes the same mutex as the server's handler, so a request never reads response_ while it is
  // being replaced.
  void Answer(const std::string& response) {
    const std::lock_guard lock(mutex_);
    response_ = response;
  }
  std::string Server() const { return server_.Url(""); }
  std::string LocalList() const { return data_.Path() + kMailDefsFileName; }
  MailDefListUpdate Refresh(const std::string& server) {
    return RefreshMailDefList(platform_, defs_, data_.Path(), server);
  }
  void ExpectOldListKept() {
    EXPECT_EQ(test::TempFolder::Read(LocalList()), kOldList);
    EXPECT_THAT(Names(defs_), ElementsAre("Old Mail"));
    EXPECT_FALSE(std::filesystem::exists(data_.Path() + kMailDefsDownloadFile));
  }

  test::TempFolder data_;
  FakePlatform platform_;
  MailDefs defs_;
  std::mutex mutex_;
  std::string response_;
  // Declared after mutex_ and response_, so both exist before the server can call the handler.
  // Members are destroyed in reverse order, so both outlive the server.
  test::LocalHttpServer server_{[this](const std::string& path) {
    const std::lock_guard lock(mutex_);
    return path == kMailDefsDownloadPath ? response_ : test::HttpResponse("404 Not Found", "");
  }};
};

TEST_F(MailDefListUpdateTest, ValidListIsInstalledAndLoadedSorted) {
  Answer(test::HttpResponse("200 OK", kNewList));
  EXPECT_EQ(Refresh(Server()), MailDefListUpdate::kInstalled);
  EXPECT_THAT(server_.LastRequest(), ::testing::StartsWith("GET /updatedata/zelko.maildef.ini "));
  EXPECT_EQ(test::TempFolder::Read(LocalList()), kNewList);
  // Byte order puts upper-case letters before lower-case ones: 'B' (66) < 'Z' (90) < 'a' (97), so
  // "alpha" comes last.
  EXPECT_THAT(Names(defs_), ElementsAre("Beta", "Zeta Mail", "alpha"));
  // Index 0 is now the entry named Beta, the only one with an insert value, so its InsertKeys hold
  // that value after conversion.
  EXPECT_EQ(defs_.MailDefList[0].InsertKeys, "\xFCv\xFD");
  EXPECT_EQ(defs_.MailDefsVersion, "2");
  EXPECT_FALSE(std::filesystem::exists(data_.Path() + kMailDefsDownloadFile));

  // The same answer again leaves the same file and list.
  EXPECT_EQ(Refresh(Server() + "/"), MailDefListUpdate::kInstalled);
  EXPECT_EQ(test::TempFolder::Read(LocalList()), kNewList);
  EXPECT_THAT(Names(defs_), ElementsAre("Beta", "Zeta Mail", "alpha"));
}

TEST_F(MailDefListUpdateTest, AnswersThatAreNoListLeaveTheLocalListUnchanged) {
  const struct {
    const char* what;
    std::string response;
    MailDefListUpdate expected;
  } cases[] = {
      {"marked invalid",
       test::HttpResponse("200 OK", "[Zelko]\r\nvalid_for_Version_1=0\r\n[0]\r\nname=X\r\n"),
       MailDefListUpdate::kNotAList},
      {"meant for another format",
       test::HttpResponse("200 OK", "[Zelko]\r\nvalid_for_Version_2=1\r\n[0]\r\nname=X\r\n"),
       MailDefListUpdate::kNotAList},
      {"valid but empty", test::HttpResponse("200 OK", "[Zelko]\r\nvalid_for_Version_1=1\r\n"),
       MailDefListUpdate::kNotAList},
      {"a web page", test::HttpResponse("200 OK", "<html><body>Welcome</body></html>"),
       MailDefListUpdate::kNotAList},
      {"8 bytes", test::HttpResponse("200 OK", "[Zelko]\n"), MailDefListUpdate::kNoAnswer},
      {"10 bytes", test::HttpResponse("200 OK", "[0]\nname=X"), MailDefListUpdate::kNoAnswer},
      {"an error status", test::HttpResponse("500 Internal Server Error", kNewList),
       MailDefListUpdate::kNoAnswer},
      {"a cut-off answer", test::HttpResponse("200 OK", kNewList).substr(0, 90),
       MailDefListUpdate::kNoAnswer},
  };
  // A 200 answer whose body is not a usable list yields kNotAList. The two tiny bodies, the error
  // status and the cut-off answer yield kNoAnswer. In every case the old list stays on disk and
  // loaded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answer(c.response);
    EXPECT_EQ(Refresh(Server()), c.expected);
    ExpectOldListKept();
  }
}

TEST_F(MailDefListUpdateTest, NoServerLeavesTheLocalListUnchanged) {
  EXPECT_EQ(Refresh("http://127.0.0.1:" + std::to_string(test::LocalHttpServer::UnusedPort())),
            MailDefListUpdate::kNoAnswer);
  ExpectOldListKept();
}

TEST_F(MailDefListUpdateTest, FilesThatCannotBeReplacedLeaveTheLocalListUnchanged) {
  Answer(test::HttpResponse("200 OK", kNewList));
  // A folder in the place of the download file: it cannot be written.
  data_.Write(std::string(kMailDefsDownloadFile) + "/keep", "x");
  // An answer that arrives but cannot be saved gives kFailed, not kNoAnswer.
  EXPECT_EQ(Refresh(Server()), MailDefListUpdate::kFailed);
  EXPECT_EQ(test::TempFolder::Read(LocalList()), kOldList);
  EXPECT_THAT(Names(defs_), ElementsAre("Old Mail"));
  std::filesystem::remove_all(data_.Path() + kMailDefsDownloadFile);

  // A local list that is a folder cannot be replaced; the download does not stay behind.
  const test::TempFolder other;
  other.Write(std::string(kMailDefsFileName) + "/keep", "x");
  // The download goes into the other folder but cannot replace the list there, so defs_ keeps the
  // old entry and the downloaded file is deleted again.
  EXPECT_EQ(RefreshMailDefList(platform_, defs_, other.Path(), Server()),
            MailDefListUpdate::kFailed);
  EXPECT_THAT(Names(defs_), ElementsAre("Old Mail"));
  EXPECT_FALSE(std::filesystem::exists(other.Path() + kMailDefsDownloadFile));
}

TEST_F(MailDefListUpdateTest, PlainHttpIsRefusedBeyondThisMachine) {
  // Plain HTTP is refused for a named host and for a private address alike, and the old list
  // stays.
  EXPECT_EQ(Refresh("http://zelko.example.org"), MailDefListUpdate::kAddressRefused);
  ExpectOldListKept();
  EXPECT_EQ(Refresh("http://10.0.0.1:81"), MailDefListUpdate::kAddressRefused);
  ExpectOldListKept();
}

TEST(TrustedListAddress, HttpsAnywhereHttpOnlyOnLoopback) {
  const struct {
    const char* url;
    bool trusted;
  } cases[] = {
      {"https://zelko.example.org/updatedata/zelko.maildef.ini", true},
      {"HTTPS://zelko.example.org/x", true},
      {"http://zelko.example.org/updatedata/zelko.maildef.ini", false},
      {"http://127.0.0.1:8080/x", true},
      {"http://127.200.3.4/x", true},
      {"http://[::1]:8080/x", true},
      {"http://localhost/x", true},
      {"http://LocalHost:99/x", true},
      {"http://128.0.0.1/x", false},
      {"http://10.0.0.1/x", false},
      {"http://[::2]/x", false},
      {"http://localhost.example.org/x", false},
      {"http://127.0.0.1.example.org/x", false},
      {"http://127.0.0.1@example.org/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"not an address", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTrustedListAddress(c.url), c.trusted) << c.url;
}

TEST(MailDefListAddress, ServerSettingBecomesTheListAddress) {
  EXPECT_EQ(MailDefListAddress("https://zelko.example.org"),
            "https://zelko.example.org/updatedata/zelko.maildef.ini");
  EXPECT_EQ(MailDefListAddress("http://127.0.0.1:81//"),
            "http://127.0.0.1:81/updatedata/zelko.maildef.ini");
  EXPECT_EQ(MailDefListAddress("lists.example.org"),
            "https://lists.example.org/updatedata/zelko.maildef.ini");
}

TEST(ReadUpdateServer, TheSettingElseTheDefault) {
  const test::TempFolder folder;
  const std::string path = folder.Path() + kSettingsFileName;
  EXPECT_EQ(ReadUpdateServer(path), kDefaultUpdateServer);
  folder.Write(kSettingsFileName, "[Zelko]\r\nxpos=5\r\nUpdateServer=  \r\n");
  // A value of only spaces counts as unset.
  EXPECT_EQ(ReadUpdateServer(path), kDefaultUpdateServer);
  // Section and key match without regard to case, and spaces around the value are trimmed.
  folder.Write(kSettingsFileName, "[zelko]\r\nupdateserver = http://127.0.0.1:4711 \r\n");
  EXPECT_EQ(ReadUpdateServer(path), "http://127.0.0.1:4711");
}

}  // namespace
}  // namespace zelko

// A download server that sends endlessly, slowly, not at all, or a list whose keystrokes hold
// every byte value. The update ends within its limits, the windows keep being served meanwhile,
// and the local list changes only to a whole, valid new list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "mail/HandleTools.h"
#include "mail/Maildefs.h"
#include "platform/fake/FakePlatform.h"
#include "settings/MailDefListUpdate.h"
#include "tests/reliability/StreamingServer.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

using namespace std::chrono_literals;

constexpr char kOldList[] =
    "[Zelko]\r\nmaildef_version=1\r\nvalid_for_Version_1=1\r\n[0]\r\nname=Old Mail\r\n";
constexpr char kHead[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
constexpr std::size_t kDownloadCap = 16 * 1024 * 1024;

// A list that looks right for as long as it goes on.
std::string ListChunk() {
  std::string chunk = "[Zelko]\r\nvalid_for_Version_1=1\r\n";
  while (chunk.size() < 65536) chunk += "[0]\r\nname=Endless\r\n";
  return chunk;
}

// Every byte value a line of the list can hold (all but CR and LF), starting and ending with
// one that is no blank, so that nothing is trimmed.
std::string EveryKeystrokeByte() {
  std::string keys;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') keys += static_cast<char>(byte);
  }
  return keys;
}

class DownloadServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // A proxy of the test machine must not stand between the test and its own server.
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    data_.Write(kMailDefsFileName, kOldList);
  }

  MailDefListUpdate Refresh(const test::StreamingServer& server) {
    defs_.LoadMailDefs(LocalList());
    return RefreshMailDefList(platform_, defs_, data_.Path(), server.Address());
  }
  std::string LocalList() const { return data_.Path() + kMailDefsFileName; }
  void ExpectOldListKept() {
    EXPECT_EQ(test::TempFolder::Read(LocalList()), kOldList);
    ASSERT_EQ(defs_.MailDefList.size(), 1u);
    EXPECT_EQ(defs_.MailDefList[0].Name, "Old Mail");
    EXPECT_FALSE(std::filesystem::exists(data_.Path() + kMailDefsDownloadFile));
  }

  test::TempFolder data_;
  FakePlatform platform_;
  MailDefs defs_;
};

TEST_F(DownloadServerTest, EndlessAnswerIsCutAtTheCap) {
  std::size_t sent = 0;
  test::StreamingServer server([&](int connection, const std::atomic<bool>& stop) {
    const std::string chunk = ListChunk();
    if (!test::SendAll(connection, kHead)) return;
    while (!stop && test::SendAll(connection, chunk)) sent += chunk.size();
  });
  EXPECT_EQ(Refresh(server), MailDefListUpdate::kNoAnswer);
  ExpectOldListKept();
  // What the socket buffers took beyond the cap is small against the cap itself.
  EXPECT_LT(sent, 2 * kDownloadCap);
}

TEST_F(DownloadServerTest, EndlessHeadIsRefused) {
  test::StreamingServer server([](int connection, const std::atomic<bool>& stop) {
    if (!test::SendAll(connection, "HTTP/1.1 200 OK\r\n")) return;
    // Each line longer than any header can be, one after the other.
    const std::string line = "X-Pad: " + std::string(200 * 1024, 'x') + "\r\n";
    while (!stop && test::SendAll(connection, line)) {
    }
  });
  EXPECT_EQ(Refresh(server), MailDefListUpdate::kNoAnswer);
  ExpectOldListKept();
}

TEST_F(DownloadServerTest, SlowButCompleteListIsInstalledWhileTheWindowsAreServed) {
  const std::string list =
      "[Zelko]\r\nmaildef_version=2\r\nvalid_for_Version_1=1\r\n[0]\r\nname=Slow Mail\r\n";
  test::StreamingServer server([&](int connection, const std::atomic<bool>& stop) {
    if (!test::SendAll(connection, std::string(kHead))) return;
    for (const char byte : list) {
      if (stop || !test::SendAll(connection, std::string(1, byte))) return;
      std::this_thread::sleep_for(5ms);
    }
  });
  EXPECT_EQ(Refresh(server), MailDefListUpdate::kInstalled);
  ASSERT_EQ(defs_.MailDefList.size(), 1u);
  EXPECT_EQ(defs_.MailDefList[0].Name, "Slow Mail");
  EXPECT_GT(platform_.messages_processed, 10);
}

// The server answers and then stops sending. The download gives up once less than its lowest
// speed has arrived for its whole waiting time (20 s), serving the windows all along.
TEST_F(DownloadServerTest, StalledAnswerIsGivenUp) {
  test::StreamingServer server([](int connection, const std::atomic<bool>& stop) {
    if (!test::SendAll(connection, std::string(kHead) + "[Zelko]\r\n")) return;
    while (!stop) std::this_thread::sleep_for(50ms);
  });
  EXPECT_EQ(Refresh(server), MailDefListUpdate::kNoAnswer);
  ExpectOldListKept();
  EXPECT_GT(platform_.messages_processed, 100);
}

TEST_F(DownloadServerTest, KeystrokesOfEveryByteValueAreInstalledAndTypedAsTheyStand) {
  const std::string keys = EveryKeystrokeByte();
  const std::string list =
      "[Zelko]\r\nvalid_for_Version_1=1\r\n[0]\r\nname=Every byte\r\n"
      "windowclass=" +
      keys + "\r\ninsert=" + keys + "\r\ntohtmlkeys=" + keys + "\r\n";
  test::StreamingServer server(
      [&](int connection, const std::atomic<bool>&) { test::SendAll(connection, kHead + list); });
  ASSERT_EQ(Refresh(server), MailDefListUpdate::kInstalled);
  EXPECT_EQ(test::TempFolder::Read(LocalList()), list);
  ASSERT_EQ(defs_.MailDefList.size(), 1u);
  const MailDef& def = defs_.MailDefList[0];
  EXPECT_EQ(def.InsertKeys, keys) << "no byte is lost, changed or read as a token";
  EXPECT_EQ(def.ToHtmlKeys, keys);

  platform_.messages_processed = 0;
  SendKeyString(platform_, def.InsertKeys);
  EXPECT_EQ(platform_.messages_processed, static_cast<int>(keys.size()));
  // The string ends with Shift, Ctrl and Alt each pressed and released again, so no key stays
  // down; the events of a function key and of a navigation key are the designed ones.
  std::map<std::uint8_t, int> down;
  for (const KeyEventRecord& event : platform_.key_events) {
    down[event.virtual_key] += event.key_up ? -1 : 1;
  }
  for (const auto& [key, count] : down) EXPECT_EQ(count, 0) << "key " << int{key};
  const auto has = [&](std::uint8_t key) {
    return std::any_of(platform_.key_events.begin(), platform_.key_events.end(),
                       [&](const KeyEventRecord& event) { return event.virtual_key == key; });
  };
  EXPECT_TRUE(has(0x70)) << "byte 228 is F1";
  EXPECT_TRUE(has(0x2E)) << "byte 249 is Delete";
}

}  // namespace
}  // namespace zelko

/*
 * Drives DownloadFile against a loopback HTTP server whose Respond table maps each path to a fixed
 * reply, then checks the target file. The Download helper seeds the target with old content,
 * requires that DownloadFile returns true and that only the target remains in the folder, then
 * reads the target back. A completed transfer must hold the served bytes. Every kind of network or
 * protocol failure must leave the target empty rather than unchanged, and only a target in a
 * missing folder raises an exception.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/MyTricks.h"
#include "platform/fake/FakePlatform.h"
#include "tests/app/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

// One byte more than 16 MiB, used as a body the download is expected to give up on because of its
// size.
constexpr std::size_t kOverCap = 16 * 1024 * 1024 + 1;

std::string Body() {
  std::string body;
  // 200000 bytes where i * 7 % 256 runs through all 256 byte values, since 7 and 256 share no
  // factor. NUL, CR and LF therefore all appear, and any text-mode handling would change the
  // result.
  for (int i = 0; i < 200000; ++i) body += static_cast<char>(i * 7 % 256);
  return body;
}

std::string Respond(const std::string& path) {
  if (path == "/zelko.maildef.ini") return test::HttpResponse("200 OK", Body());
  if (path == "/moved")
    return test::HttpResponse("302 Found", "", "Location: /zelko.maildef.ini\r\n");
  if (path == "/to-ftp")
    return test::HttpResponse("302 Found", "", "Location: ftp://127.0.0.1/x\r\n");
  // The whole response is cut to its first 1000 bytes while Content-Length still announces 200000,
  // so the body ends early.
  if (path == "/cut") return test::HttpResponse("200 OK", Body()).substr(0, 1000);
  if (path == "/huge-announced") return test::HttpResponse("200 OK", std::string(kOverCap, 'h'));
  // With no Content-Length, the size only shows while reading, and the end is marked by the server
  // closing.
  if (path == "/huge-unannounced") {
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(kOverCap, 'h');
  }
  return test::HttpResponse("404 Not Found", "<html>no such page</html>");
}

class DownloadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy of the test machine must not stand between the test and its own server.
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  // The target holds old content first, so that a failed download shows by emptying it.
  std::string Download(const std::string& url) {
    const std::string target = temp_.Write("temp.tmp", "old content");
    // DownloadFile returns true for failed downloads too, so failures are judged by the target's
    // content alone.
    EXPECT_TRUE(DownloadFile(platform_, url, target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left behind";
    return test::TempFolder::Read(target);
  }

  test::TempFolder temp_;
  FakePlatform platform_;
  test::LocalHttpServer server_{Respond};
};

TEST_F(DownloadFileTest, CompleteTransferReplacesTheTarget) {
  EXPECT_EQ(Download(server_.Url("/zelko.maildef.ini")), Body());
  EXPECT_NE(server_.LastRequest().find("\r\nUser-Agent: Zelko\r\n"), std::string::npos);
  // The download runs the platform's message loop while it waits.
  EXPECT_GT(platform_.messages_processed, 0);
  // A relative Location in a 302 is followed to the same file.
  EXPECT_EQ(Download(server_.Url("/moved")), Body());
}

TEST_F(DownloadFileTest, AnyFailureLeavesAnEmptyTarget) {
  for (const std::string& url :
       {server_.Url("/missing"), server_.Url("/cut"), server_.Url("/to-ftp"),
        server_.Url("/huge-announced"), server_.Url("/huge-unannounced"),
        "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::UnusedPort()) + "/",
        std::string("file:///etc/passwd"), std::string("not a url")}) {
    // Covers a 404, a short body, a redirect to ftp, both oversized replies, a refused connection,
    // a file URL and text that is no URL.
    EXPECT_EQ(Download(url), "") << url;
  }
}

// Unlike network failures, a target folder that does not exist is reported by throwing.
TEST_F(DownloadFileTest, UnwritableTargetIsAnError) {
  EXPECT_THROW(
      DownloadFile(platform_, server_.Url("/zelko.maildef.ini"), temp_.Path() + "missing/temp.tmp"),
      std::system_error);
}

}  // namespace
}  // namespace zelko

#pragma once
// A minimal HTTP server on 127.0.0.1 for download tests: each connection gets the bytes the
// handler returns for the request's path, then the connection is closed. Runs on its own
// thread until the object ends.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zelko::test {

class LocalHttpServer {
 public:
  // Returns the whole response: status line, headers and body, as sent on the wire.
  using Handler = std::function<std::string(const std::string& path)>;

  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(const std::string& path) const;
  // The head of the most recent request.
  std::string LastRequest();

  // A port on 127.0.0.1 where nobody listens.
  static int UnusedPort();

 private:
  void Serve();
  void Answer(int connection);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string last_request_;
  std::thread thread_;
};

// A response with the given status and body and a Content-Length header.
std::string HttpResponse(const std::string& status, const std::string& body,
                         const std::string& extra_headers = "");

}  // namespace zelko::test

#pragma once
// A download server on 127.0.0.1 that misbehaves on purpose: each connection's request is read,
// then a function of the test answers it byte by byte as it likes (endlessly, slowly, not at
// all) until it returns, the client goes away or the server ends.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace zelko::test {

class StreamingServer {
 public:
  // Answers one connection; `stop` turns true when the server ends.
  using Answer = std::function<void(int connection, const std::atomic<bool>& stop)>;

  explicit StreamingServer(Answer answer);
  ~StreamingServer();
  StreamingServer(const StreamingServer&) = delete;
  StreamingServer& operator=(const StreamingServer&) = delete;

  // The server's address, for a download server setting.
  std::string Address() const;

 private:
  void Serve();

  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> serving_{false};  // the thread is set up and waits for connections
  std::thread thread_;
};

// Sends the bytes; false once the client has gone.
bool SendAll(int connection, std::string_view bytes);

}  // namespace zelko::test

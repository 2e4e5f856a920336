/*
 * Runs a loopback TCP listener on a port the kernel picks and serves one connection at a time on
 * its own thread. That thread polls in short rounds, reads each request head, hands the connection
 * and the shared stop flag to the test's answer function, then closes it. The destructor raises
 * the flag and joins, so an answer that would never return must watch the flag.
 */
#include "tests/reliability/StreamingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace zelko::test {

namespace {

// Bounds how long Serve takes to notice stop_ while idle, and so how long the destructor waits in
// join.
constexpr int kPollMilliseconds = 50;

// Reads the request head; the answer does not depend on it.
void ReadRequest(int connection) {
  std::string head;
  char buffer[4096];
  // Stops at the blank line that ends the head, or after 64 KiB so that an endless head cannot
  // hold the thread.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    pollfd ready{connection, POLLIN, 0};
    if (::poll(&ready, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

bool SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a vanished client into an error instead of SIGPIPE; a partial send is
    // resumed from where it stopped.
    const ssize_t n = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

StreamingServer::StreamingServer(Answer answer) : answer_(std::move(answer)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at zero, so bind takes a free port and getsockname reports which one.
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::listen(listener_, 8) != 0) {
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("no listening socket");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
  // A test that forks right after this would catch the new thread still setting itself up,
  // holding the sanitizer allocator's lock, and its child would wait for that lock forever.
  while (!serving_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StreamingServer::~StreamingServer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string StreamingServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void StreamingServer::Serve() {
  serving_ = true;
  while (!stop_) {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ReadRequest(connection);
    answer_(connection, stop_);
    ::close(connection);
  }
}

}  // namespace zelko::test

/*
 * Runs the test HTTP server. The constructor binds a loopback socket to a port the system picks,
 * starts listening and launches Serve on its own thread. Serve polls the listener so it can notice
 * stop_, and answers one connection at a time through Answer. Answer reads the request head,
 * records it under mutex_ for LastRequest, passes the path to the handler and sends the handler's
 * reply back unchanged. The destructor sets stop_ and joins the thread before closing the
 * listener.
 */
#include "tests/app/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zelko::test {

namespace {

int BoundSocket(sockaddr_in& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  // Port zero in the zeroed address lets the system choose a free port, and getsockname then
  // writes the chosen one back into address.
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  sockaddr_in address{};
  listener_ = BoundSocket(address);
  port_ = ntohs(address.sin_port);
  // A backlog of 8 lets a few connections wait while one is being answered.
  if (::listen(listener_, 8) != 0) {
    ::close(listener_);
    throw std::runtime_error("listen failed");
  }
  // Started last, once listener_ and port_ are set, since Serve reads them.
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // Joining first keeps the listener open until the thread has stopped polling it; the join can
  // wait up to one 50 ms poll.
  thread_.join();
  ::close(listener_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalHttpServer::LastRequest() {
  const std::lock_guard lock(mutex_);
  return last_request_;
}

int LocalHttpServer::UnusedPort() {
  sockaddr_in address{};
  const int fd = BoundSocket(address);  // bound, never listening: connections are refused
  ::close(fd);
  // The returned port is the one the system just gave out, now with no socket behind it.
  return ntohs(address.sin_port);
}

void LocalHttpServer::Serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms timeout bounds how long a stop request waits to be noticed.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void LocalHttpServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  // Reads until the blank line that ends the head; any request body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    // A client that hangs up or fails before the head is complete gets no answer and leaves
    // last_request_ unchanged.
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  {
    const std::lock_guard lock(mutex_);
    last_request_ = request.substr(0, request.find("\r\n\r\n"));
  }
  const auto path_start = request.find(' ') + 1;
  // For GET /cut HTTP/1.1, path_start is 4 and the next space is at 8, which gives /cut.
  const std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
  const std::string response = handler_(path);
  std::size_t sent = 0;
  while (sent < response.size()) {
    // The client may hang up early (a size cap): no SIGPIPE for that.
    const ssize_t n =
        ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(connection, SHUT_WR);
}

std::string HttpResponse(const std::string& status, const std::string& body,
                         const std::string& extra_headers) {
  // Each header in extra_headers must end with CR LF. For status 200 OK and body ab this gives
  // HTTP/1.1 200 OK, Content-Length: 2 and Connection: close, each ended by CR LF, then an empty
  // line and ab.
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body;
}

}  // namespace zelko::test

#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zelko {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// A signal handler can do nothing but write a byte; the event loop reads it. One program has
// one set of handlers, so the pipe's writing end is the one piece of process-wide state.
int signal_write_fd = -1;

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signal_write_fd, &byte, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)) {
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signal_write_fd = fds_[1];
  notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::Arrived);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kSignals) ::sigaction(signal_number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  for (const int signal_number : kSignals) ::signal(signal_number, SIG_DFL);
  notifier_.reset();
  signal_write_fd = -1;
  for (const int fd : fds_) {
    if (fd >= 0) ::close(fd);
  }
}

void TerminationSignals::Arrived() {
  char bytes[16];
  while (::read(fds_[0], bytes, sizeof bytes) > 0) {
  }
  on_signal_();
}

}  // namespace zelko

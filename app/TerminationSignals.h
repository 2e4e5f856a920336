#pragma once
// Ending requests of the system (SIGTERM at logout or shutdown, SIGHUP, SIGINT) reach the
// program as a call in its event loop, so it ends as from its own menu: page file deleted and
// settings saved. While an object of this class lives, the signals are caught.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace zelko {

class TerminationSignals : public QObject {
 public:
  explicit TerminationSignals(std::function<void()> on_signal);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  void Arrived();

  std::function<void()> on_signal_;
  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zelko

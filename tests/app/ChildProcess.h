#pragma once
// Runs a piece of a test in a forked child, for what must not touch the test process itself:
// dropping root rights, a private mount namespace, a changed root folder. The child's result
// is its exit code.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zelko::test {

// Exit code of a child that could not set up what the test needs (not a failure of the code).
constexpr int kChildCannotSetUp = 77;

inline int RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The unprivileged account that root drops to, so that permissions really apply.
constexpr uid_t kNobody = 65534;

inline bool DropToNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace zelko::test

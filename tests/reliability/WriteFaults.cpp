#include "tests/reliability/WriteFaults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace zelko::test {

namespace {

struct Plan {
  std::string folder;  // empty: nothing is watched
  int step = -1;
  FaultAction action = FaultAction::kKill;
  int steps = 0;
};

// Descriptors opened below the watched folder, with the path they were opened by.
struct Opened {
  bool watched = false;
  bool writing = false;
  std::string path;
};

constexpr int kMostDescriptors = 4096;

struct State {
  std::mutex mutex;
  Plan plan;
  std::array<Opened, kMostDescriptors> fds;
};

State& Current() {
  // Never destroyed: calls may come during exit. A fork takes the lock first, so that the
  // child never starts with it held by a thread that it does not have.
  static State* state = [] {
    auto* made = new State;
    ::pthread_atfork([] { Current().mutex.lock(); }, [] { Current().mutex.unlock(); },
                     [] { Current().mutex.unlock(); });
    return made;
  }();
  return *state;
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Inside the folder, or the folder itself (named with or without its '/').
bool Below(const std::string& folder, const char* path) {
  if (folder.empty() || path == nullptr) return false;
  const std::string_view name(path);
  return name.starts_with(folder) || name == std::string_view(folder).substr(0, folder.size() - 1);
}

// The path a call with a folder descriptor means, when that folder is known.
std::string PathAt(int dir_fd, const char* path) {
  if (path == nullptr) return {};
  if (path[0] == '/' || dir_fd == AT_FDCWD) return path;
  State& state = Current();
  const std::lock_guard lock(state.mutex);
  if (dir_fd < 0 || dir_fd >= kMostDescriptors || !state.fds[dir_fd].watched) return {};
  return state.fds[dir_fd].path + "/" + path;
}

// Counts one step; false when the step must fail (errno is set), and never returns when the
// plan kills.
bool Step() {
  State& state = Current();
  Plan& plan = state.plan;
  const int number = plan.steps++;
  if (number != plan.step) return true;
  if (plan.action == FaultAction::kKill) ::raise(SIGKILL);
  errno = ENOSPC;
  return false;
}

// A step when either path lies below the folder.
bool PathStep(const std::string& path, const std::string& other = {}) {
  State& state = Current();
  const std::lock_guard lock(state.mutex);
  if (!Below(state.plan.folder, path.c_str()) && !Below(state.plan.folder, other.c_str())) {
    return true;
  }
  return Step();
}

bool DescriptorStep(int fd, bool writes_only) {
  State& state = Current();
  const std::lock_guard lock(state.mutex);
  if (state.plan.folder.empty() || fd < 0 || fd >= kMostDescriptors) return true;
  const Opened& opened = state.fds[fd];
  if (!opened.watched || (writes_only && !opened.writing)) return true;
  return Step();
}

bool WritesTo(int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// Before an open: a step when it opens below the folder for writing.
bool OpenStep(const std::string& path, int flags) {
  return !WritesTo(flags) || PathStep(path);
}

int Remember(int fd, const std::string& path, bool writing) {
  State& state = Current();
  const std::lock_guard lock(state.mutex);
  if (fd >= 0 && fd < kMostDescriptors) {
    state.fds[fd] = {Below(state.plan.folder, path.c_str()), writing, path};
  }
  return fd;
}

void Forget(int fd) {
  State& state = Current();
  const std::lock_guard lock(state.mutex);
  if (fd >= 0 && fd < kMostDescriptors) state.fds[fd] = {};
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

FaultRun RunPlanned(const std::string& folder, int step, FaultAction action,
                    const std::function<void()>& operation) {
  State& state = Current();
  {
    const std::lock_guard lock(state.mutex);
    state.plan = {folder, step, action, 0};
  }
  FaultRun run;
  try {
    operation();
  } catch (const std::exception&) {
    run.threw = true;
  }
  const std::lock_guard lock(state.mutex);
  run.steps = state.plan.steps;
  run.reached = step >= 0 && run.steps > step;
  state.plan = {};
  return run;
}

}  // namespace

FaultRun RunWithFault(const std::string& folder, int step, FaultAction action,
                      const std::function<void()>& operation) {
  // A failing step leaves the process alive, so it runs here; only a kill needs a child.
  if (action == FaultAction::kFail) return RunPlanned(folder, step, action, operation);
  int report[2];
  if (::pipe(report) != 0) throw std::runtime_error("no pipe for the child's report");
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    const FaultRun run = RunPlanned(folder, step, action, operation);
    const bool sent = ::write(report[1], &run, sizeof run) == sizeof run;
    ::_exit(sent ? 0 : 1);
  }
  ::close(report[1]);
  FaultRun run;
  const bool received = child > 0 && ::read(report[0], &run, sizeof run) == sizeof run;
  ::close(report[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    throw std::runtime_error("the child could not be run");
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && !received) {
    return {true, true, false, step + 1};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !received) {
    throw std::runtime_error("the child ended without its report");
  }
  return run;
}

}  // namespace zelko::test

// --- The C library's file calls, counted. Each passes on to the next definition (the C
// library's, or a sanitizer's in front of it).

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = zelko::test::ModeOf(flags, args);
  va_end(args);
  if (!zelko::test::OpenStep(path, flags)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*, int, ...)>("open");
  return zelko::test::Remember(real(path, flags, mode), path, zelko::test::WritesTo(flags));
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = zelko::test::ModeOf(flags, args);
  va_end(args);
  return open(path, flags, mode);
}

int openat(int dir_fd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = zelko::test::ModeOf(flags, args);
  va_end(args);
  const std::string full = zelko::test::PathAt(dir_fd, path);
  if (!zelko::test::OpenStep(full, flags)) return -1;
  static const auto real = zelko::test::Real<int (*)(int, const char*, int, ...)>("openat");
  return zelko::test::Remember(real(dir_fd, path, flags, mode), full, zelko::test::WritesTo(flags));
}

int openat64(int dir_fd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = zelko::test::ModeOf(flags, args);
  va_end(args);
  return openat(dir_fd, path, flags, mode);
}

int mkostemp(char* pattern, int flags) {
  if (!zelko::test::PathStep(pattern)) return -1;
  static const auto real = zelko::test::Real<int (*)(char*, int)>("mkostemp");
  const int fd = real(pattern, flags);
  return zelko::test::Remember(fd, pattern, true);
}

int mkstemp(char* pattern) {
  return mkostemp(pattern, 0);
}

int mkstemp64(char* pattern) {
  return mkostemp(pattern, 0);
}

ssize_t write(int fd, const void* data, size_t size) {
  if (!zelko::test::DescriptorStep(fd, true)) return -1;
  static const auto real = zelko::test::Real<ssize_t (*)(int, const void*, size_t)>("write");
  return real(fd, data, size);
}

// A kill leaves what was written in the system's cache, so the wait for the disk proves
// nothing here: a flush is counted and can fail, but does not wait.
int fsync(int fd) {
  return zelko::test::DescriptorStep(fd, false) ? 0 : -1;
}

int fdatasync(int fd) {
  return zelko::test::DescriptorStep(fd, false) ? 0 : -1;
}

int fchmod(int fd, mode_t mode) {
  if (!zelko::test::DescriptorStep(fd, true)) return -1;
  static const auto real = zelko::test::Real<int (*)(int, mode_t)>("fchmod");
  return real(fd, mode);
}

int ftruncate(int fd, off_t length) {
  if (!zelko::test::DescriptorStep(fd, true)) return -1;
  static const auto real = zelko::test::Real<int (*)(int, off_t)>("ftruncate");
  return real(fd, length);
}

int close(int fd) {
  // A failed close still releases the descriptor, as the kernel's does.
  const bool fails = !zelko::test::DescriptorStep(fd, true);
  zelko::test::Forget(fd);
  static const auto real = zelko::test::Real<int (*)(int)>("close");
  const int result = real(fd);
  if (fails) {
    errno = ENOSPC;
    return -1;
  }
  return result;
}

int rename(const char* from, const char* to) {
  if (!zelko::test::PathStep(from, to)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  if (!zelko::test::PathStep(zelko::test::PathAt(from_dir, from),
                             zelko::test::PathAt(to_dir, to))) {
    return -1;
  }
  static const auto real =
      zelko::test::Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return real(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
  if (!zelko::test::PathStep(to)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*, const char*)>("link");
  return real(from, to);
}

int unlink(const char* path) {
  if (!zelko::test::PathStep(path)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*)>("unlink");
  return real(path);
}

int unlinkat(int dir_fd, const char* path, int flags) {
  if (!zelko::test::PathStep(zelko::test::PathAt(dir_fd, path))) return -1;
  static const auto real = zelko::test::Real<int (*)(int, const char*, int)>("unlinkat");
  return real(dir_fd, path, flags);
}

int remove(const char* path) {
  if (!zelko::test::PathStep(path)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*)>("remove");
  return real(path);
}

int rmdir(const char* path) {
  if (!zelko::test::PathStep(path)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*)>("rmdir");
  return real(path);
}

int mkdir(const char* path, mode_t mode) {
  if (!zelko::test::PathStep(path)) return -1;
  static const auto real = zelko::test::Real<int (*)(const char*, mode_t)>("mkdir");
  return real(path, mode);
}

}  // extern "C"

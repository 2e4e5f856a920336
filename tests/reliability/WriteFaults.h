#pragma once
// Interrupting the program in the middle of writing files. This test program puts its own
// definitions in front of the C library's file calls, so every step by which the code under
// test changes a file below a watched folder is counted: opening a file for writing, writing,
// changing its mode, flushing, closing, renaming, linking, removing and making folders. At a
// chosen step the process is killed before the step runs, or the step fails with an error.
//
// With a kill, the code under test runs in a forked child, so the kill ends only the child; the
// test then looks at what the child left on disk. A failing step leaves the process alive.

#include <cerrno>
#include <functional>
#include <string>

namespace zelko::test {

enum class FaultAction {
  kKill,  // SIGKILL before the step: the program dies there
  kFail,  // the step fails with ENOSPC and the program goes on
};

struct FaultRun {
  bool reached = false;  // the step was reached and hit
  bool killed = false;   // the child died by the kill
  bool threw = false;    // the operation ended with an exception
  int steps = 0;         // write steps counted up to the end (with a kill: up to it)
};

// Runs the operation, counting the write steps below the folder, and hits the step with the
// action (no step is hit for a negative number). A kill runs it in a child process; throws
// std::runtime_error when that child ends in any other way.
FaultRun RunWithFault(const std::string& folder, int step, FaultAction action,
                      const std::function<void()>& operation);

}  // namespace zelko::test

#pragma once
// Starting another program that lives on by itself.

#include <string>
#include <vector>

namespace zelko::x11 {

// Runs the program (found through $PATH when the name has no '/') with the arguments, without
// a shell, detached from this process: it does not inherit our open files (other than the
// standard output and error), its end needs no waiting here, and it outlives us. False when
// the program is not found or cannot be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zelko::x11

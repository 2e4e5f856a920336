#pragma once
// The named mutex and the global atoms of the user's session, kept in the user's private
// runtime folder so that every program of the user sees them.
//
// A mutex is a lock file. Every holder keeps a shared lock on it; a new holder first tries an
// exclusive lock, which fails while anyone holds the mutex: then it "already existed". The
// test and the switch to the shared lock run under a second lock so that two programs
// starting together cannot both see it free. Locks end with their holder, also when the
// holder crashes.
//
// An atom is a file in the folder "atoms": add creates it, find tests it, delete removes it.
// Atom names are compared without case for ASCII letters, as Windows does.

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace zelko::x11 {

// Nothing when the name is no plain file name or the lock cannot be made.
std::unique_ptr<MutexHold> HoldNamedMutex(const std::string& folder, const std::string& name,
                                          bool& already_existed);

void AddAtom(const std::string& folder, const std::string& name);
bool FindAtom(const std::string& folder, const std::string& name);
void DeleteAtom(const std::string& folder, const std::string& name);

}  // namespace zelko::x11

#pragma once
// Copying files so that no reader ever meets a half-written file under the target's name
// (the copy is staged beside the target, see app/AtomicFile.h).

#include <string>

namespace zelko {

// Copies the source's bytes over the target. Every failure is swallowed: a missing or
// unreadable source or a missing target folder leave the target as it was, and a file copied
// onto itself stays unchanged.
void CopyFileByStream(const std::string& source, const std::string& target);

// Copies the source to the target only when no target exists; never replaces anything, also
// when the target appears while copying. True when the copy was made.
bool CopyFileIfMissing(const std::string& source, const std::string& target) noexcept;

}  // namespace zelko

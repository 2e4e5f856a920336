#pragma once
// Rewriting a file so that an interruption leaves either the old or the new content whole:
// the new bytes go into a temporary file beside the target, are flushed to disk and then
// renamed over the target.

#include <string>
#include <string_view>

namespace zelko {

// Throws std::system_error when the file cannot be written; the old content then stays.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zelko

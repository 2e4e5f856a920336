#pragma once
// File-name matching as the program's Windows-born data expects it on a case-sensitive file
// system: names and masks compare without ASCII case.

#include <optional>
#include <string>
#include <string_view>

namespace zelko {

bool EqualsNoCase(std::string_view a, std::string_view b);

// '*' matches any run of characters, '?' exactly one; "*.*" matches every name.
bool MatchesMask(std::string_view name, std::string_view mask);

// The path of an existing regular file (a link to one counts) whose last component equals the
// given one without case, in the folder the path names; the exact spelling wins, among other
// spellings the smallest name in byte order. Nothing when there is none.
std::optional<std::string> FindFileNoCase(const std::string& path);

}  // namespace zelko

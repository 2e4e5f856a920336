#pragma once
// Ordering of names without case, as the data made for Windows expects: Windows-1252 upper-case
// letters fold to their lower-case forms before bytes are compared.

#include <string>
#include <string_view>
#include <vector>

namespace zelko {

// Case-insensitive order; names that differ only in case are ordered by their bytes, so the
// order is total and a sort gives the same result every time.
bool LessNoCase(std::string_view a, std::string_view b);

void SortNoCase(std::vector<std::string>& names);

// Equality without case, with the same folding as LessNoCase (names that differ only in case
// are equal here).
bool SameNoCase(std::string_view a, std::string_view b);

}  // namespace zelko

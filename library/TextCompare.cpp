#include "library/TextCompare.h"

#include <algorithm>
#include <utility>

namespace zelko {

namespace {

// Lower case of a Windows-1252 byte: A-Z, the accented capitals 0xC0-0xDE (without the
// multiplication sign 0xD7) and the four capitals of the 0x80 row.
unsigned char FoldCase(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  switch (c) {
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
      return c + 0x10;
    case 0x9F:  // Y diaeresis
      return 0xFF;
    default:
      return c;
  }
}

}  // namespace

bool LessNoCase(std::string_view a, std::string_view b) {
  const auto folded_less = [](char x, char y) {
    return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) {
    return false;
  }
  return a < b;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return FoldCase(static_cast<unsigned char>(x)) == FoldCase(static_cast<unsigned char>(y));
  });
}

void SortNoCase(std::vector<std::string>& names) {
  // Each name is folded once rather than at every comparison. Ordering the pairs (folded
  // name, name) byte by byte is exactly LessNoCase, so the result is the same.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) {
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    keyed.emplace_back(std::move(folded), std::move(name));
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

}  // namespace zelko

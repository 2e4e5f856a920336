#pragma once
// The lines of the balloon text as the word-wrapping text box shows them. Texts are UTF-8;
// widths come from a measuring function, so the rule works with any font, real or fake.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

// Width in pixels of a piece of UTF-8 text in one font.
using TextWidth = std::function<int(std::string_view utf8)>;

// Number of characters (code points) of UTF-8 text.
int CharacterCount(std::string_view utf8);

// The display lines of the text: paragraphs end at CR LF, CR or LF; each paragraph is wrapped
// at wrap_width pixels and every wrapped piece is a line of its own. A line breaks after the
// blanks that follow a word, which stay at the end of the line; a word wider than the line is
// cut after its last character that fits (at least one). An empty paragraph is an empty line;
// a last line that is empty (the text is empty or ends with a line end) does not count.
std::vector<std::string> DisplayLines(std::string_view text, int wrap_width,
                                      const TextWidth& width);

}  // namespace zelko

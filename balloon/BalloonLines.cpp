#include "balloon/BalloonLines.h"

#include <algorithm>

namespace zelko {

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The position after the code point that starts at pos.
std::size_t NextCharacter(std::string_view text, std::size_t pos) {
  ++pos;
  while (pos < text.size() && IsContinuationByte(text[pos])) ++pos;
  return pos;
}

// From pos, the end of the next word's visible part (blanks before it included) and the
// position after the blanks that follow it, where the line may break.
struct Chunk {
  std::size_t visible_end;
  std::size_t end;
};

Chunk NextChunk(std::string_view paragraph, std::size_t pos) {
  while (pos < paragraph.size() && IsBlank(paragraph[pos])) ++pos;
  while (pos < paragraph.size() && !IsBlank(paragraph[pos])) ++pos;
  const std::size_t visible_end = pos;
  while (pos < paragraph.size() && IsBlank(paragraph[pos])) ++pos;
  return {visible_end, pos};
}

void WrapParagraph(std::string_view paragraph, int wrap_width, const TextWidth& width,
                   std::vector<std::string>& lines) {
  if (paragraph.empty()) {
    lines.emplace_back();
    return;
  }
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = start;
    while (end < paragraph.size()) {
      const Chunk chunk = NextChunk(paragraph, end);
      if (width(paragraph.substr(start, chunk.visible_end - start)) > wrap_width) break;
      end = chunk.end;
    }
    if (end == start) {
      // Not even the first word fits: cut it after its last character that does.
      const std::size_t word_end = NextChunk(paragraph, start).visible_end;
      end = NextCharacter(paragraph, start);
      for (std::size_t next = NextCharacter(paragraph, end); end < word_end;
           next = NextCharacter(paragraph, next)) {
        if (width(paragraph.substr(start, next - start)) > wrap_width) break;
        end = next;
      }
    }
    lines.emplace_back(paragraph.substr(start, end - start));
    start = end;
  }
}

}  // namespace

int CharacterCount(std::string_view utf8) {
  return static_cast<int>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::vector<std::string> DisplayLines(std::string_view text, int wrap_width,
                                      const TextWidth& width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t line_end = std::min(text.find_first_of("\r\n", start), text.size());
    WrapParagraph(text.substr(start, line_end - start), wrap_width, width, lines);
    start = line_end;
    if (start == text.size()) break;
    const bool crlf = text[start] == '\r' && start + 1 < text.size() && text[start + 1] == '\n';
    start += crlf ? 2 : 1;
  }
  return lines;
}

}  // namespace zelko

#include "catalog/memo_text.h"

#include <algorithm>

#include "base/bytes.h"
#include "catalog/memo_block.h"

namespace catalog {
namespace {

using memo::ParagraphMark;
constexpr std::size_t Margin = memo::WrapMargin;
constexpr std::size_t LineLength = memo::RecordLength;

// A line without its trailing blanks and zero bytes.
std::string_view textOf(std::string_view line) {
  return line.substr(0, base::storedTextLength(line));
}

// The first word of a line as it was typed: the paragraph mark at the end
// of the line came later, with Enter.
std::size_t firstWordLength(std::string_view line) {
  if (!line.empty() && line.back() == ParagraphMark) line.remove_suffix(1);
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line.size() : blank;
}

// Whether line `text` was wrapped by the editor: the next line's first word
// would not have fitted after it before the margin.
bool wrapsInto(std::string_view text, std::string_view next) {
  return !text.empty() && !next.empty() && text.size() + 1 + firstWordLength(next) > Margin;
}

// Appends the lines of one paragraph: its text wrapped as it is typed, then
// the mark (Enter) after its last line.
bool wrapParagraph(std::string text, bool marked, std::vector<std::string>& lines,
                   std::string& problem) {
  while (text.size() > Margin) {
    // The last blank at or before position margin + 1 ends the line.
    const std::size_t blank = text.rfind(' ', Margin);
    if (blank == std::string::npos) break;
    const std::size_t start = text.find_first_not_of(' ', blank);
    if (start == std::string::npos) break;  // only blanks follow
    lines.push_back(text.substr(0, start));
    text.erase(0, start);
  }
  const std::size_t beyond = text.find_first_not_of(' ', std::min(text.size(), LineLength));
  if (beyond != std::string::npos) {
    problem = "A WORD OF THE MEMO IS LONGER THAN A MEMO LINE (" + std::to_string(LineLength) +
              " CHARACTERS)";
    return false;
  }
  if (marked) {
    // Blanks that would push the mark past the line go (the line holds no
    // more), the mark stays.
    while (text.size() >= LineLength && text.back() == ' ') text.pop_back();
    text += ParagraphMark;
  }
  lines.push_back(std::move(text));
  return true;
}

}  // namespace

std::vector<std::string> memoParagraphs(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return memoParagraphs(views);
}

std::vector<std::string> memoParagraphs(std::span<const std::string_view> lines) {
  std::vector<std::string_view> texts;
  for (std::string_view line : lines) texts.push_back(textOf(line));
  while (!texts.empty() && texts.back().empty()) texts.pop_back();
  if (texts.empty()) return {};
  std::vector<std::string> paragraphs;
  std::string current;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view t = texts[i];
    if (!t.empty() && t.back() == ParagraphMark) {
      current += t.substr(0, t.size() - 1);
      paragraphs.push_back(std::move(current));
      current.clear();
      continue;
    }
    current += t;
    if (i + 1 == texts.size()) break;
    if (wrapsInto(t, texts[i + 1])) {
      current += ' ';
    } else {
      paragraphs.push_back(std::move(current));
      current.clear();
    }
  }
  paragraphs.push_back(std::move(current));
  return paragraphs;
}

bool memoLinesOf(const std::vector<std::string>& paragraphs, std::vector<std::string>& lines,
                 std::string& problem) {
  lines.clear();
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const bool last = i + 1 == paragraphs.size();
    if (last && paragraphs[i].empty()) break;  // nothing after the last line break
    if (!wrapParagraph(paragraphs[i], !last, lines, problem)) return false;
  }
  if (lines.size() > static_cast<std::size_t>(memo::LineCount)) {
    problem = "THE MEMO NEEDS " + std::to_string(lines.size()) + " LINES; A MEMO HOLDS " +
              std::to_string(memo::LineCount);
    return false;
  }
  return true;
}

}  // namespace catalog

#include "utility/exchange/import_memo.h"

#include "catalog/memo_block.h"
#include "catalog/memo_text.h"

namespace utility {
namespace {

constexpr std::size_t Margin = catalog::memo::WrapMargin;

}  // namespace

std::vector<std::string_view> textLines(std::string_view text, std::string_view mark) {
  std::vector<std::string_view> lines;
  splitLines(text, mark, lines);
  return lines;
}

void splitLines(std::string_view text, std::string_view mark,
                std::vector<std::string_view>& lines) {
  lines.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    if (text[i] == '\r') {
      length = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    } else if (text[i] == '\n') {
      length = 1;
    } else if (!mark.empty() && text.compare(i, mark.size(), mark) == 0) {
      length = mark.size();
    }
    if (length == 0) {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    i += length;
    start = i;
  }
  lines.push_back(text.substr(start));
}

bool hasLongWord(std::string_view paragraph) {
  if (paragraph.size() <= Margin) return false;
  std::size_t word = 0;
  for (char c : paragraph) {
    word = c == ' ' ? 0 : word + 1;
    if (word > Margin) return true;
  }
  return false;
}

std::size_t breakLongWords(std::string& paragraph) {
  // Most paragraphs have no such word: look before copying.
  if (!hasLongWord(paragraph)) return 0;
  std::string out;
  std::size_t broken = 0;
  bool breaking = false;  // the word being copied is broken already
  std::size_t word = 0;
  for (char c : paragraph) {
    if (c == ' ') {
      word = 0;
      breaking = false;
    } else if (word == Margin) {
      out += ' ';
      word = 0;
      if (!breaking) ++broken;
      breaking = true;
    }
    if (c != ' ') ++word;
    out += c;
  }
  paragraph = std::move(out);
  return broken;
}

namespace {

// The memo column's paragraphs, then `columnLines`.
std::vector<std::string> allParagraphs(const std::vector<std::string>& paragraphs,
                                       const std::vector<std::string>& columnLines) {
  std::vector<std::string> all = paragraphs;
  // An empty last paragraph (a line break at the end of the memo column)
  // would stand between the memo and the column lines.
  if (!columnLines.empty() && !all.empty() && all.back().empty()) all.pop_back();
  all.insert(all.end(), columnLines.begin(), columnLines.end());
  return all;
}

// Column lines joined, "; " between them, as long as they fit one line.
std::vector<std::string> joinedLines(const std::vector<std::string>& columnLines) {
  constexpr std::string_view Between = "; ";
  std::vector<std::string> out;
  bool open = false;  // the last line of `out` may take more
  for (const std::string& line : columnLines) {
    if (open && out.back().size() + Between.size() + line.size() <= Margin) {
      out.back() += Between;
      out.back() += line;
      continue;
    }
    out.push_back(line);
    open = line.size() <= Margin;
  }
  return out;
}

}  // namespace

bool ImportMemo::toLines(std::vector<std::string>& lines, std::string& problem) const {
  lines.clear();
  if (empty()) return true;
  if (paragraphs.empty()) return catalog::memoLinesOf(columnLines, lines, problem);
  return catalog::memoLinesOf(allParagraphs(paragraphs, columnLines), lines, problem);
}

bool ImportMemo::toLinesJoining(std::vector<std::string>& lines, std::string& problem,
                                std::size_t& joinedFrom) const {
  joinedFrom = 0;
  constexpr std::size_t MaxLines = catalog::memo::LineCount;
  const std::size_t texts = paragraphs.size() + columnLines.size();  // a line each at least
  if (texts <= MaxLines) {
    if (toLines(lines, problem)) return true;
    if (lines.size() <= MaxLines) return false;  // another problem than the count
  }
  const std::vector<std::string> joined = joinedLines(columnLines);
  if (!catalog::memoLinesOf(paragraphs.empty() ? joined : allParagraphs(paragraphs, joined), lines,
                            problem))
    return false;
  joinedFrom = texts;
  return true;
}

}  // namespace utility

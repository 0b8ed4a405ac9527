// The memo of an imported entry, put together from the row: the paragraphs
// of its memo column first, then one paragraph for each column whose text
// has no field of the catalogue, or does not all fit its field: "Column
// name: text" (a text of several lines gives several paragraphs, the first
// with the name). The paragraphs become memo lines as catalog/memo_text.h
// wraps them; a memo of more than 20 lines cannot be stored.
//
// The catalogue's own export goes in by its rules: a word longer than a
// memo line cannot be stored. Other sources' texts are not refused for
// that: such a word (a long link) is broken into pieces that fit a line,
// each piece a word of its own. And where their column lines would pass the
// memo's 20 lines (exports such as Colnect's have some thirty columns
// without a field, most of them short), the short ones are joined on
// shared lines, "; " between them, before the row is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace utility {

// The lines of `text` (ended by CR LF, LF or CR, or by `mark` when one is
// given), as views into it; `out` is cleared first.
void splitLines(std::string_view text, std::string_view mark, std::vector<std::string_view>& out);
std::vector<std::string_view> textLines(std::string_view text, std::string_view mark = {});

// Whether a word of `paragraph` is longer than the memo's margin.
bool hasLongWord(std::string_view paragraph);
// Breaks each word of `paragraph` longer than the memo's margin into pieces
// that fit a line; returns how many words it broke.
std::size_t breakLongWords(std::string& paragraph);

struct ImportMemo {
  std::vector<std::string> paragraphs;   // of the memo column (code page 437)
  std::vector<std::string> columnLines;  // "Column name: text", in the columns' order

  void clear() {
    paragraphs.clear();
    columnLines.clear();
  }
  bool empty() const { return paragraphs.empty() && columnLines.empty(); }

  // The memo lines into `lines` (none for no text); false with `problem`
  // when they do not fit a memo.
  bool toLines(std::vector<std::string>& lines, std::string& problem) const;
  // The same, joining column lines when they would not fit apart;
  // `joinedFrom` is then the number of paragraphs joined on fewer lines,
  // else 0.
  bool toLinesJoining(std::vector<std::string>& lines, std::string& problem,
                      std::size_t& joinedFrom) const;
};

}  // namespace utility

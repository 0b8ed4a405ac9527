// Word wrap: Wrap, Join and the re-wrap of the whole text.
#include <algorithm>

#include "memo/edit_steps.h"

namespace memo {

using namespace steps;

namespace steps {

void removeLineAt(EditModel& m, int k) {
  if (k < 1 || k > m.lastUsed) return;
  console::RemoveLine(m.lines, k, m.lastUsed - k);
  lineAt(m, m.lastUsed).clear();
  --m.lastUsed;
}

void putLineAt(EditModel& m, int k, std::string text) {
  // Raised first, because the new value decides between inserting and replacing and gives the
  // number of lines to move.
  m.lastUsed = std::min(m.lastUsed + 1, m.lineCount);
  if (k < m.lastUsed)
    console::InsertLine(m.lines, k, std::move(text), m.lastUsed - k);
  else
    lineAt(m, k) = std::move(text);
}

}  // namespace steps

namespace {

// The last blank at or before position `from` of `s`, 0 when there is none.
int lastBlankFrom(const std::string& s, int from) {
  for (int p = std::min(from, length(s)); p >= 1; --p)
    if (blankAt(s, p)) return p;
  return 0;
}

// The first position after the run of blanks that starts at `p`.
int afterBlanks(const std::string& s, int p) {
  while (blankAt(s, p)) ++p;
  // A run of blanks reaching the end of the text gives length + 1, which wrap takes to mean that
  // no word follows.
  return p;
}

}  // namespace

void wrap(EditModel& m, int k) {
  if (k < 1 || k > m.lineCount) return;
  const std::string mark(1, ParagraphMark);
  if (length(lineAt(m, k)) < 2 || lineAt(m, k) == mark) return;
  while (length(lineAt(m, k)) > RightMargin) {
    const std::string& text = lineAt(m, k);
    // The search starts one past the margin, so a word ending exactly at column 65 with its blank
    // at 66 stays on the line.
    int blank = lastBlankFrom(text, RightMargin + 1);
    if (blank == 0) return;  // a word longer than the margin stays long
    int start = afterBlanks(text, blank);
    if (start > length(text)) {  // only blanks after it: on with the next line
      if (++k > m.lineCount) return;
      continue;
    }
    const int from = k;
    // A copy, and paragraphEnd is read now too, because the changes to the lines below and the cut
    // at the end alter what `text` refers to.
    std::string overflow = text.substr(static_cast<std::size_t>(start - 1));
    const bool paragraphEnd = text.back() == ParagraphMark;
    // Leaves before anything is changed: line N has no line below it, so it keeps its long text.
    if (++k > m.lineCount) return;
    // Overflow from the end of a paragraph gets a line of its own; put in front of the next line,
    // it would run into the next paragraph.
    if (lineAt(m, k).empty() || paragraphEnd)
      putLineAt(m, k, std::move(overflow));
    else
      lineAt(m, k).insert(0, overflow);
    // The cursor goes along with the words it stands in: with start 61, column 66 becomes column 6
    // of the next line.
    if (m.line == from && m.column >= start) {
      m.column = m.column - start + 1;
      m.firstColumn = (m.column - 1) / WindowWidth * WindowWidth + 1;
      m.line = std::min(k, m.lineCount);
      m.top = std::max(m.top, m.line - WindowHeight + 1);
    }
    lineAt(m, from).resize(static_cast<std::size_t>(start - 1));
  }
}

int join(EditModel& m, int k) {
  while (k >= 1 && k < m.lastUsed) {
    std::string& text = lineAt(m, k);
    // A paragraph mark ends the joining, so separate paragraphs do not flow together.
    if (text.empty() || text.find(ParagraphMark) != std::string::npos) break;
    std::string& next = lineAt(m, k + 1);
    if (next.empty() || next == std::string(1, ParagraphMark)) break;
    // One more than the space before the margin, for the blank after the last word. A line of 60
    // has room 6 and takes "hello " from "hello world", but nothing from "helloo world".
    const int room = RightMargin - length(text) + 1;
    const int nextLength = length(next);
    if (room > 0) {
      int taken;
      if (nextLength <= room)
        taken = nextLength;
      else if (blankAt(next, room))
        taken = afterBlanks(next, room) - 1;
      else
        taken = lastBlankFrom(next, room - 1);
      text += next.substr(0, static_cast<std::size_t>(taken));
      next.erase(0, static_cast<std::size_t>(taken));
    }
    if (next.empty()) {
      removeLineAt(m, k + 1);
      if (k + 1 > m.lastUsed) break;
    }
    // Uses the length from before the erase. A next line shorter than the room was taken whole and
    // left space, so line k tries the following one; otherwise k is full and the work moves down.
    if (nextLength >= room) ++k;
  }
  return k;
}

void rewrapAll(EditModel& m) {
  int k = 1;
  // lastUsed is read again on each pass, since wrap can add lines and join can remove them. join
  // never returns less than k, so the loop always advances.
  while (k <= m.lastUsed) {
    if (lineAt(m, k).empty()) {
      ++k;
      continue;
    }
    wrap(m, k);
    k = join(m, k) + 1;
  }
}

EditModel openModel(console::TextLines lines) {
  EditModel m;
  if (lines.size() < 2) lines.resize(2);
  for (auto& line : lines)
    if (line.size() > MaxLineLength) line.resize(MaxLineLength);
  m.lines = std::move(lines);
  m.lineCount = console::highestLine(m.lines);
  m.lastUsed = console::LastUsedLine(m.lines, m.lineCount);
  rewrapAll(m);
  // Cut again because wrap can put overflow in front of a line that has no blank to break at,
  // making it longer than before.
  for (auto& line : m.lines)
    if (line.size() > MaxLineLength) line.resize(MaxLineLength);
  keepInView(m);
  return m;
}

}  // namespace memo

// The editing steps behind the keys of EditModel, and the line helpers they
// share. Internal to the editor: the keys reach them through pressKey.
#pragma once

#include <cstdint>
#include <string>

#include "memo/edit_model.h"

namespace memo::steps {

inline int length(const std::string& s) { return static_cast<int>(s.size()); }
inline std::string& lineAt(EditModel& m, int k) { return m.lines[static_cast<std::size_t>(k)]; }
// Whether position `p` (1-based) of `s` holds a blank; a position past the
// end holds none.
inline bool blankAt(const std::string& s, int p) {
  return p >= 1 && p <= length(s) && s[static_cast<std::size_t>(p - 1)] == ' ';
}

// Removes line k (k <= last used line): the lines after it move up one, the
// last used line is emptied and the last used line number goes down by one.
void removeLineAt(EditModel& m, int k);
// A new line holding `text` at k: the last used line grows by one (up to N);
// below it the text is inserted and the lines from k move down one (at
// capacity line N falls off), otherwise it replaces the text of line k.
void putLineAt(EditModel& m, int k, std::string text);

// Typing and deleting.
void type(EditModel& m, std::uint8_t c);
void backspace(EditModel& m);
void tab(EditModel& m);
void backTab(EditModel& m);
void enter(EditModel& m);
void deleteCharacter(EditModel& m);
void insertLine(EditModel& m);
void deleteLine(EditModel& m);

// Cursor moves.
void up(EditModel& m);
void down(EditModel& m);
void left(EditModel& m);
void right(EditModel& m);
void wordLeft(EditModel& m);
void wordRight(EditModel& m);
void home(EditModel& m);
void end(EditModel& m);
void pageUp(EditModel& m);
void pageDown(EditModel& m);
void firstPage(EditModel& m);
void lastPage(EditModel& m);

}  // namespace memo::steps

// Text-line arrays: the lines a window editor works on, and the few
// operations that move them about.
//
// A TextLines array holds lines 1 to N at indexes 1 to N; index 0 is not
// used, so line numbers read as they are counted. Lines are code-page-437
// text of any length, possibly empty. Every operation clips its line range to
// 1..N, so a range reaching past the array never touches memory outside it.
#pragma once

#include <string>
#include <vector>

namespace console {

using TextLines = std::vector<std::string>;

// N lines, all empty (plus the unused index 0).
TextLines emptyLines(int count);
// The highest line number of the array (N).
int highestLine(const TextLines& lines);

// The highest line number, searching down from `highest`, whose text is not
// empty; 0 when all are empty.
int LastUsedLine(const TextLines& lines, int highest);

// Moves lines k+1 to k+n up one place each and puts the old line k at k+n
// (the caller then empties it). n <= 0 does nothing.
void RemoveLine(TextLines& lines, int k, int n);

// Moves lines k to k+n-1 down one place, puts `text` at line k and returns
// the old line k+n, which falls off. n <= 0 replaces line k and returns its
// old text.
std::string InsertLine(TextLines& lines, int k, std::string text, int n);

}  // namespace console

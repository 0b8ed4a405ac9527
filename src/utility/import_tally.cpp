/*
 * Sums up the changes an import made to texts and words them for a report. add takes the changes
 * row by row, counting all of them by kind and column but keeping only the first few of a kind as
 * examples. lines then gives, for each kind that occurred, a heading with its counts by column,
 * followed by those examples.
 */
#include "utility/import_tally.h"

namespace utility {
namespace {

using Kind = TextChange::Kind;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string nameOf(const std::vector<std::string>& names, std::size_t column) {
  // An index past the names or an empty name falls back on the place counted from 1: index 2 gives
  // COLUMN 3.
  return column < names.size() && !names[column].empty() ? quoted(names[column])
                                                         : "COLUMN " + std::to_string(column + 1);
}

std::string heading(Kind kind, std::uint64_t n) {
  const std::string count = std::to_string(n);
  switch (kind) {
    case Kind::Cut:
      return count + (n == 1 ? " TEXT WAS" : " TEXTS WERE") +
             " CUT TO FIT THEIR FIELDS, THE REST GOING INTO THE MEMO";
    case Kind::Rewritten:
      return count + (n == 1 ? " AMOUNT IS" : " AMOUNTS ARE") +
             " STORED IN THE FORM THE CATALOG READS AS THEIR NUMBER";
    case Kind::WordBroken:
      return count + (n == 1 ? " WORD" : " WORDS") + " LONGER THAN A MEMO LINE BROKEN OVER LINES";
  }
  return count;
}

std::string example(Kind kind, std::uint64_t line, const TextChange& c,
                    const std::vector<std::string>& names) {
  const std::string where = "  LINE " + std::to_string(line) + ": " + nameOf(names, c.column);
  switch (kind) {
    case Kind::Cut:
      return where + " KEEPS " + std::to_string(c.after.size()) + " OF " +
             std::to_string(c.before.size()) + " CHARACTERS: " + quoted(c.after);
    case Kind::Rewritten:
      return where + " " + quoted(c.before) + " AS " + quoted(c.after);
    case Kind::WordBroken:
      return where;
  }
  return where;
}

}  // namespace

void ImportTally::add(std::uint64_t line, const std::vector<TextChange>& changes) {
  for (const TextChange& c : changes) {
    const std::size_t s = slot(c.kind);
    ++totals_[s];
    ++byColumn_[s][c.column];
    // The limit holds for each kind apart, so many cuts cannot crowd out the examples of rewritten
    // amounts; the counts above go on past it.
    if (examples_[s].size() < Examples) examples_[s].emplace_back(line, c);
  }
}

std::vector<std::string> ImportTally::lines(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  if (emptyRows > 0)
    out.push_back(std::to_string(emptyRows) +
                  (emptyRows == 1 ? " EMPTY ROW IS" : " EMPTY ROWS ARE") + " PASSED OVER.");
  // The order of the report is fixed here; a new Kind must join this list, or its changes are
  // counted but not printed.
  for (Kind kind : {Kind::Cut, Kind::Rewritten, Kind::WordBroken}) {
    const std::size_t s = slot(kind);
    if (totals_[s] == 0) continue;
    std::string columns;
    for (const auto& [column, n] : byColumn_[s])
      columns += (columns.empty() ? "" : ", ") + nameOf(names, column) + " " + std::to_string(n);
    out.push_back(heading(kind, totals_[s]) + " (" + columns + "):");
    for (const auto& [line, c] : examples_[s]) out.push_back(example(kind, line, c, names));
  }
  return out;
}

}  // namespace utility

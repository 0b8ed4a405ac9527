/*
 * Counts the changes an import makes to texts, by kind and by column, and keeps a few examples of
 * each kind for the reports. Changes enter through add; checkRows merges the tally of each checked
 * batch into one total, and lines then writes it out. Examples are kept first come, first served,
 * so batches must be merged in file order for the report to show the earliest ones.
 */
#include "utility/exchange/import_tally.h"

namespace utility {
namespace {

using Kind = TextChange::Kind;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A column with no name, or beyond the names given, is called by its number counted from 1: index
// 4 becomes "COLUMN 5".
std::string nameOf(const std::vector<std::string>& names, std::size_t column) {
  return column < names.size() && !names[column].empty() ? quoted(names[column])
                                                         : "COLUMN " + std::to_string(column + 1);
}

std::string heading(Kind kind) {
  switch (kind) {
    case Kind::Cut:
      return "TEXTS CUT TO FIT THEIR FIELDS, THE REST GOING INTO THE MEMO";
    case Kind::Rewritten:
      return "AMOUNTS STORED IN THE FORM THE CATALOG READS AS THEIR NUMBER";
    case Kind::WordBroken:
      return "WORDS TOO LONG FOR A MEMO LINE, BROKEN OVER LINES";
    case Kind::LinesJoined:
      return "MEMOS WHOSE COLUMN LINES ARE JOINED, \"; \" BETWEEN THEM, TO FIT 20 LINES";
  }
  return "";
}

std::string example(Kind kind, std::uint64_t line, const TextChange& c,
                    const std::vector<std::string>& names) {
  const std::string where = "  LINE " + std::to_string(line) + ": " + nameOf(names, c.column);
  switch (kind) {
    case Kind::Cut:
      // The text before the change is the whole one and the text after it the part kept: 45 bytes
      // cut to 30 give "KEEPS 30 OF 45 CHARACTERS".
      return where + " KEEPS " + std::to_string(c.after.size()) + " OF " +
             std::to_string(c.before.size()) + " CHARACTERS: " + quoted(c.after);
    case Kind::Rewritten:
      return where + " " + quoted(c.before) + " AS " + quoted(c.after);
    case Kind::WordBroken:
      return where;
    case Kind::LinesJoined:
      // For this kind the two strings of the change are printed as counts, texts before and lines
      // after, and no column is named because the change concerns the whole memo.
      return "  LINE " + std::to_string(line) + ": " + c.before + " TEXTS ON " + c.after + " LINES";
  }
  return where;
}

}  // namespace

void ImportTally::add(std::uint64_t line, const std::vector<TextChange>& changes) {
  for (const TextChange& c : changes) {
    const std::size_t s = slot(c.kind);
    ++totals_[s];
    // WholeRow is a marker and not an index, so it must be kept away from the resize below. Such a
    // change counts in the total only.
    if (c.column != TextChange::WholeRow) {
      // The counts grow on demand: a first change in column 4 makes five entries, the earlier ones
      // zero.
      if (byColumn_[s].size() <= c.column) byColumn_[s].resize(c.column + 1);
      ++byColumn_[s][c.column];
    }
    if (examples_[s].size() < Examples) examples_[s].emplace_back(line, c);
  }
}

void ImportTally::merge(const ImportTally& later) {
  emptyRows += later.emptyRows;
  for (std::size_t s = 0; s < Kinds; ++s) {
    totals_[s] += later.totals_[s];
    // The batches may have reached different columns, so the shorter list is lengthened before
    // adding; it is never shortened, which would lose counts.
    if (byColumn_[s].size() < later.byColumn_[s].size())
      byColumn_[s].resize(later.byColumn_[s].size());
    for (std::size_t c = 0; c < later.byColumn_[s].size(); ++c)
      byColumn_[s][c] += later.byColumn_[s][c];
    // Examples already held keep their places, and later ones only fill what room is left.
    for (const auto& e : later.examples_[s])
      if (examples_[s].size() < Examples) examples_[s].push_back(e);
  }
}

std::vector<std::string> ImportTally::lines(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  if (emptyRows > 0) out.push_back("EMPTY ROWS PASSED OVER: " + std::to_string(emptyRows) + ".");
  for (Kind kind : {Kind::Cut, Kind::Rewritten, Kind::WordBroken, Kind::LinesJoined}) {
    const std::size_t s = slot(kind);
    // A kind that did not occur gets neither heading nor examples, so an import that changed
    // nothing and passed over no empty rows yields no lines.
    if (totals_[s] == 0) continue;
    std::string columns;
    for (std::size_t column = 0; column < byColumn_[s].size(); ++column) {
      const std::uint64_t n = byColumn_[s][column];
      if (n > 0)
        columns += (columns.empty() ? "" : ", ") + nameOf(names, column) + " " + std::to_string(n);
    }
    // The total can exceed the sum of the columns, as whole-row changes belong to none; when there
    // are only such changes, the brackets are left out.
    out.push_back(heading(kind) + ": " + std::to_string(totals_[s]) +
                  (columns.empty() ? "" : " (" + columns + ")") + ".");
    for (const auto& [line, c] : examples_[s]) out.push_back(example(kind, line, c, names));
  }
  return out;
}

}  // namespace utility

// The sources an import knows, told apart by their header rows, and where
// each column of a file goes, by the one table of the column names they
// write (source_columns.h).
//
// - The catalogue's own export: a header row of the catalogue's captions or
//   default names (entry_columns.h) with the entry and status columns. Its
//   texts go in as they stand, as they came out.
// - Tellico's stamp-collection CSV export, GCstar's stamp-collection CSV
//   export (semicolons, no quotes; "<br/>" stood for a line break) and
//   Colnect's stamp list (notes before the header row, a closing
//   "END of ... list" line): each recognised by column names only it
//   writes, at least two of them.
// - Anything else is a spreadsheet: its columns are found by the catalogue's
//   own names and by the words people head such columns with ("Catalog
//   No", "Face value", "Year of issue", "Price", "Notes", "Album", ...).
//
// Names match ignoring case and the blanks, points, hyphens, underscores
// and colons in them, so "Cat. No." is "CAT NO". A column of a recognised
// source is looked up in that source's names first (so GCstar's "Status",
// which says owned or wanted, is not the entry's status), then in the
// catalogue's names, then in the spreadsheet words. Where two columns name
// the same field, the field takes the first in the table's order (Tellico's
// "Description" before its "Title"), then in the file's; the other goes
// into the memo, as every column without a field of the catalogue does. At
// the Collector level, which has no second page, the columns of second-page
// fields go into the memo too (the catalogue's own export excepted: there a
// second-page text is refused, as it always was).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/field_labels.h"
#include "utility/parts/csv.h"
#include "utility/exchange/entry_columns.h"

namespace utility {

enum class SourceKind { OwnExport, Tellico, GCstar, Colnect, Spreadsheet };

struct SourceProfile {
  SourceKind kind;
  std::string_view name;           // as reports name it
  CsvQuoting quoting;              // of the source's fields
  std::string_view lineBreakMark;  // a text standing for a line break in its values, or none
  std::string_view closingLine;    // how a last line that closes its list starts, or none
};

const SourceProfile& sourceProfile(SourceKind kind);

// A column name as names are matched: ASCII letters in capitals, the
// blanks, points, hyphens, underscores and colons left out.
std::string foldedName(std::string_view name);

// How many of `fields` (a row of a file, code page 437) name a column that some
// source or the catalogue knows.
int knownNames(const std::vector<std::string>& fields, const catalog::FieldLabels& labels);

// The source whose header row `header` (code page 437) is.
SourceKind recogniseSource(const std::vector<std::string>& header,
                           const catalog::FieldLabels& labels);

// Where one column's texts go.
struct ColumnPlan {
  int column = MemoLine;      // the EntryColumn it fills, or MemoLine
  std::string note;           // why it goes into the memo, for reports (code page 437)
  bool noSecondPage = false;  // its field is on the second page, which the level lacks

  static constexpr int MemoLine = -1;  // into the memo, as "Column name: text"
};

// The note of a column that names nothing the catalogue has.
inline constexpr std::string_view NotAFieldNote = "IS NOT A FIELD OF THE CATALOG";

struct SourcePlan {
  SourceKind source = SourceKind::Spreadsheet;
  std::vector<ColumnPlan> columns;  // one for each column of the file
  std::string fault;                // why the header row cannot be used; empty when it can
};

// The plan of a file whose header row is `header` (code page 437) from `source`,
// for a catalogue with `labels` and (`secondPage`) a second page.
SourcePlan planColumns(const std::vector<std::string>& header, SourceKind source,
                       const catalog::FieldLabels& labels, bool secondPage);

}  // namespace utility

/*
 * Turns the CheckedRows that checkRows returns into the text lines of a report, and changes
 * nothing in it. planLines gives the full account and importLines the short one; both append to a
 * vector in the order the reader sees, and both take the lines on changed texts from the tally.
 * The names of the file's columns come from the layout, while the names of the fields they fill
 * come from the catalogue's labels through columnTarget.
 */
#include "utility/exchange/import_report.h"

#include "base/ascii_text.h"
#include "utility/parts/csv_dialect.h"
#include "utility/exchange/import_header.h"

namespace utility {
namespace {

// False for the catalogue's own export and for a spreadsheet, so importLines opens with a source
// line only when one of the known programs was recognised.
bool isProgram(SourceKind s) { return s != SourceKind::OwnExport && s != SourceKind::Spreadsheet; }

std::string sourceLine(const FileLayout& layout) {
  std::string line = "SOURCE: " + std::string(sourceProfile(layout.plan.source).name) +
                     ". HEADER ROW ON LINE " + std::to_string(layout.headerLine);
  if (layout.headerLine > 1)
    line += " (THE " + std::to_string(layout.headerLine - 1) +
            (layout.headerLine == 2 ? " LINE" : " LINES") + " BEFORE IT PASSED OVER)";
  return line + ".";
}

}  // namespace

std::string columnTarget(const ColumnPlan& plan, const catalog::FieldLabels& labels) {
  // The memo must be dealt with before the cast below: MemoLine is -1, which is no EntryColumn and
  // has no place in the column table.
  if (plan.column == ColumnPlan::MemoLine)
    return plan.note == NotAFieldNote ? "MEMO" : "MEMO (" + plan.note + ")";
  const auto column = static_cast<EntryColumn>(plan.column);
  switch (columnInfo(column).place) {
    case ColumnPlace::EntryNumber:
      return "NOT IMPORTED (ENTRIES ARE NUMBERED AS THEY ARE ADDED)";
    case ColumnPlace::Status:
      return "STATUS (SAVED OR DELETED)";
    case ColumnPlace::Memo:
      return "MEMO";
    default:
      // Every other place is a field, shown under the catalogue's own caption, so a relabelled
      // field appears by its new name.
      return base::trimBlanks(columnNames(labels)[columnSlot(column)]);
  }
}

std::vector<std::string> planLines(const CheckedRows& rows, const catalog::FieldLabels& labels) {
  const FileLayout& layout = rows.layout;
  std::vector<std::string> lines{
      sourceLine(layout),
      "SEPARATOR: " + separatorName(layout.separator) +
          ". CHARACTER SET: " + std::string(encodingName(layout.encoding)) + ".",
      "COLUMNS:"};
  for (std::size_t k = 0; k < layout.plan.columns.size(); ++k) {
    // Guards against a plan with more columns than names; such a column is listed with an empty
    // name. Columns are numbered from 1 here, as in the notes of planColumns.
    const std::string name = k < layout.names.size() ? layout.names[k] : "";
    lines.push_back("  " + std::to_string(k + 1) + " \"" + name + "\" -> " +
                    columnTarget(layout.plan.columns[k], labels));
  }
  std::size_t secondPage = 0;
  for (const ColumnPlan& p : layout.plan.columns) secondPage += p.noSecondPage ? 1 : 0;
  if (secondPage > 0)
    lines.push_back("THE CATALOG IS AT THE COLLECTOR LEVEL: THE TEXTS OF " +
                    std::to_string(secondPage) + (secondPage == 1 ? " COLUMN" : " COLUMNS") +
                    " FOR FIELDS OF THE SECOND PAGE GO INTO THE MEMO. AT THE ADVANCED LEVEL "
                    "(MAIN MENU, ITEM 6) THEY WOULD FILL THEIR FIELDS.");
  // rows.rows includes the failing rows, so it is the number to import only when none failed. With
  // 100 rows of which 3 fail, the line reads "ROWS READ: 100; AS 3 CANNOT BE STORED".
  if (rows.failing == 0)
    lines.push_back("ROWS TO IMPORT: " + std::to_string(rows.rows) + ".");
  else
    lines.push_back("ROWS READ: " + std::to_string(rows.rows) + "; AS " +
                    std::to_string(rows.failing) + " CANNOT BE STORED, NONE IS IMPORTED.");
  if (layout.closingLine > 0)
    lines.push_back("LINE " + std::to_string(layout.closingLine) +
                    " CLOSES THE LIST; IT IS NOT AN ENTRY.");
  for (const std::string& l : rows.tally.lines(layout.names)) lines.push_back(l);
  if (rows.failing > 0) {
    lines.push_back("ROWS THAT CANNOT BE STORED:");
    for (const std::string& f : rows.failures) lines.push_back("  " + f);
    // Cannot wrap below zero, because checkRows adds a failure text only when it also counts the
    // row as failing. With 25 failing rows and 10 listed, 15 are left to mention.
    const std::uint64_t more = rows.failing - rows.failures.size();
    if (more > 0) lines.push_back("  AND " + std::to_string(more) + " MORE.");
  }
  return lines;
}

std::vector<std::string> importLines(const CheckedRows& rows) {
  std::vector<std::string> lines;
  if (isProgram(rows.layout.plan.source))
    lines.push_back("READ AS AN EXPORT OF " +
                    std::string(sourceProfile(rows.layout.plan.source).name) + ".");
  for (const std::string& note : rows.unknownColumns) lines.push_back(note);
  for (const std::string& l : rows.tally.lines(rows.layout.names)) lines.push_back(l);
  return lines;
}

}  // namespace utility

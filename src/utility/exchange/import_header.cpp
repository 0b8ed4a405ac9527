/*
 * Turns the start of a file into a layout: separator, encoding, header line, column names and
 * column plan. readHeader drives the steps in a fixed order, since each needs the one before: the
 * character set is checked, the header guessed from a sample, that row read properly, and the
 * source recognised from its names. The source in turn decides the plan and how the rows after it
 * are quoted. The names left in the layout later serve memoColumnNotes.
 */
#include "utility/exchange/import_header.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "utility/parts/csv_dialect.h"
#include "utility/exchange/import_sources.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

std::string lineText(std::uint64_t line) { return "LINE " + std::to_string(line); }

// The line of the byte at `offset` of the file's start.
std::uint64_t lineAt(std::string_view start, std::size_t offset) {
  std::uint64_t line = 1;
  for (std::size_t i = 0; i < offset && i < start.size(); ++i) {
    if (start[i] == '\n' || (start[i] == '\r' && (i + 1 >= start.size() || start[i + 1] != '\n')))
      ++line;
  }
  return line;
}

void checkCharacterSet(std::string_view start, bool whole, TextEncoding encoding) {
  // Both byte orders are refused whatever encoding was chosen.
  if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF")
    throw WorkError(
        "THE FILE IS UTF-16 TEXT, WHICH THE IMPORT DOES NOT READ: SAVE IT AS UTF-8 AND IMPORT "
        "THAT.");
  if (encoding != TextEncoding::Utf8) return;
  const std::size_t bom = start.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  // A sample may end in the middle of a multi-byte character, so the check is told whether it has
  // the whole file. The mark's length is added back below to find the line in the full text.
  const std::optional<std::size_t> bad = firstNonUtf8(start.substr(bom), !whole);
  if (!bad) return;
  throw WorkError("THE FILE IS NOT UTF-8 TEXT: " + lineText(lineAt(start, bom + *bad)) +
                  " HOLDS BYTES THAT UTF-8 DOES NOT HAVE. IF IT WAS SAVED IN ANOTHER CHARACTER "
                  "SET, NAME IT: --encoding " +
                  std::string(OtherEncodingNames) + ".");
}

std::string shownName(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::vector<std::string> namesInCp437(const std::vector<std::string>& fields,
                                      TextEncoding encoding) {
  std::vector<std::string> names;
  for (const std::string& f : fields) {
    std::string name;
    if (fieldToCp437(f, encoding, Folding::Typographic, name))
      name = encoding == TextEncoding::Utf8 ? base::utf8ToCp437(f) : std::string(f.size(), '?');
    names.push_back(std::move(name));
  }
  return names;
}

// When this throws over an unusable plan, the layout has already been partly filled.
void readHeader(CsvReader& reader, const catalog::FieldLabels& labels, bool secondPage,
                const ImportChoices& choices, FileLayout& layout) {
  const std::string_view start = reader.beginning(SampleBytes);
  const bool whole = start.size() >= reader.size();
  checkCharacterSet(start, whole, choices.encoding);
  const HeaderGuess guess =
      guessHeader(start, whole, choices.separator, [&](const std::vector<std::string>& fields) {
        return knownNames(namesInCp437(fields, choices.encoding), labels);
      });
  if (guess.fields.empty()) throw WorkError("THE FILE IS EMPTY: IT HAS NO HEADER ROW.");
  // The quoting of the source is not known until its header has been read, so that row is read
  // leniently.
  reader.setDialect({guess.separator, CsvQuoting::Lenient});
  reader.skipLines(guess.linesBefore);
  CsvRow row;
  if (!reader.next(row)) throw WorkError("THE FILE IS EMPTY: IT HAS NO HEADER ROW.");
  if (!row.fault.empty()) throw WorkError(lineText(row.line) + ": " + row.fault);
  layout.separator = guess.separator;
  layout.encoding = choices.encoding;
  layout.headerLine = row.line;
  layout.names = namesInCp437(row.fields, choices.encoding);
  const SourceKind source = recogniseSource(layout.names, labels);
  layout.plan = planColumns(layout.names, source, labels, secondPage);
  if (!layout.plan.fault.empty()) {
    std::string why = layout.plan.fault;
    // A wrong separator can spoil the names, hence the hint; it is left out once the names were
    // recognised as the program's own export.
    if (source != SourceKind::OwnExport)
      why += " (ITS FIELDS READ AS SEPARATED BY " + separatorName(guess.separator) +
             "; --separator CHOOSES ANOTHER)";
    throw WorkError("THE HEADER ROW (" + lineText(row.line) + ") CANNOT BE USED: " + why + ".");
  }
  // Only the quoting changes here; the rows keep the header's separator.
  reader.setDialect({guess.separator, sourceProfile(source).quoting});
}

std::vector<std::string> memoColumnNotes(const FileLayout& layout) {
  std::vector<std::string> notes;
  for (std::size_t k = 0; k < layout.plan.columns.size(); ++k) {
    const ColumnPlan& p = layout.plan.columns[k];
    if (p.column != ColumnPlan::MemoLine) continue;
    const std::string where = "COLUMN " + std::to_string(k + 1);
    // The plan may have more columns than there are names, and such a column counts as unnamed.
    // The trimmed text serves only this test: a blank third column gives "COLUMN 3 HAS NO NAME".
    const std::string name = k < layout.names.size() ? base::trimBlanks(layout.names[k]) : "";
    if (name.empty())
      notes.push_back(where + " HAS NO NAME; ITS TEXTS GO INTO THE MEMO.");
    else if (p.note == NotAFieldNote)
      notes.push_back(where + " " + shownName(layout.names[k]) + " " + p.note +
                      "; ITS TEXTS GO INTO THE MEMO.");
    else
      notes.push_back(where + " " + shownName(layout.names[k]) + ": " + p.note +
                      "; ITS TEXTS GO INTO THE MEMO.");
  }
  return notes;
}

}  // namespace utility

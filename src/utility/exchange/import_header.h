// The header row of a file to import: found at the file's start, read, and
// its columns planned.
//
// Before anything else the start of the file is looked at: a file in UTF-16
// is refused, and so is one with bytes that are not UTF-8 when no other
// character set was chosen (the message names the option that chooses
// one). Then the header row and the separator are found (csv_dialect.h),
// the source recognised and the columns planned (import_sources.h), and
// the reader is left at the first row, in the source's dialect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/field_labels.h"
#include "utility/parts/csv.h"
#include "utility/exchange/entry_columns.h"
#include "utility/exchange/import_choices.h"
#include "utility/exchange/import_rows.h"

namespace utility {

// The header row of the file `reader` has open (nothing read yet) into
// `layout`. WorkError, with the message the user sees, for a file without a
// header row it can use or not in its character set; DosErrors pass.
void readHeader(CsvReader& reader, const catalog::FieldLabels& labels, bool secondPage,
                const ImportChoices& choices, FileLayout& layout);

// The names of a row's fields in code page 437, for reports and memo lines
// (a character the code page lacks as "?").
std::vector<std::string> namesInCp437(const std::vector<std::string>& fields,
                                      TextEncoding encoding);

// The notes of the report on the columns whose texts go into the memo.
std::vector<std::string> memoColumnNotes(const FileLayout& layout);

}  // namespace utility

// The lines that tell how an import reads a file: the source recognised,
// the separator and character set, where each column goes, and what it did
// to the texts; for the dry run in full, and for the import itself.
#pragma once

#include <string>
#include <vector>

#include "catalog/field_labels.h"
#include "utility/exchange/import_rows.h"

namespace utility {

// The dry run's account of the file, after its opening line: source,
// separator, every column and where it goes, the rows to import, the rows
// passed over, the rows that cannot be stored and the texts changed.
std::vector<std::string> planLines(const CheckedRows& rows, const catalog::FieldLabels& labels);

// The import's own few lines of the same, after its opening line: the
// source when a program's export was recognised, the columns going into
// the memo, and what was done to the texts.
std::vector<std::string> importLines(const CheckedRows& rows);

// Where column `k` of the file goes, as the plan says: "DESCRIPTION",
// "MEMO", "MEMO (DESCRIPTION COMES FROM COLUMN 2)", ...
std::string columnTarget(const ColumnPlan& plan, const catalog::FieldLabels& labels);

}  // namespace utility

// The one table of the column names other programs and spreadsheets write,
// with the field of the catalogue each fills: Tellico's and GCstar's
// stamp-collection exports and Colnect's stamp list under their names as
// those programs write them (in English), and the words people head a
// spreadsheet's columns with. The import recognises sources and plans
// columns by it (import_sources.h).
#pragma once

#include <span>
#include <string_view>

#include "utility/exchange/import_sources.h"

namespace utility {

// One name a source writes: the field its column fills (an EntryColumn, or
// ColumnPlan::MemoLine for none: its texts go into the memo), and whether
// the name tells that source apart from the others.
struct KnownName {
  SourceKind source;
  std::string_view name;
  int column;
  bool telling = false;
};

// The table. Within a source, an earlier name takes a field before a later
// one that names the same field (Tellico's "Description" before its
// "Title").
std::span<const KnownName> knownColumnNames();

}  // namespace utility

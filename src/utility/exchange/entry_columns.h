// The columns of the catalogue's CSV files: one row an entry, one column a
// field, under the catalogue's own captions.
//
//   column         default name    field
//   Entry          ENTRY           the entry number (written by an export;
//                                  an import numbers its entries itself)
//   Status         STATUS          SAVED or DELETED
//   CatalogNumber  CATALOG #       main record, as the form captions them
//   Country        COUNTRY
//   Denomination   DENOMINATION
//   Year           YEAR
//   Description    DESCRIPTION     the description caption
//   Value          VALUE
//   Type ... Sold  TYPE ... SOLD   the nine second-page fields in screen
//                                  order, under their captions
//   Memo           MEMO            the memo as text (catalog/memo_text.h)
//
// A column's name is its caption without the blanks around it, or its
// default name where the caption is blank or another column already has
// that name, so that every name tells its column. An import finds its
// columns by these names or by the default names, in any order, ignoring
// letter case and the blanks around a name; other columns are not fields of
// the catalogue.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/field_labels.h"
#include "catalog/records.h"

namespace utility {

enum class EntryColumn {
  Entry,
  Status,
  CatalogNumber,
  Country,
  Denomination,
  Year,
  Description,
  Value,
  Type,
  Condition,
  GumCondition,
  Comment,
  Stored,
  YearPurchased,
  Quantity,
  Cost,
  Sold,
  Memo,
};
inline constexpr std::size_t EntryColumnCount = 18;

enum class ColumnPlace { EntryNumber, Status, MainRecord, SecondPage, Memo };

struct ColumnInfo {
  std::string_view defaultName;
  ColumnPlace place;
  catalog::TextField field{0, 0};  // in its record, for the two record places
  int caption = -1;                // a catalog::Caption, or -1 for a fixed name
};

const ColumnInfo& columnInfo(EntryColumn c);
inline std::size_t columnSlot(EntryColumn c) { return static_cast<std::size_t>(c); }

inline constexpr std::string_view SavedText = "SAVED";
inline constexpr std::string_view DeletedText = "DELETED";

// The name of every column in this catalogue (code page 437).
std::array<std::string, EntryColumnCount> columnNames(const catalog::FieldLabels& labels);

// The columns an export writes, in order: the second-page ones only when the
// catalogue's level has a second page.
std::vector<EntryColumn> exportColumns(bool secondPage);

// The header row of an import matched to the columns.
struct HeaderMatch {
  std::vector<int> columnOf;         // for each column of the file: its EntryColumn, or -1
  std::vector<std::string> unknown;  // texts about the columns not matched
  std::string fault;                 // why the header cannot be used; empty when it can
};

// `header` holds the file's header fields (UTF-8).
HeaderMatch matchHeader(const std::vector<std::string>& header, const catalog::FieldLabels& labels);

}  // namespace utility

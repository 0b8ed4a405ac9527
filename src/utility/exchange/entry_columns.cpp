/*
 * Ties each CSV column to its place in the records through one fixed table, and works out the
 * names the columns go by. columnNames() turns the catalogue's captions into names that tell the
 * columns apart; matchHeader() compares a file's header with these and with the default names, and
 * gives for each file column the table slot it fills. exportColumns() lists the slots an export
 * writes, in table order.
 */
#include "utility/exchange/entry_columns.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/cp437.h"

namespace utility {
namespace {

namespace m = catalog::mainfield;
namespace s = catalog::secondfield;
using P = ColumnPlace;

// Indexed by the EntryColumn value, so the rows must stand in the enum's order. A row left out
// would still compile and leave an empty last row.
const std::array<ColumnInfo, EntryColumnCount> Columns = {{
    {"ENTRY", P::EntryNumber},
    {"STATUS", P::Status},
    {"CATALOG #", P::MainRecord, m::catalogNumber},
    {"COUNTRY", P::MainRecord, m::country},
    {"DENOMINATION", P::MainRecord, m::denomination},
    {"YEAR", P::MainRecord, m::year},
    {catalog::captionDefault[catalog::DescriptionCaption], P::MainRecord, m::description,
     catalog::DescriptionCaption},
    {"VALUE", P::MainRecord, m::value},
    {catalog::captionDefault[catalog::TypeCaption], P::SecondPage, s::type, catalog::TypeCaption},
    {catalog::captionDefault[catalog::ConditionCaption], P::SecondPage, s::condition,
     catalog::ConditionCaption},
    {catalog::captionDefault[catalog::GumConditionCaption], P::SecondPage, s::gumCondition,
     catalog::GumConditionCaption},
    {catalog::captionDefault[catalog::CommentCaption], P::SecondPage, s::comment,
     catalog::CommentCaption},
    {catalog::captionDefault[catalog::StoredCaption], P::SecondPage, s::stored,
     catalog::StoredCaption},
    {catalog::captionDefault[catalog::YearPurchasedCaption], P::SecondPage, s::yearPurchased,
     catalog::YearPurchasedCaption},
    {catalog::captionDefault[catalog::QuantityCaption], P::SecondPage, s::quantity,
     catalog::QuantityCaption},
    {catalog::captionDefault[catalog::CostCaption], P::SecondPage, s::cost, catalog::CostCaption},
    {catalog::captionDefault[catalog::SoldCaption], P::SecondPage, s::sold, catalog::SoldCaption},
    {"MEMO", P::Memo},
}};

// For matching names: blanks around dropped, ASCII letters in capitals.
std::string folded(std::string_view text) { return base::upperAscii(base::trimBlanks(text)); }

std::string shownName(std::string_view utf8) { return "\"" + base::utf8ToCp437(utf8) + "\""; }

}  // namespace

const ColumnInfo& columnInfo(EntryColumn c) { return Columns[columnSlot(c)]; }

std::array<std::string, EntryColumnCount> columnNames(const catalog::FieldLabels& labels) {
  std::array<std::string, EntryColumnCount> names;
  for (std::size_t i = 0; i < EntryColumnCount; ++i) {
    const ColumnInfo& info = Columns[i];
    names[i] = info.caption < 0 ? std::string(info.defaultName)
                                : base::trimBlanks(labels.text[info.caption]);
  }
  // A caption gives way to its default name when it is blank, is another
  // column's default name, or an earlier column has it already.
  for (std::size_t i = 0; i < EntryColumnCount; ++i) {
    if (Columns[i].caption < 0) continue;
    bool taken = names[i].empty();
    for (std::size_t j = 0; j < EntryColumnCount && !taken; ++j) {
      if (j == i) continue;
      // Default names count even where a caption has replaced them, so that a column falling back
      // finds its own default name free. A type caption of COST gives way to TYPE; of two captions
      // NOTES the earlier column keeps it.
      taken = folded(Columns[j].defaultName) == folded(names[i]) ||
              (j < i && folded(names[j]) == folded(names[i]));
    }
    if (taken) names[i] = std::string(Columns[i].defaultName);
  }
  return names;
}

std::vector<EntryColumn> exportColumns(bool secondPage) {
  std::vector<EntryColumn> out;
  for (std::size_t i = 0; i < EntryColumnCount; ++i)
    if (secondPage || Columns[i].place != P::SecondPage) out.push_back(static_cast<EntryColumn>(i));
  return out;
}

HeaderMatch matchHeader(const std::vector<std::string>& header,
                        const catalog::FieldLabels& labels) {
  const std::array<std::string, EntryColumnCount> names = columnNames(labels);
  HeaderMatch match;
  std::array<int, EntryColumnCount> seenAt{};
  seenAt.fill(-1);
  bool any = false;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const std::string name = folded(header[k]);
    int found = -1;
    // The names are in code page 437 and the header in UTF-8, so they are converted before
    // comparing. Only ASCII letters are folded; an accented letter must match in case too.
    for (std::size_t i = 0; i < EntryColumnCount && found < 0; ++i)
      if (folded(base::cp437ToUtf8(names[i])) == name) found = static_cast<int>(i);
    // A file written under the default names still matches: with STORED captioned SHELF, both
    // shelf and stored find that column.
    for (std::size_t i = 0; i < EntryColumnCount && found < 0; ++i)
      if (folded(Columns[i].defaultName) == name) found = static_cast<int>(i);
    // Pushed for unmatched columns too, so that index k means the same column here and in a row's
    // fields.
    match.columnOf.push_back(found);
    const std::string where = "COLUMN " + std::to_string(k + 1);
    if (found < 0) {
      match.unknown.push_back(where + (name.empty() ? " HAS NO NAME" : " " + shownName(header[k])) +
                              " IS NOT A FIELD OF THE CATALOG; IT IS NOT IMPORTED.");
      continue;
    }
    any = true;
    const auto slot = static_cast<std::size_t>(found);
    // Only the first fault is kept. seenAt counts from 0 and the message from 1: a field at k = 1
    // and again at k = 4 is reported as column 5 repeating column 2.
    if (seenAt[slot] >= 0 && match.fault.empty())
      match.fault = where + " " + shownName(header[k]) + " NAMES THE SAME FIELD AS COLUMN " +
                    std::to_string(seenAt[slot] + 1);
    seenAt[slot] = static_cast<int>(k);
  }
  if (!any && match.fault.empty())
    match.fault = "NO COLUMN OF ITS HEADER ROW NAMES A FIELD OF THE CATALOG";
  return match;
}

}  // namespace utility

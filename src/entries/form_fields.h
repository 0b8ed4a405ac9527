// The field tables of the two form pages: where each field's caption,
// brackets and cells are on screen, its cell row, and its record field.
//
// First page (cell row = screen row):
//   row caption          open cells  close  record field
//   4   "CATALOG # "     11   12-19  20     catalogNumber
//   6   "COUNTRY "       9    10-24  25     country
//   8   "DENOMINATION "  14   15-29  30     denomination
//   10  "YEAR "          6    7-12   13     year
//   12  description caption in 11 columns + " "
//                        13   14-73  74     description
//   14  "VALUE "         7    8-15   16     value
// Second page (cell row = screen row - 7; caption = its label + " "):
//   8 type 6 7-16 17; 10 condition 11 12-21 22; 12 gum condition 15 16-25 26;
//   14 comment 9 10-69 70; 16 stored 8 9-28 29; 18 year purchased 13 14-19 20;
//   20 quantity 10 11-18 19; 22 cost 6 7-14 15; 24 sold 6 7-26 27
#pragma once

#include <array>

#include "catalog/field_labels.h"
#include "catalog/records.h"
#include "catalog/shown_texts.h"

namespace entries {

struct FieldSpec {
  int row;      // screen row
  int open;     // column of the opening bracket (character 17)
  int first;    // first cell column
  int last;     // last cell column
  int cellRow;  // row of its cells
  catalog::TextField record;
  constexpr int width() const { return last - first + 1; }
  constexpr int close() const { return last + 1; }
};

inline constexpr std::array<FieldSpec, 6> firstPageFields = {{
    {4, 11, 12, 19, 4, catalog::mainfield::catalogNumber},
    {6, 9, 10, 24, 6, catalog::mainfield::country},
    {8, 14, 15, 29, 8, catalog::mainfield::denomination},
    {10, 6, 7, 12, 10, catalog::mainfield::year},
    {12, 13, 14, 73, 12, catalog::mainfield::description},
    {14, 7, 8, 15, 14, catalog::mainfield::value},
}};

inline constexpr std::array<FieldSpec, 9> secondPageFields = {{
    {8, 6, 7, 16, 1, catalog::secondfield::type},
    {10, 11, 12, 21, 3, catalog::secondfield::condition},
    {12, 15, 16, 25, 5, catalog::secondfield::gumCondition},
    {14, 9, 10, 69, 7, catalog::secondfield::comment},
    {16, 8, 9, 28, 9, catalog::secondfield::stored},
    {18, 13, 14, 19, 11, catalog::secondfield::yearPurchased},
    {20, 10, 11, 18, 13, catalog::secondfield::quantity},
    {22, 6, 7, 14, 15, catalog::secondfield::cost},
    {24, 6, 7, 26, 17, catalog::secondfield::sold},
}};

// The caption of second-page field i (0-8) in the labels.
inline constexpr catalog::Caption secondPageCaption(int i) {
  return static_cast<catalog::Caption>(catalog::TypeCaption + i);
}

// Each page's fields are those of the shown texts, in their order, and
// their cells hold the whole stored field.
template <std::size_t N>
constexpr bool showsTexts(const std::array<FieldSpec, N>& fields,
                          const std::array<catalog::TextField, N>& texts) {
  for (std::size_t i = 0; i < N; ++i) {
    const FieldSpec& f = fields[i];
    if (f.record.offset != texts[i].offset || f.record.width != texts[i].width) return false;
    if (static_cast<std::size_t>(f.width()) != f.record.width) return false;
  }
  return true;
}
static_assert(showsTexts(firstPageFields, catalog::shownMainFields));
static_assert(showsTexts(secondPageFields, catalog::shownSecondPageFields));

}  // namespace entries

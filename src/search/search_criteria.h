// SearchCriteria: the fifteen texts typed into the form's fields, one per
// field, read from the form cells when a search or listing starts.
//
//   #   field            page  compared with (width)
//   1   catalogue number  1    catalogNumber (8)
//   2   country           1    country (15)
//   3   denomination      1    denomination (15)
//   4   year              1    year (6)
//   5   description       1    description (60)
//   6   value             1    value (8), as a number: at least
//   7-15 the second page's fields in screen order, read above level 2 only
//
// A criterion's text is the concatenation of its cells (an empty cell adds
// nothing), taken as typed: no case folding, no trimming. It is given when it
// is not empty and does not start with a blank; a criterion that is not given
// takes no part in matching but still appears in report headers.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "entries/form_state.h"

namespace search {

inline constexpr std::size_t CriterionCount = 15;
inline constexpr std::size_t ValueCriterion = 5;  // index of criterion 6
// Index of the first second-page criterion: the first page's fields come first.
inline constexpr std::size_t FirstSecondPageCriterion = entries::firstPageFields.size();

struct Criterion {
  std::string text;
  bool given = false;
};

struct SearchCriteria {
  std::array<Criterion, CriterionCount> items;

  const Criterion& operator[](std::size_t i) const { return items[i]; }
  bool anyGiven() const;
  // Whether one of criteria 1-3 (catalogue number, country, denomination) is given.
  bool indexedFieldGiven() const;
};

enum class CriteriaScope {
  AllFields,        // searches: all fifteen (7-15 above level 2 only)
  UpToDenomination  // index-order listings: criteria 1-3
};

SearchCriteria readCriteria(const entries::FormCells& cells, int levelCode, CriteriaScope scope);

}  // namespace search

/*
 * Turns the form's cells into search criteria, each a text with a flag telling whether it was
 * given, and answers which kinds were given.
 */
#include "search/search_criteria.h"

#include "catalog/levels.h"

namespace search {
namespace {

// The first character alone decides: " 5" keeps its text but does not count as given.
Criterion criterionOf(const entries::FormCells& cells, const entries::FieldSpec& f) {
  Criterion c;
  c.text = cells.text(f);
  c.given = !c.text.empty() && c.text.front() != ' ';
  return c;
}

}  // namespace

bool SearchCriteria::anyGiven() const {
  for (const Criterion& c : items)
    if (c.given) return true;
  return false;
}

bool SearchCriteria::indexedFieldGiven() const {
  return items[0].given || items[1].given || items[2].given;
}

SearchCriteria readCriteria(const entries::FormCells& cells, int levelCode, CriteriaScope scope) {
  SearchCriteria out;
  // Criteria follow the form's field order; those outside the scope stay as SearchCriteria
  // initializes them.
  const std::size_t firstPage = scope == CriteriaScope::UpToDenomination ? 3 : 6;
  for (std::size_t i = 0; i < firstPage; ++i)
    out.items[i] = criterionOf(cells, entries::firstPageFields[i]);
  if (scope == CriteriaScope::AllFields && catalog::hasSecondPage(levelCode)) {
    for (std::size_t i = 0; i < entries::secondPageFields.size(); ++i)
      out.items[FirstSecondPageCriterion + i] = criterionOf(cells, entries::secondPageFields[i]);
  }
  return out;
}

}  // namespace search

// The lines of the printed and file reports, character by character.
//
// An entry's texts are its fields as the form shows them, made from its
// records by catalog::shownTexts: every field at its full width, each
// character outside 32-175 and 224-253 shown as a blank. K0 is the
// description caption, K1-K9 the captions of the second-page fields, C1-C15
// the criteria texts as typed, N the entry number as a message writes a
// number (" 12 ").
//
// Criteria header: "LISTING OF STAMPS THAT MATCH THE FOLLOWING:", an empty
// line, then "      CATALOG NO: " C1, "         COUNTRY: " C2,
// "    DENOMINATION: " C3, "            YEAR: " C4, "     " K0 ": " C5,
// "           VALUE: " C6; above level 2 nine more lines, blanks + Ki ": " C:
// 12 K1, 7 K2, 3 K3, 9 K4, 10 K5, 5 K6, 8 K7, 12 K8, 12 K9.
//
// Block of an entry: "    ENTRY #: " N; "      CATALOG #: " CAT "    YEAR: "
// YEAR; "      COUNTRY: " COUNTRY DENOM; "      DESCRIPTION: " DESC;
// "      VALUE: " VALUE; above level 2 five more lines of 9 blanks and
// "K1: X1   K2: X2   K3: X3", "K4: X4", "K5: X5", "K6: X6   K7: X7   K8: X8",
// "K9: X9"; then 79 "-".
//
// Line of an entry: printer "| CAT | COUNTRY | DENOM | " the first 15 of
// DESC " | " VALUE; file "| CAT | COUNTRY | DENOM | " YEAR (55 characters).
//
// Header of a listing in index order: printer "ALPHABETICAL LISTING OF ALL
// ENTRIES", file "ALPHABETICAL LISTING OF ALL STAMPS", then two empty lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/field_labels.h"
#include "catalog/shown_texts.h"
#include "search/search_criteria.h"

namespace search {

// The fifteen texts of an entry, in criteria order (CAT, COUNTRY, DENOM,
// YEAR, DESC, VALUE, X1-X9).
using EntryTexts = catalog::ShownTexts;
static_assert(catalog::ShownTextCount == CriterionCount);

inline constexpr std::string_view FormFeed = "\f";  // a line of its own

std::vector<std::string> criteriaHeader(const SearchCriteria& c, const catalog::FieldLabels& k);
std::vector<std::string> criteriaSecondPage(const SearchCriteria& c, const catalog::FieldLabels& k);

std::vector<std::string> blockFirstPage(float entry, const EntryTexts& t);
std::vector<std::string> blockSecondPage(const EntryTexts& t, const catalog::FieldLabels& k);
std::string separatorLine();

std::string printerLine(const EntryTexts& t);
// The file's line straight from the entry's main record, into `out` (its
// space reused): the four texts it holds, as shownTexts makes them.
void fileLine(base::ByteView mainRecord, std::string& out);

std::vector<std::string> listingHeader(bool printer);

// "TOTAL VALUE: " and the amount in 11 columns ("%" and whole when wider).
std::string totalLine(double total);

}  // namespace search

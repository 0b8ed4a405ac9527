// The value summary: for each country, the saved entries, the sum of their
// values and, at the levels with a second page, the sums of their costs and
// quantities; with grand totals.
//
// Countries are the stored country texts without their trailing blanks,
// compared and sorted byte for byte (as the country index orders them).
// Texts are read as amounts the way the catalogue reads values (base/
// amounts.h: "12,50" counts 12.5, "$3" 3, a text without a number 0). A
// text that is not wholly one amount ("12.50 (1990)" counts 12.5, "N/A"
// counts 0) is counted as read and listed apart, with its entry, so the
// user can mend it; a blank text counts 0 and is not listed.
//
// As lines (the screen and a text file): sums in the amount format of the
// catalogue's reports (two decimals, thousands commas, 11 columns, "%" and
// whole when wider):
//
//   VALUE SUMMARY OF CATALOG STAMPS, LEVEL ADVANCED: 12 SAVED ENTRIES
//
//   COUNTRY           ENTRIES       VALUE        COST    QUANTITY
//   FRANCE                  3       12.50        4.00        2.00
//   ...
//   TOTAL                  12      123.45       40.00       11.00
//
//   2 TEXTS THAT ARE NOT NUMBERS, COUNTED AS THE CATALOG READS THEM:
//   ENTRY 7, FRANCE: VALUE "N/A" COUNTS AS 0.00
//
// The cost and quantity columns appear only with a second page, under the
// catalogue's captions. As CSV: a header row, a row a country and the TOTAL
// row, the sums with two decimals and no thousands commas, so that
// spreadsheets read them as numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/field_labels.h"
#include "utility/parts/output_file.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

struct CountryTotals {
  std::string country;  // code page 437; empty for entries without one
  std::uint64_t entries = 0;
  double value = 0, cost = 0, quantity = 0;
};

enum class SummedField { Value, Cost, Quantity };

// A text that is not wholly an amount.
struct UnreadNumber {
  std::uint32_t entry = 0;
  std::string country;
  SummedField field = SummedField::Value;
  std::string text;  // as stored, trailing blanks dropped
  double readAs = 0;
};

struct ValueSummary {
  std::string catalogName;
  std::string levelName;
  bool secondPage = false;
  catalog::FieldLabels labels = catalog::FieldLabels::defaults();
  std::vector<CountryTotals> countries;  // sorted by country
  CountryTotals total;
  std::vector<UnreadNumber> unread;  // the first of them, up to the list limit
  std::uint64_t unreadCount = 0;
};

// One pass over the saved entries of `files`.
ValueSummary summariseEntries(CatalogueFiles& files, const std::string& catalogName,
                              std::size_t listLimit, const Progress& progress);

// The summary as lines (code page 437) and as a CSV file's text (UTF-8).
std::vector<std::string> summaryLines(const ValueSummary& summary);
// The lines of the texts listed apart alone (none when there are none).
std::vector<std::string> unreadLines(const ValueSummary& summary);
std::string summaryCsv(const ValueSummary& summary);

enum class SummaryFile {
  Text,  // the lines, code page 437, each ended by CR LF as the catalogue's report files
  Csv,
};
// Writes the summary to `out` (put in place whole, output_file.h).
// DosErrors pass through.
void writeSummary(const ValueSummary& summary, OutputFile& out, SummaryFile kind);

}  // namespace utility

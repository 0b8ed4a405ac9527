/*
 * Adds up the saved entries by country and writes the sums as report lines or as CSV.
 * summariseEntries reads the records in runs and gives the saved ones to a Summer, which keeps
 * totals by country and lists texts that are not wholly amounts; its finish then fills in the
 * countries and the grand total. The output functions work from the finished ValueSummary alone
 * and read no catalogue files. Its secondPage flag decides both whether costs and quantities are
 * summed and whether their columns are written.
 */
#include "utility/exchange/value_summary.h"

#include <algorithm>
#include <map>

#include "base/amounts.h"
#include "base/ascii_text.h"
#include "base/cp437.h"
#include "base/numbers.h"
#include "catalog/levels.h"
#include "catalog/records.h"
#include "utility/parts/csv.h"
#include "utility/parts/output_file.h"
#include "utility/work/record_runs.h"

namespace utility {
namespace {

constexpr std::size_t CountryWidth = 15;
constexpr int CountWidth = 9;
constexpr std::string_view NoCountry = "(NO COUNTRY)";
constexpr std::string_view TotalText = "TOTAL";

// A stored text without its trailing blanks and zero bytes, other zero
// bytes as the blanks the form shows.
std::string storedText(base::ByteView record, catalog::TextField f) {
  std::string text = catalog::getField(record, f);
  // The end is cut before the zero bytes are replaced, so a country padded with zeros and one
  // padded with blanks come out the same and share one total.
  text.resize(base::storedTextLength(text));
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

// Control codes would break a line of a text file: blanks instead.
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

// A text wider than its column is returned whole: digits are not cut, the line grows instead.
std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string countryShown(const std::string& country) {
  return country.empty() ? std::string(NoCountry) : printable(country);
}

// Cost and quantity go by the captions in the catalogue's labels; the value has the fixed name.
std::string fieldName(const ValueSummary& s, SummedField f) {
  switch (f) {
    case SummedField::Cost:
      return base::trimBlanks(s.labels[catalog::CostCaption]);
    case SummedField::Quantity:
      return base::trimBlanks(s.labels[catalog::QuantityCaption]);
    case SummedField::Value:
      break;
  }
  return "VALUE";
}

// Lays out the heading, the countries and the total alike, so that their columns agree: 15 + 1 + 9
// + 1 + 11 = 37 characters, and 24 more with a second page.
std::string line(const ValueSummary& s, const std::string& country, const std::string& entries,
                 const std::string& value, const std::string& cost, const std::string& quantity) {
  std::string out = country;
  // The larger of the two sizes, because a plain resize to 15 would cut a longer name.
  out.resize(std::max(out.size(), CountryWidth), ' ');
  out += " " + rightAligned(entries, CountWidth) + " " + rightAligned(value, 11);
  if (s.secondPage) out += " " + rightAligned(cost, 11) + " " + rightAligned(quantity, 11);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string totalsLine(const ValueSummary& s, const std::string& country, const CountryTotals& t) {
  return line(s, country, base::formatUsing(static_cast<double>(t.entries), CountWidth, 0, true),
              base::formatAmount(t.value), base::formatAmount(t.cost),
              base::formatAmount(t.quantity));
}

// Two decimals, no commas: "1234.50".
std::string plainAmount(double v) {
  // The 40 columns leave ample room, as a number too wide for its format gets a "%" in front.
  // Should one still come, it is taken off so that the text stays a number.
  std::string text = base::trimBlanks(base::formatUsing(v, 40, 2, false));
  if (!text.empty() && text[0] == '%') text.erase(0, 1);
  return text;
}

class Summer {
 public:
  Summer(ValueSummary& s, std::size_t listLimit) : s_(s), limit_(listLimit) {}

  void visit(std::uint32_t n, base::ByteView main, base::ByteView second) {
    namespace m = catalog::mainfield;
    namespace sf = catalog::secondfield;
    const std::string country = storedText(main, m::country);
    // The first entry of a country creates its totals, all at zero.
    CountryTotals& t = byCountry_[country];
    ++t.entries;
    t.value += read(n, country, SummedField::Value, storedText(main, m::value));
    // The second record is looked at only under this flag, so at levels without a second page its
    // content does not matter.
    if (s_.secondPage) {
      t.cost += read(n, country, SummedField::Cost, storedText(second, sf::cost));
      t.quantity += read(n, country, SummedField::Quantity, storedText(second, sf::quantity));
    }
  }

  // To be called once, after the last visit: it adds to the totals and appends to the list. The
  // map is walked in key order, which gives the countries their sorted order.
  void finish() {
    for (auto& [country, t] : byCountry_) {
      t.country = country;
      s_.total.entries += t.entries;
      s_.total.value += t.value;
      s_.total.cost += t.cost;
      s_.total.quantity += t.quantity;
      s_.countries.push_back(t);
    }
  }

 private:
  double read(std::uint32_t n, const std::string& country, SummedField f, const std::string& text) {
    const double v = base::readAmount(text);
    // The amount counts in the sum either way; this only decides whether the text is listed. A
    // blank one is passed over, though it is no amount.
    if (text.find_first_not_of(' ') == std::string::npos || base::isAmountText(text)) return v;
    // The count goes on past the limit: with a limit of 2 and three such texts, two are kept, the
    // count is 3, and unreadLines ends with "AND 1 MORE".
    if (s_.unreadCount++ < limit_) s_.unread.push_back(UnreadNumber{n, country, f, text, v});
    return v;
  }

  ValueSummary& s_;
  std::size_t limit_;
  // std::string orders by unsigned bytes, as the country index does.
  std::map<std::string, CountryTotals> byCountry_;
};

}  // namespace

ValueSummary summariseEntries(CatalogueFiles& files, const std::string& catalogName,
                              std::size_t listLimit, const Progress& progress) {
  ValueSummary s;
  s.catalogName = catalogName;
  s.levelName = catalog::levelName(files.values.levelCode);
  // Set before the Summer and the runs are made, as both depend on it.
  s.secondPage = catalog::hasSecondPage(files.values.levelCode);
  s.labels = files.values.labels;
  Summer summer(s, listLimit);
  RecordRuns runs(files, s.secondPage);
  ProgressStep step{Phase::ReadingEntries, 0, runs.records(), 0, -1};
  tell(progress, step);
  RecordRun run;
  while (runs.next(run)) {
    for (std::uint32_t i = 0; i < run.count; ++i) {
      const base::ByteView main = run.main(i);
      if (base::getWord(main, catalog::mainfield::status) !=
          static_cast<std::int16_t>(catalog::Status::Saved))
        continue;
      summer.visit(run.first + i, main, run.second(i));
    }
    // The last record number of the run: one that starts at 101 with 100 records reports 200.
    // Records skipped for their status count as done too.
    step.done = step.entry = run.first + run.count - 1;
    tell(progress, step);
  }
  // Until this call the sums are only in the Summer, and s has neither countries nor a total.
  summer.finish();
  return s;
}

std::vector<std::string> summaryLines(const ValueSummary& s) {
  std::vector<std::string> out;
  out.push_back("VALUE SUMMARY OF CATALOG " + s.catalogName + ", LEVEL " + s.levelName + ": " +
                std::to_string(s.total.entries) +
                (s.total.entries == 1 ? " SAVED ENTRY" : " SAVED ENTRIES"));
  out.push_back("");
  out.push_back(line(s, "COUNTRY", "ENTRIES", "VALUE", fieldName(s, SummedField::Cost),
                     fieldName(s, SummedField::Quantity)));
  for (const CountryTotals& t : s.countries)
    out.push_back(totalsLine(s, countryShown(t.country), t));
  out.push_back(totalsLine(s, std::string(TotalText), s.total));
  // The blank line before the list is added only when there is a list.
  const std::vector<std::string> apart = unreadLines(s);
  if (!apart.empty()) out.push_back("");
  out.insert(out.end(), apart.begin(), apart.end());
  return out;
}

std::vector<std::string> unreadLines(const ValueSummary& s) {
  std::vector<std::string> out;
  if (s.unreadCount == 0) return out;
  out.push_back(std::to_string(s.unreadCount) +
                (s.unreadCount == 1 ? " TEXT THAT IS NOT A NUMBER, COUNTED AS THE CATALOG READS IT:"
                                    : " TEXTS THAT ARE NOT NUMBERS, COUNTED AS THE CATALOG READS "
                                      "THEM:"));
  for (const UnreadNumber& u : s.unread)
    out.push_back("ENTRY " + std::to_string(u.entry) + ", " + countryShown(u.country) + ": " +
                  fieldName(s, u.field) + " \"" + printable(u.text) + "\" COUNTS AS " +
                  base::trimBlanks(base::formatAmount(u.readAs)));
  if (s.unreadCount > s.unread.size())
    out.push_back("AND " + std::to_string(s.unreadCount - s.unread.size()) + " MORE");
  return out;
}

std::string summaryCsv(const ValueSummary& s) {
  std::string out;
  auto row = [&](const std::string& country, std::uint64_t entries, const CountryTotals& t) {
    // The country goes in as stored, turned into UTF-8: an entry without one gives an empty cell,
    // not the "(NO COUNTRY)" of the lines, and control codes are not made blanks.
    std::vector<std::string> fields{base::cp437ToUtf8(country), std::to_string(entries),
                                    plainAmount(t.value)};
    if (s.secondPage) {
      fields.push_back(plainAmount(t.cost));
      fields.push_back(plainAmount(t.quantity));
    }
    appendCsvRow(out, fields);
  };
  std::vector<std::string> header{"COUNTRY", "ENTRIES", "VALUE"};
  if (s.secondPage) {
    header.push_back(base::cp437ToUtf8(fieldName(s, SummedField::Cost)));
    header.push_back(base::cp437ToUtf8(fieldName(s, SummedField::Quantity)));
  }
  appendCsvRow(out, header);
  for (const CountryTotals& t : s.countries) row(t.country, t.entries, t);
  row(std::string(TotalText), s.total.entries, s.total);
  return out;
}

void writeSummary(const ValueSummary& summary, OutputFile& out, SummaryFile kind) {
  if (kind == SummaryFile::Csv) {
    out.append(summaryCsv(summary));
  } else {
    for (const std::string& l : summaryLines(summary)) {
      out.append(l);
      out.append(CsvRowEnd);
    }
  }
  // Comes last, after the whole text: if an append throws, it is not reached and the file is not
  // put in place.
  out.commit();
}

}  // namespace utility

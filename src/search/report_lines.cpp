/*
 * Builds report lines as strings, one element per line, and leaves line ends, page counting and
 * output to the caller. An entry's texts arrive at their full field widths, so the columns line up
 * without padding here. The printer's page count relies on how many lines come back: 8 for the
 * criteria header, 9 for its second page and 5 for each half of a block, so a change here needs
 * the same change in report_output.cpp.
 */
#include "search/report_lines.h"

#include <cstring>

#include "base/numbers.h"
#include "entries/form_fields.h"
#include "shell/conventions.h"

namespace search {
namespace {

// Positions in EntryTexts::fields. X1 is 6, so second-page text i, counted from 0, is at X1 + i.
enum Text { Cat, Country, Denom, Year, Desc, Value, X1 };

std::string blanks(std::size_t n) { return std::string(n, ' '); }

std::string labelled(const catalog::FieldLabels& k, int i, const std::string& text) {
  return k[entries::secondPageCaption(i)] + ": " + text;
}

}  // namespace

std::vector<std::string> criteriaHeader(const SearchCriteria& c, const catalog::FieldLabels& k) {
  return {"LISTING OF STAMPS THAT MATCH THE FOLLOWING:",
          "",
          "      CATALOG NO: " + c[0].text,
          "         COUNTRY: " + c[1].text,
          "    DENOMINATION: " + c[2].text,
          "            YEAR: " + c[3].text,
          "     " + k.descriptionCaption() + ": " + c[4].text,
          "           VALUE: " + c[5].text};
}

std::vector<std::string> criteriaSecondPage(const SearchCriteria& c,
                                            const catalog::FieldLabels& k) {
  // Blanks that right-align each caption; one number per second-page field, so the loop's 9 must
  // match.
  static constexpr std::size_t indent[] = {12, 7, 3, 9, 10, 5, 8, 12, 12};
  std::vector<std::string> lines;
  for (int i = 0; i < 9; ++i)
    lines.push_back(blanks(indent[i]) + labelled(k, i, c[6 + static_cast<std::size_t>(i)].text));
  return lines;
}

// Country and denomination are joined directly: only the country's own trailing blanks part them.
std::vector<std::string> blockFirstPage(float entry, const EntryTexts& t) {
  const auto& f = t.fields;
  return {"    ENTRY #: " + shell::printedNumber(entry),
          "      CATALOG #: " + f[Cat] + "    YEAR: " + f[Year],
          "      COUNTRY: " + f[Country] + f[Denom], "      DESCRIPTION: " + f[Desc],
          "      VALUE: " + f[Value]};
}

std::vector<std::string> blockSecondPage(const EntryTexts& t, const catalog::FieldLabels& k) {
  auto x = [&](int i) { return labelled(k, i, t.fields[X1 + static_cast<std::size_t>(i)]); };
  const std::string indent = blanks(9), gap = blanks(3);
  return {indent + x(0) + gap + x(1) + gap + x(2), indent + x(3), indent + x(4),
          indent + x(5) + gap + x(6) + gap + x(7), indent + x(8)};
}

std::string separatorLine() { return std::string(79, '-'); }

std::string printerLine(const EntryTexts& t) {
  const auto& f = t.fields;
  return "| " + f[Cat] + " | " + f[Country] + " | " + f[Denom] + " | " + f[Desc].substr(0, 15) +
         " | " + f[Value];
}

void fileLine(base::ByteView mainRecord, std::string& out) {
  namespace m = catalog::mainfield;
  // "| " CAT " | " COUNTRY " | " DENOM " | " YEAR: the year is the line's end
  // (its first 20 characters, the whole field).
  static_assert(m::year.width <= 20);
  // Must equal what the put and text calls below write, as they copy through a bare pointer with
  // no bounds check: 2 + 3 + 3 + 3 for the separators plus the four field widths.
  constexpr std::size_t Length = 2 + m::catalogNumber.width + 3 + m::country.width + 3 +
                                 m::denomination.width + 3 + m::year.width;
  out.resize(Length);
  char* to = out.data();
  // N counts the literal's closing null, so N - 1 characters are copied, 3 for " | ".
  auto put = [&]<std::size_t N>(const char(&separator)[N]) {
    std::memcpy(to, separator, N - 1);
    to += N - 1;
  };
  auto text = [&](catalog::TextField f) {
    catalog::shownText(mainRecord, f, to);
    to += f.width;
  };
  put("| ");
  text(m::catalogNumber);
  put(" | ");
  text(m::country);
  put(" | ");
  text(m::denomination);
  put(" | ");
  text(m::year);
}

std::vector<std::string> listingHeader(bool printer) {
  return {printer ? "ALPHABETICAL LISTING OF ALL ENTRIES" : "ALPHABETICAL LISTING OF ALL STAMPS",
          "", ""};
}

std::string totalLine(double total) { return "TOTAL VALUE: " + base::formatAmount(total); }

}  // namespace search

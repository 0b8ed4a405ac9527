// Amounts: the number that a value, cost or quantity text stands for.
//
// These texts are stored as the collector typed them (code page 437), so an
// amount comes in the forms people write: "12.50", "12,50", "1,250.00",
// "1.250,00", "$3", "£2.50", "US$ 4". This is the one reading of an amount:
// every total, the value criterion of a search and the value summary use it.
// The stored text itself is never changed.
//
// The reading, left to right:
// 1. A lead before the number is passed over: blanks, letters (A-Z, a-z and
//    the accented letters of code page 437, codes 128-154 and 160-165),
//    currency signs ("$" and codes 155-159: the cent, pound, yen, peseta and
//    florin signs) and a point directly after a letter ("Rs. 100").
// 2. The number as readNumber reads it (numbers.h: blanks anywhere skipped,
//    an optional sign, digits, a decimal point with digits, an exponent),
//    with two more marks between the digits before the decimal part:
//    - a comma followed by one or two digits and no further digit is a
//      decimal comma: "12,50" 12.5, "0,55" 0.55;
//    - a comma followed by exactly three digits, or a point followed by
//      three digits and another comma or point, groups thousands: "1,250"
//      1250, "1,250.00" 1250, "1.250,00" 1250, "12,500,000" 12500000. Once
//      a separator has grouped, it groups again only before three digits,
//      and the other one is the decimal mark. A point with three digits and
//      no separator after them is a decimal point, as readNumber has it:
//      "1.250" is 1.25.
//    Reading stops at the first character that cannot go on with the
//    number; what follows is not read: "12.50 (1990)" 12.5, "1,2345" 1.
// 3. A text without digits where the number would start gives 0: "N/A",
//    "-", "", "USD".
//
// Texts in the plain form readNumber reads (no lead, and digits not followed
// by a comma, nor by a point with three digits and another separator) give
// exactly readNumber's number, to the last bit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Where an amount stands in its text, for callers that rewrite or report it.
struct AmountReading {
  double value = 0;       // the amount; 0 when there is none
  bool found = false;     // digits stood where the number starts
  std::size_t start = 0;  // offset of the number, past the lead
  std::size_t end = 0;    // offset where reading stopped: the text after the number
};

AmountReading scanAmount(std::string_view text);

// scanAmount(text).value.
double readAmount(std::string_view text);

// Whether a text is one amount and nothing more: a lead may stand before it,
// only blanks after it. "12,50", "$3", " 1,250.00 ", "US$ 4" are; "N/A",
// "12.50 (1990)", "USD" and "" are not.
bool isAmountText(std::string_view text);

// The amount of a text that isAmountText, written in the plain form
// readNumber reads as the same number: its sign, digits, a decimal point
// with the decimals as written, and its exponent ("1.250,00" "1250.00",
// "$3" "3", "-2,5" "-2.5", " 12.50 " "12.50"); nothing for another text.
// The import stores amounts of other programs' files this way.
std::optional<std::string> plainAmount(std::string_view text);

}  // namespace base

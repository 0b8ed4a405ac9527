// Reading numbers from text and the number formats of screens and reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The leading decimal number of a text: blanks, tabs and line feeds anywhere
// are skipped (even between digits); an optional sign, digits, an optional
// decimal point with digits and an optional exponent (E or D in either case,
// optional sign, digits) are read; reading stops at the first other character.
// A text that does not start with a number gives 0; a number beyond the range
// of a double gives the largest double of its sign, one too small gives 0.
// "  1 2.5x" -> 12.5, "-3e2" -> -300, "abc" -> 0, ".5" -> 0.5.
double readNumber(std::string_view text);

// The number of a text of blanks and at most 15 digits with at most one
// decimal point among them (a value text as it is usually typed, "12.50   "),
// exactly as readNumber reads it; nothing for any other text, or one without
// digits. It reads such a text much faster.
std::optional<double> readPlainDecimal(std::string_view text);

// Whether a text is one number and nothing more, as readNumber reads it:
// blanks aside, a number stands at its start and nothing follows it. A text
// of blanks only is no number. "12.50", " 1 2", "-3e2" are; "12,50" (read as
// 12), "N/A" (read as 0) and "" are not.
bool isNumberText(std::string_view text);

// A number as PRINT writes it without a format, in single precision: a blank
// in place of the plus sign (a minus sign when negative), the digits, and one
// trailing blank. 70 -> " 70 ", -3 -> "-3 ", 2.5 -> " 2.5 ", 0.5 -> " .5 ".
// Up to 7 significant digits, no trailing zeros after the point, no zero
// before it. Numbers that need more than 7 digits before the point, or are
// below 0.01 after rounding, use E notation: 1E+07 -> " 1E+07 ",
// 123456789 -> " 1.234568E+08 ", 0.001 -> " 1E-03 ". Magnitudes beyond single
// precision print as its largest value; NaN prints as 0.
std::string formatNumber(double value);

// A number right-aligned in `width` columns with `decimals` decimals (rounded
// half away from zero on its 15 significant decimal digits, so 2.675 -> 2.68),
// with a comma between groups of three digits before the decimal point when
// `commas` is set. There is always a digit before the point ("0.50"); a
// negative number has "-" before its digits, counted in the width, unless it
// rounds to 0. A number that needs more columns is written whole, preceded by
// "%". Negative `decimals` count as 0; NaN is written as 0, an infinity as the
// largest double of its sign.
//   formatUsing(1234, 10, 0, true)  -> "     1,234"
//   formatUsing(12, 9, 0, false)    -> "       12"
//   formatUsing(0, 11, 2, true)     -> "       0.00"
std::string formatUsing(double value, int width, int decimals, bool commas);

// Entry numbers: 10 columns, commas ("     1,234").
std::string formatEntryNumber(double n);
// Amounts (totals): 11 columns, two decimals, commas; "%" and whole when wider.
std::string formatAmount(double value);

}  // namespace base

// Reading numbers from text and the number formats of screens and reports.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The leading decimal number of a text: blanks anywhere are skipped; an
// optional sign, digits, an optional decimal point with digits and an optional
// exponent (E or D, optional sign, digits) are read; reading stops at the first
// other character. A text that does not start with a number gives 0.
// "  1 2.5x" -> 12.5, "-3e2" -> -300, "abc" -> 0, ".5" -> 0.5.
double readNumber(std::string_view text);

// A number as PRINT writes it without a format, in single precision: a blank
// in place of the plus sign (a minus sign when negative), the digits, and one
// trailing blank. 70 -> " 70 ", -3 -> "-3 ", 2.5 -> " 2.5 ", 0.5 -> " .5 ".
// Up to 7 significant digits; larger or smaller magnitudes use E notation
// as BASIC does (1E+07).
std::string formatNumber(double value);

// A number right-aligned in `width` columns with `decimals` decimals (rounded
// half away from zero), with a comma between groups of three digits before
// the decimal point when `commas` is set. A number that needs more columns is
// written whole, preceded by "%".
//   formatUsing(1234, 10, 0, true)  -> "     1,234"
//   formatUsing(12, 9, 0, false)    -> "       12"
//   formatUsing(0, 11, 2, true)     -> "       0.00"
std::string formatUsing(double value, int width, int decimals, bool commas);

// Entry numbers: 10 columns, commas ("     1,234").
std::string formatEntryNumber(double n);
// Amounts (totals): 11 columns, two decimals, commas; "%" and whole when wider.
std::string formatAmount(double value);

}  // namespace base

// Two readings of the texts of other programs' files, for the fields that
// hold a year or an amount.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utility {

// The year of a date written with digits: "1998", "1998-05", "1998-05-14",
// "14/05/1998", "14.05.1998", "5/1998" (a year of four digits at either
// end, one or two digits to a day or month, each at most 31; "-", "/" or "."
// between them). Nothing for another text, such as "05/14/98" or "c. 1900".
std::optional<std::string_view> yearOfDate(std::string_view text);

// `text` as the amount the catalogue reads from it, written so that its
// number reader (which stops at a comma and reads no currency sign) reads
// the same number: "12,50" "12.50", "1.250,00" "1250.00", "$3" "3" (the
// rewriting of base::plainAmount). Nothing when the text is no amount
// ("N/A"), already reads as its amount ("12.50"), or would not fit `width`.
std::optional<std::string> rewrittenAmount(std::string_view text, std::size_t width);

}  // namespace utility

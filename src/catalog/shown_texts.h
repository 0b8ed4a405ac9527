// The texts of an entry as the entry form shows them, made from its records.
//
// Fifteen texts, in the order the form, the search criteria and the reports
// number an entry's fields: the main record's catalogue number, country,
// denomination, year, description and value, then the second-page record's
// type, condition, gum condition, comment, stored, year purchased, quantity,
// cost and sold. Each text is its field at the full stored width through the
// display filter: codes 32-175 and 224-253 pass, every other byte (control
// codes, the line-drawing range 176-223, 254, 255) becomes a blank. The form
// display and the reports both take their texts from here, so a report line
// never depends on what the screen last drew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "catalog/records.h"

namespace catalog {

inline constexpr std::size_t ShownTextCount = 15;
// The record fields of the texts, in their order: the main record's six,
// then (from FirstSecondPageText on) the second-page record's nine.
inline constexpr std::array<TextField, 6> shownMainFields = {
    mainfield::catalogNumber, mainfield::country,     mainfield::denomination,
    mainfield::year,          mainfield::description, mainfield::value};
inline constexpr std::array<TextField, 9> shownSecondPageFields = {
    secondfield::type,     secondfield::condition, secondfield::gumCondition,
    secondfield::comment,  secondfield::stored,    secondfield::yearPurchased,
    secondfield::quantity, secondfield::cost,      secondfield::sold};
inline constexpr std::size_t FirstSecondPageText = shownMainFields.size();
inline constexpr std::size_t ValueText = 5;

struct ShownTexts {
  std::array<std::string, ShownTextCount> fields;
};

// The display filter of one stored byte.
constexpr std::uint8_t shownCharacter(std::uint8_t stored) {
  const bool passes = (stored >= 32 && stored <= 175) || (stored >= 224 && stored <= 253);
  return passes ? stored : ' ';
}

// The text of field `f` of `record` (one of the fields above), as
// shownTexts makes it, into `out` (its space reused).
void shownText(base::ByteView record, TextField f, std::string& out);
// The same into the f.width characters at `to`.
void shownText(base::ByteView record, TextField f, char* to);

// Fills `out` with the texts of the entry whose main record is `main` and
// whose second-page record is `secondPage`; an empty `secondPage` (a level
// without a second page) leaves the nine second-page texts empty. Bytes
// beyond the end of a short view show as blanks. Reuses the strings of
// `out`, so a call with a reused `out` allocates nothing.
void shownTexts(base::ByteView main, base::ByteView secondPage, ShownTexts& out);

}  // namespace catalog

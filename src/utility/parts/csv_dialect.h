// Where a CSV file of unknown origin has its header row and which byte
// separates its fields, found from the start of the file.
//
// Some programs write lines of notes before the header row (a title, the
// date of the export). The header row is the line, among the first
// MaxHeaderLine, whose fields name the most known columns under one of the
// separators (comma, semicolon or tab; a quoted field may hold the others),
// the earliest of equals, and of one line the separator that gives it more
// fields, then the first in that order. With a separator given, only that
// one is tried. When no line names a known column, the header row is the
// first line that holds anything, read with the separator it holds most
// often outside quotes (a comma when it holds none).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace utility {

inline constexpr std::size_t SampleBytes = 64 * 1024;
inline constexpr int MaxHeaderLine = 10;
inline constexpr std::array<char, 3> Separators = {',', ';', '\t'};

struct HeaderGuess {
  std::uint64_t linesBefore = 0;  // lines before the header row, empty ones too
  char separator = ',';
  std::vector<std::string> fields;  // the header row's fields, bytes as in the file
  int known = 0;                    // how many of them name a known column
};

// How many of a row's fields name a known column.
using NameScore = std::function<int(const std::vector<std::string>& fields)>;

// The header row of the file whose first bytes are `start` (a byte order
// mark dropped; `whole`: the whole file, else a line the end of `start`
// cuts is not looked at). No header (empty `fields`) when no line holds
// anything.
HeaderGuess guessHeader(std::string_view start, bool whole, std::optional<char> separator,
                        const NameScore& score);

// One line's fields: separated by `separator`, a field in quotes holding
// what it holds (quotes doubled inside); an unclosed quote runs to the end.
std::vector<std::string> splitCsvLine(std::string_view line, char separator);

// "COMMA", "SEMICOLON", "TAB", or the character in quotes: for reports.
std::string separatorName(char separator);
// The separator the command line names: one character, or "tab", "comma",
// "semicolon" (any case); nothing for another text or a character that
// cannot separate fields (a quote, a line break, a letter or digit).
std::optional<char> separatorNamed(std::string_view text);

}  // namespace utility

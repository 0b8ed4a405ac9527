/*
 * Works out a CSV file's header row and separator from a sample of its first bytes, and turns
 * separators into names and back. The guess cuts the sample into numbered lines, splits each under
 * the candidate separators and lets the caller's score judge the fields; if no line scores,
 * quote-aware counting picks the separator for the first line. Nothing here keeps state between
 * calls.
 */
#include "utility/parts/csv_dialect.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_text.h"

namespace utility {
namespace {

struct Line {
  std::string_view text;
  std::uint64_t number = 0;  // counted from 0
};

// The lines of `start` up to MaxHeaderLine that hold anything, with their
// numbers.
std::vector<Line> firstLines(std::string_view start, bool whole) {
  // The views point into the caller's sample, so they are valid only as long as it is. The limit
  // counts lines that hold something, while `number` also counts empty ones: "a", an empty line
  // and "b" give the numbers 0 and 2.
  std::vector<Line> lines;
  std::uint64_t number = 0;
  std::size_t at = 0;
  while (at < start.size() && lines.size() < static_cast<std::size_t>(MaxHeaderLine)) {
    const std::size_t end = start.find_first_of("\r\n", at);
    if (end == std::string_view::npos && !whole) break;  // cut by the end of the sample
    const std::size_t stop = end == std::string_view::npos ? start.size() : end;
    if (stop > at) lines.push_back({start.substr(at, stop - at), number});
    at = stop;
    // CR LF is passed as one break; taken as two, it would add an empty line and shift every later
    // number.
    if (at < start.size()) at += start.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    ++number;
  }
  return lines;
}

// How often `separator` stands in `line` outside quotes.
std::size_t countOutsideQuotes(std::string_view line, char separator) {
  std::size_t n = 0;
  bool quoted = false;
  for (char c : line) {
    // A doubled quote flips the state twice, so it stays as it was.
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) ++n;
  }
  return n;
}

}  // namespace

std::vector<std::string> splitCsvLine(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] != '"') {
          field += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    // Up to the separator (after a closing quote too: what stands there is kept).
    while (i < line.size() && line[i] != separator) field += line[i++];
    fields.push_back(std::move(field));
    // A separator at the very end still leads to one more pass, so "a," gives "a" and an empty
    // field, and an empty line gives one empty field.
    if (i >= line.size()) return fields;
    ++i;
  }
}

HeaderGuess guessHeader(std::string_view start, bool whole, std::optional<char> separator,
                        const NameScore& score) {
  // Left in place, the mark would become part of the first field and hide a quote that opens it.
  if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
  const std::vector<Line> lines = firstLines(start, whole);
  HeaderGuess best;
  if (lines.empty()) return best;
  bool found = false;
  for (const Line& line : lines) {
    for (char s : Separators) {
      if (separator && s != *separator) continue;
      std::vector<std::string> fields = splitCsvLine(line.text, s);
      const int known = score(fields);
      // With equal scores on one line, 3 fields beat 2; an equal score on a later line changes
      // nothing.
      const bool better =
          known > best.known || (known == best.known && found && line.number == best.linesBefore &&
                                 fields.size() > best.fields.size());
      if (known > 0 && (!found || better)) {
        best = {line.number, s, std::move(fields), known};
        found = true;
      }
    }
  }
  if (found) return best;
  // Nothing known: the first line, by the separator it holds most.
  const Line& first = lines.front();
  char chosen = separator.value_or(',');
  if (!separator) {
    std::size_t most = 0;
    for (char s : Separators) {
      const std::size_t n = countOutsideQuotes(first.text, s);
      // Strictly more, so a tie keeps the earlier separator: "a;b;c,d" holds two semicolons
      // against one comma and gives the semicolon.
      if (n > most) {
        most = n;
        chosen = s;
      }
    }
  }
  return {first.number, chosen, splitCsvLine(first.text, chosen), 0};
}

std::string separatorName(char separator) {
  switch (separator) {
    case ',':
      return "COMMA";
    case ';':
      return "SEMICOLON";
    case '\t':
      return "TAB";
    case '|':
      return "VERTICAL BAR";
    default:
      return std::string("\"") + separator + "\"";
  }
}

std::optional<char> separatorNamed(std::string_view text) {
  const std::string name = base::upperAscii(text);
  if (name == "TAB" || name == "\\T") return '\t';
  if (name == "COMMA") return ',';
  if (name == "SEMICOLON") return ';';
  if (text.size() != 1) return std::nullopt;
  // Unsigned, because std::isalnum is undefined for negative values other than EOF.
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == '"' || c == '\r' || c == '\n' || c >= 0x80 || std::isalnum(c) || c == ' ')
    return std::nullopt;
  return text[0];
}

}  // namespace utility

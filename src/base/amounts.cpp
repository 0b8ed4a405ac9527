#include "base/amounts.h"

#include <string>

#include "base/numbers.h"

namespace base {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == ',' || c == '.'; }

bool isLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 128 && u <= 154) ||
         (u >= 160 && u <= 165);
}
// "$" and the cent, pound, yen, peseta and florin signs of code page 437.
bool isCurrencySign(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == '$' || (u >= 155 && u <= 159);
}

// The offset of the number: past blanks, letters, currency signs and points
// directly after a letter.
std::size_t leadLength(std::string_view text) {
  std::size_t pos = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    const bool abbreviation = c == '.' && pos > 0 && isLetter(text[pos - 1]);
    if (!isBlank(c) && !isLetter(c) && !isCurrencySign(c) && !abbreviation) break;
  }
  return pos;
}

// The characters of a number as the number reader sees them: blanks are
// invisible. `end` follows the last character taken.
class Scanner {
 public:
  Scanner(std::string_view text, std::size_t start) : text_(text), pos_(start), end_(start) {}

  char peek() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void take() { end_ = ++pos_; }
  bool takeIf(char a, char b) {
    const char c = peek();
    if (c != a && c != b) return false;
    take();
    return true;
  }
  std::string digits() {
    std::string out;
    for (char c = peek(); isDigit(c); c = peek()) {
      out += c;
      take();
    }
    return out;
  }
  struct Mark {
    std::size_t pos, end;
  };
  Mark mark() const { return {pos_, end_}; }
  void backTo(Mark m) {
    pos_ = m.pos;
    end_ = m.end;
  }
  std::size_t end() const { return end_; }

 private:
  std::string_view text_;
  std::size_t pos_, end_;
};

// After the first digits: thousands groups into `whole` and a decimal part
// into `fraction`, by the separators that follow.
void readSeparators(Scanner& in, std::string& whole, std::string& fraction) {
  char grouping = '\0';
  while (true) {
    const Scanner::Mark before = in.mark();
    const char separator = in.peek();
    if (!isSeparator(separator)) return;
    in.take();
    const std::string digits = in.digits();
    const bool three = digits.size() == 3;
    const bool groups = grouping == '\0' ? three && (separator == ',' || isSeparator(in.peek()))
                                         : separator == grouping;
    if (groups && three) {
      grouping = separator;
      whole += digits;
      continue;
    }
    const bool decimal = !groups && (separator == '.' || digits.size() == 1 || digits.size() == 2);
    if (decimal) {
      fraction = digits;
    } else {
      in.backTo(before);
    }
    return;
  }
}

// Whether readNumber reads `text` as readAmount does: no lead of letters or
// currency signs, no comma and at most one point (so no thousands group).
// Totals read the value of every entry they show; most values take this way.
bool readsPlain(std::string_view text) {
  bool started = false;
  int points = 0;
  for (const char c : text) {
    if (c == ',') return false;
    if (c == '.' && ++points > 1) return false;
    if (!started && !isBlank(c)) {
      if (isLetter(c) || isCurrencySign(c)) return false;
      started = true;
    }
  }
  return true;
}

// scanAmount, and (when `written` is given) the number in its plain form.
AmountReading scan(std::string_view text, std::string* written) {
  AmountReading r;
  r.start = leadLength(text);
  Scanner in(text, r.start);
  // The number is handed to readNumber in its plain form, so that the two
  // read the same digits to the same double.
  std::string plain;
  if (in.peek() == '-' || in.peek() == '+') {
    plain += in.peek();
    in.take();
  }
  std::string whole = in.digits();
  std::string fraction;
  if (!whole.empty()) {
    readSeparators(in, whole, fraction);
  } else if (in.peek() == '.') {
    in.take();
    fraction = in.digits();
  }
  r.found = !whole.empty() || !fraction.empty();
  if (!r.found) {
    r.end = r.start;
    return r;
  }
  plain += whole + "." + fraction;
  if (written) *written = plain.substr(0, plain.size() - (fraction.empty() ? 1 : 0));
  // An exponent mark without digits counts for nothing (readNumber reads it
  // as exponent 0); it is left to the text after the number ("12 EUR").
  const Scanner::Mark beforeExponent = in.mark();
  if (in.takeIf('E', 'e') || in.takeIf('D', 'd')) {
    std::string exponent = "E";
    if (in.peek() == '-' || in.peek() == '+') {
      exponent += in.peek();
      in.take();
    }
    const std::string digits = in.digits();
    if (digits.empty()) {
      in.backTo(beforeExponent);
    } else {
      plain += exponent + digits;
      if (written) *written += exponent + digits;
    }
  }
  r.value = readNumber(plain);
  r.end = in.end();
  return r;
}

}  // namespace

AmountReading scanAmount(std::string_view text) { return scan(text, nullptr); }

double readAmount(std::string_view text) {
  if (const auto plain = readPlainDecimal(text)) return *plain;  // most values
  return readsPlain(text) ? readNumber(text) : scanAmount(text).value;
}

bool isAmountText(std::string_view text) { return plainAmount(text).has_value(); }

std::optional<std::string> plainAmount(std::string_view text) {
  std::string written;
  const AmountReading r = scan(text, &written);
  if (!r.found) return std::nullopt;
  for (std::size_t i = r.end; i < text.size(); ++i)
    if (!isBlank(text[i])) return std::nullopt;
  return written;
}

}  // namespace base

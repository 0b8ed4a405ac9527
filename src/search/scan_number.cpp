#include "search/scan_number.h"

#include <string>

#include "base/numbers.h"

namespace search {

int ScanNumber::countUp() {
  for (int i = static_cast<int>(text_.size()) - 1; i >= 0; --i) {
    char& c = text_[static_cast<std::size_t>(i)];
    if (c == ',') continue;
    if (c < '0' || c > '9') return -1;  // one more digit: a new text
    if (c != '9') {
      ++c;
      return i;
    }
    c = '0';
  }
  return -1;
}

void ScanNumber::write(console::Screen& screen, std::uint32_t n) {
  constexpr int Row = 1, Column = 68;
  const bool untouched = written_ && screen.version() == version_ &&
                         screen.attribute() == attribute_ && screen.activePage() == page_;
  int from = written_ && n == number_ + 1 ? countUp() : -1;
  if (from < 0) {
    const std::string text = base::formatEntryNumber(n);
    if (text.size() != text_.size()) {
      screen.printAt(Row, Column, text);
      written_ = false;
      return;
    }
    text.copy(text_.data(), text_.size());
    from = 0;
  }
  if (untouched && from == static_cast<int>(text_.size()) - 1) {
    // Only the last digit changed; the cursor is still behind the number.
    screen.setCell(screen.activePage(), Row, Column + from,
                   console::Cell{static_cast<std::uint8_t>(text_.back()), attribute_});
  } else {
    // The characters from the first one that changed to the end, so the
    // cursor ends where a whole write leaves it.
    if (!untouched) from = 0;
    const auto start = static_cast<std::size_t>(from);
    screen.printAt(Row, Column + from,
                   std::string_view(text_.data() + start, text_.size() - start));
  }
  number_ = n;
  written_ = true;
  version_ = screen.version();
  attribute_ = screen.attribute();
  page_ = screen.activePage();
}

}  // namespace search

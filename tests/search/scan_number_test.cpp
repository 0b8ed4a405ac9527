// The scan's entry number at row 1, column 68 shows exactly what a whole
// write of every number would, however the screen was touched in between.
#include "search/scan_number.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/numbers.h"

namespace search {
namespace {

using console::Screen;

// Every cell of every page, the cursor, the colours.
void expectSame(const Screen& a, const Screen& b, std::uint32_t n) {
  for (int page = 0; page < console::PageCount; ++page)
    for (int row = 1; row <= console::Rows; ++row)
      ASSERT_EQ(a.pageRowText(page, row), b.pageRowText(page, row))
          << "page " << page << " row " << row << " after " << n;
  for (int page = 0; page < console::PageCount; ++page)
    for (int c = 60; c <= 80; ++c) ASSERT_EQ(a.cell(page, 1, c), b.cell(page, 1, c)) << n;
  ASSERT_EQ(a.row(), b.row()) << n;
  ASSERT_EQ(a.column(), b.column()) << n;
  ASSERT_EQ(a.attribute(), b.attribute()) << n;
}

TEST(ScanNumber, WritesWhatAWholeWriteWouldThroughCarriesAndInterruptions) {
  Screen cheap, whole;
  ScanNumber number;
  // Something else the program does between two numbers, on both screens.
  const std::function<void(Screen&)> between[] = {
      [](Screen&) {},
      [](Screen& s) { s.printAt(1, 60, " ENTRY:          X"); },
      [](Screen& s) { s.color(14, 1); },
      [](Screen& s) { s.printAt(16, 48, "SEARCHING...        "); },
      [](Screen& s) { s.setPages(2, 2); },
      [](Screen& s) { s.setPages(2, 1); },
      [](Screen& s) { s.setPages(1, 1); },
      [](Screen& s) { s.color(7, 0); },
  };
  std::uint32_t n = 0;
  auto step = [&](std::uint32_t next) {
    n = next;
    number.write(cheap, n);
    whole.printAt(1, 68, base::formatEntryNumber(n));
    expectSame(cheap, whole, n);
  };
  for (std::uint32_t i = 1; i <= 1200; ++i) {
    step(i);
    if (i % 97 == 0) {
      const auto& f = between[(i / 97) % std::size(between)];
      f(cheap);
      f(whole);
    }
  }
  for (std::uint32_t start : {9999u, 99999u, 999999u, 9999999u, 99999990u}) {
    for (std::uint32_t i = start; i < start + 20; ++i) step(i);
  }
  step(5);          // not the next number
  step(123456789);  // wider than the 10 columns
  step(123456790);
}

}  // namespace
}  // namespace search

// Random keys through the window editor, built with AddressSanitizer and
// UBSan: on random memo text, no key sequence overflows a line, moves the
// cursor off the 20 lines or out of the window, loops or crashes. Once on
// the model alone, key by key, and once through EditWindow on the screen,
// with the text saved and loaded (cut or filled to 66) between sessions.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "memo/edit_model.h"
#include "memo/edit_window.h"

namespace memo {
namespace {

namespace keys = console::keys;

class RandomKeys {
 public:
  explicit RandomKeys(unsigned seed) : rng_(seed) {}

  console::Key next() {
    static constexpr std::uint8_t Extended[] = {keys::Up,       keys::Down,     keys::Left,
                                                keys::Right,    keys::Home,     keys::End,
                                                keys::PgUp,     keys::PgDn,     keys::Ins,
                                                keys::Del,      keys::CtrlLeft, keys::CtrlRight,
                                                keys::CtrlEnd,  keys::CtrlHome, keys::CtrlPgUp,
                                                keys::CtrlPgDn, keys::ShiftTab, keys::AltI,
                                                keys::AltL,     keys::AltE,     99};
    static constexpr std::uint8_t Controls[] = {keys::Backspace, keys::Tab, keys::Enter, 14, 25, 1};
    // Now and then a burst of letters: a word longer than the margin, or the line.
    if (burst_ == 0 && below(400) == 0) burst_ = 50 + below(350);
    if (burst_ > 0) {
      --burst_;
      return console::Key::character(static_cast<std::uint8_t>('a' + below(26)));
    }
    int pick = below(100);
    if (pick < 40) return console::Key::character(static_cast<std::uint8_t>('a' + below(26)));
    if (pick < 55) return console::Key::character(' ');
    if (pick < 57) return console::Key::character(255);
    if (pick < 62) return console::Key::character(static_cast<std::uint8_t>(32 + below(224)));
    if (pick < 75) return console::Key::character(Controls[below(std::size(Controls))]);
    return console::Key::extended(Extended[below(std::size(Extended))]);
  }

  int below(std::size_t n) { return static_cast<int>(rng_() % n); }

  console::TextLines randomText() {
    console::TextLines lines = console::emptyLines(20);
    for (int k = 1; k <= 20; ++k) {
      int length = below(4) == 0 ? 0 : below(below(8) == 0 ? 300 : 80);
      std::string& line = lines[static_cast<std::size_t>(k)];
      for (int i = 0; i < length; ++i) {
        int pick = below(10);
        line += pick < 6   ? static_cast<char>('a' + below(26))
                : pick < 9 ? ' '
                           : static_cast<char>(below(256));
      }
    }
    return lines;
  }

 private:
  std::mt19937 rng_;
  int burst_ = 0;
};

void expectSound(const EditModel& m) {
  ASSERT_EQ(m.lines.size(), 21u);
  ASSERT_EQ(m.lineCount, 20);
  ASSERT_GE(m.line, 1);
  ASSERT_LE(m.line, 20);
  ASSERT_EQ(m.top, 1) << "20 lines always fit the window";
  ASSERT_GE(m.firstColumn, 1);
  ASSERT_GE(m.column, m.firstColumn);
  ASSERT_LE(m.column, m.firstColumn + WindowWidth - 1);
  ASSERT_GE(m.lastUsed, 0);
  ASSERT_LE(m.lastUsed, 20);
  for (const auto& line : m.lines) ASSERT_LE(line.size(), MaxLineLength);
}

TEST(EditFuzz, RandomKeysOnTheModel) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    RandomKeys random(seed);
    EditModel m = openModel(random.randomText());
    expectSound(m);
    for (int i = 0; i < 10000; ++i) {
      pressKey(m, random.next());
      expectSound(m);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// Random keys for EditWindow, ending the session with Esc after `count`;
// each time the editor asks for a key, its cursor must be in the window.
class WindowKeys : public console::KeySource {
 public:
  WindowKeys(RandomKeys& random, const console::Screen& screen, int count)
      : random_(&random), screen_(&screen), left_(count) {}
  void fill(std::deque<console::Key>& buffer, bool) override {
    EXPECT_GE(screen_->row(), 3);
    EXPECT_LE(screen_->row(), 22);
    EXPECT_GE(screen_->column(), 4);
    EXPECT_LE(screen_->column(), 77);
    if (left_-- <= 0) {
      buffer.push_back(console::Key::character(keys::Esc));
      return;
    }
    console::Key key = random_->next();
    if (random_->below(200) == 0) key = console::Key::character(keys::F1);
    buffer.push_back(key);
  }
  void waitTicks(int) override { ++ticks; }
  int ticks = 0;

 private:
  RandomKeys* random_;
  const console::Screen* screen_;
  int left_;
};

TEST(EditFuzz, RandomKeysThroughTheWindow) {
  RandomKeys random(2024);
  console::TextLines lines = random.randomText();
  for (int session = 0; session < 30; ++session) {
    SCOPED_TRACE(session);
    console::Screen screen;
    screen.locate(2, 3);
    WindowKeys source(random, screen, 2000);
    console::Keyboard keyboard(source);
    EditWindow(screen, keyboard, lines);
    ASSERT_EQ(lines.size(), 21u);
    for (const auto& line : lines) ASSERT_LE(line.size(), MaxLineLength);
    // Saved and loaded again, as the memo command does.
    for (std::size_t k = 1; k < lines.size(); ++k) lines[k].resize(66, ' ');
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace memo

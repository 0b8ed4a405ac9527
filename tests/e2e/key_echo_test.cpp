// The terminal backend as a person uses it: key-echo in a tmux pane, typed at
// with send-keys, read back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

// These tests run key-echo in a tmux pane and compare what the pane shows with what the program
// should have drawn. The fixture starts a session and waits until the title row is drawn before
// any key is sent. Most key tests then go through expectKeys, which sends input and waits for rows
// 20 and 22 to name it, keeping a running count in step with the program's own. Other tests open a
// second session with its own terminal type, size or environment, where key numbers start again
// from 1.
constexpr const char* Title = " key-echo: type keys; Esc Esc or q quits";
// The diamond is byte 4, which drawPattern puts in column 80, so a match shows that the row was
// drawn to its full width.
constexpr const char* TitleRow =
    " key-echo: type keys; Esc Esc or q quits                                       ♦";

// Both ends are included, as in key-echo's own function of this name. The bytes are converted to
// UTF-8 here because the pane's text is read back in that form.
std::string codes(int from, int to) {
  std::string bytes;
  for (int c = from; c <= to; ++c) bytes += static_cast<char>(c);
  return base::cp437ToUtf8(bytes);
}

// Colours are ANSI numbers, not the PC's: blue is 4 here but 1 in key-echo's attributes.
CellLook colour(int foreground, int background, bool bold = false, bool blink = false) {
  CellLook look;
  look.foreground = foreground;
  look.background = background;
  look.bold = bold;
  look.blink = blink;
  return look;
}

class KeyEcho : public ::testing::Test {
 protected:
  void SetUp() override { startUnder("xterm-256color"); }

  // A skip or a failed ASSERT returns from this function alone. GoogleTest leaves out the test
  // body when that happens in SetUp, but a test that calls this from its body must check for it
  // before using session_.
  void startUnder(const char* term) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    SessionOptions options;
    options.term = term;
    session_ = std::make_unique<TmuxSession>(std::vector<std::string>{KEY_ECHO_PATH}, options);
    ASSERT_TRUE(session_->waitForRow(1, TitleRow)) << session_->screenText();
  }

  // Types one key (by its tmux name, or literally) and checks the keystrokes
  // key-echo received for it, by name and in order.
  enum Sending { Named, Literal, Raw };
  // For F10 as the first key, names is {"<Esc>", "<Enter>"}: count_ becomes 2, and the wait is for
  // "Key 2: <Enter>" on row 20 and a row 22 that ends in " <Esc> <Enter>". Keys sent past this
  // method are not counted, so a later call would wait for the wrong number.
  void expectKeys(const std::string& tmuxKey, const std::vector<std::string>& names,
                  Sending sending = Named) {
    if (sending == Literal) {
      session_->sendText(tmuxKey);
    } else if (sending == Raw) {
      session_->sendBytes(tmuxKey);
    } else {
      session_->sendKeys({tmuxKey});
    }
    count_ += static_cast<int>(names.size());
    std::string last = "Key " + std::to_string(count_) + ": " + (names.empty() ? "" : names.back());
    std::string recent;
    for (const auto& n : names) recent += " " + n;
    // Row 22 is compared by its end because earlier keystrokes stand before the new ones, and
    // key-echo drops the oldest when the line gets too long.
    bool arrived = session_->waitUntil(
        [&] { return session_->row(20) == last && session_->row(22).ends_with(recent); });
    EXPECT_TRUE(arrived) << testing::PrintToString(tmuxKey) << " should give" << recent
                         << session_->screenText();
  }

  std::unique_ptr<TmuxSession> session_;
  // Mirrors the count in key-echo's run(). Both start afresh for each test, since GoogleTest makes
  // a new fixture object and SetUp a new process.
  int count_ = 0;
};

struct KeyCase {
  const char* tmuxKey;
  // One key can arrive as several keystrokes, listed in order.
  std::vector<std::string> names;
};

// Each terminal description names the keys differently; all must decode alike.
class KeyEchoUnderTerm : public KeyEcho, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { startUnder(GetParam()); }
  // The cases share one session, so a case that gave "q", or Esc twice running, would end key-echo
  // before the next.
  void expectAll(const std::vector<KeyCase>& cases) {
    for (const auto& c : cases) expectKeys(c.tmuxKey, c.names);
  }
};

TEST_P(KeyEchoUnderTerm, CursorAndEditingKeys) {
  expectAll({{"Up", {"<Up>"}},
             {"Down", {"<Down>"}},
             {"Left", {"<Left>"}},
             {"Right", {"<Right>"}},
             {"PPage", {"<PgUp>"}},
             {"NPage", {"<PgDn>"}},
             {"Home", {"<Home>"}},
             {"End", {"<End>"}},
             {"IC", {"<Ins>"}},
             {"DC", {"<Del>"}},
             {"Enter", {"<Enter>"}},
             {"Tab", {"<Tab>"}},
             {"BTab", {"<ShiftTab>"}},
             {"BSpace", {"<BS>"}}});
}

TEST_P(KeyEchoUnderTerm, FunctionKeys) {
  for (int n = 1; n <= 9; ++n) {
    std::string key = "F" + std::to_string(n);
    expectKeys(key, {"<" + key + ">"});
  }
  // F10 is kept out of the loop because it arrives as two keystrokes. The Enter also clears
  // key-echo's memory of the Esc, so a following Esc would not quit.
  expectKeys("F10", {"<Esc>", "<Enter>"});
}

// A Ctrl+letter without a name of its own shows as its control code, the capital's code less 64: N
// is 78, giving 14, and Y is 89, giving 25.
TEST_P(KeyEchoUnderTerm, ModifiedKeys) {
  expectAll({{"C-NPage", {"<CtrlPgDn>"}},
             {"C-PPage", {"<CtrlPgUp>"}},
             {"C-Home", {"<CtrlHome>"}},
             {"C-End", {"<CtrlEnd>"}},
             {"C-Left", {"<CtrlLeft>"}},
             {"C-Right", {"<CtrlRight>"}},
             {"M-i", {"<AltI>"}},
             {"M-l", {"<AltL>"}},
             {"M-e", {"<AltE>"}},
             {"C-n", {"<#14>"}},
             {"C-y", {"<#25>"}}});
}

INSTANTIATE_TEST_SUITE_P(Terms, KeyEchoUnderTerm,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest accepts just letters, digits and underscores in parameter
                           // names, so "xterm-256color" becomes "xterm_256color".
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Sequences that other terminals send, typed as raw bytes.
class KeyEchoRaw : public KeyEcho {
 protected:
  // Left empty so that each test picks its terminal type by calling startUnder; session_ is null
  // until then.
  void SetUp() override {}
  void expectRaw(const std::vector<KeyCase>& cases) {
    for (const auto& c : cases) expectKeys(c.tmuxKey, c.names, Raw);
  }
};

TEST_F(KeyEchoRaw, LinuxConsoleKeysThroughTerminfo) {
  startUnder("linux");
  // Without this check a skipped start would go on to use a null session_.
  if (IsSkipped() || HasFatalFailure()) return;
  // The last case, 0x1A, is Ctrl+Z: a terminal in its default mode would suspend the program, but
  // here it must arrive as an ordinary key.
  expectRaw({{"\033[[A", {"<F1>"}},
             {"\033[[E", {"<F5>"}},
             {"\033[17~", {"<F6>"}},
             {"\033[20~", {"<F9>"}},
             {"\033[21~", {"<Esc>", "<Enter>"}},
             {"\033[1~", {"<Home>"}},
             {"\033[4~", {"<End>"}},
             {"\033[2~", {"<Ins>"}},
             {"\033[3~", {"<Del>"}},
             {"\033[5~", {"<PgUp>"}},
             {"\033[6~", {"<PgDn>"}},
             {"\033[A", {"<Up>"}},
             {"\033[D", {"<Left>"}},
             {"\033\t", {"<ShiftTab>"}},
             {"\x7f", {"<BS>"}},
             {"\x1a", {"<#26>"}}});
}

// rxvt's forms are not in the xterm-256color description, so they must be decoded without its
// help. In "6;5~" the 6 is PgDn and the 5 means Ctrl.
TEST_F(KeyEchoRaw, SequencesOfOtherTerminals) {
  startUnder("xterm-256color");
  if (IsSkipped() || HasFatalFailure()) return;
  // rxvt's Ctrl keys and the vt220 and xterm forms of Home, End and F1-F4.
  expectRaw({{"\033[6^", {"<CtrlPgDn>"}},
             {"\033[5^", {"<CtrlPgUp>"}},
             {"\033[7^", {"<CtrlHome>"}},
             {"\033[8^", {"<CtrlEnd>"}},
             {"\033Od", {"<CtrlLeft>"}},
             {"\033Oc", {"<CtrlRight>"}},
             {"\033[1~", {"<Home>"}},
             {"\033[4~", {"<End>"}},
             {"\033OH", {"<Home>"}},
             {"\033[F", {"<End>"}},
             {"\033[11~", {"<F1>"}},
             {"\033OS", {"<F4>"}},
             {"\033[6;5~", {"<CtrlPgDn>"}},
             {"\033I", {"<AltI>"}}});
}

TEST_F(KeyEcho, TypedTextBecomesCodePage437) {
  expectKeys("A", {"A"}, Literal);
  expectKeys("é", {"<#130>"}, Literal);
  expectKeys("ü", {"<#129>"}, Literal);
  expectKeys("Ç", {"<#128>"}, Literal);
  // Codes 169-177 are the function keys' codes, so their characters act as
  // F1-F9, just as they did on the PC.
  expectKeys("½", {"<F3>"}, Literal);
  // Typographic characters arrive in their plain forms.
  expectKeys("–—‘’“”a\u00A0e", {"-", "-", "'", "'", "\"", "\"", "a", " ", "e"}, Literal);
  // The flag must still be clear here, or the check at the end could not tell that the refused
  // character rang the bell.
  EXPECT_EQ(session_->format("#{window_bell_flag}"), "0");
  // Any other character code page 437 lacks is refused with the bell: only the x arrives.
  expectKeys("€x", {"x"}, Literal);
  EXPECT_TRUE(session_->waitUntil([&] { return session_->format("#{window_bell_flag}") == "1"; }));
}

TEST_F(KeyEcho, EscAloneIsOneKeyAndTwoQuit) {
  // Waiting for <Esc> before typing x matters: the two sent together could be read as Alt+X, since
  // Alt+letter is Esc followed by the letter.
  expectKeys("Escape", {"<Esc>"});
  expectKeys("x", {"x"}, Literal);
  // The x in between must cancel the first Esc; otherwise this one would quit.
  expectKeys("Escape", {"<Esc>"});
  // Sent directly, because key-echo clears the screen as it quits and row 20 would no longer name
  // the key.
  session_->sendKeys({"Escape"});
  ASSERT_TRUE(session_->waitForExit()) << session_->screenText();
  EXPECT_EQ(session_->exitStatus(), 0);
}

TEST_F(KeyEcho, StoredBytesShowAsGlyphs) {
  EXPECT_EQ(session_->row(3), "Graphics: " + codes(176, 223));
  // Code 0 shows as a blank, 1-31 and 127 as their pictures; the | marks the end.
  EXPECT_EQ(session_->row(4), "Controls: " + codes(0, 31) + codes(127, 127) + "|");
  EXPECT_EQ(session_->row(7), "Letters: " + codes(128, 175));
  EXPECT_EQ(session_->cells(25, 80, 1), "♦") << "the bottom-right cell is drawn too";
  // The cell's attribute is 0x1E, PC yellow (14) on blue (1), which are 11 and 4 in ANSI numbers.
  EXPECT_EQ(session_->look(25, 80), colour(11, 4)) << "yellow on blue";
  // The stored escape sequence is shown, not obeyed: no red anywhere on the row.
  EXPECT_EQ(session_->row(6), "Stored: ←[31mRED←[0m");
  // The row is read with its attributes as escape sequences, so an obeyed sequence would show up
  // here as a red one.
  EXPECT_EQ(session_->rowWithAttributes(6).find("\x1b[31m"), std::string::npos)
      << testing::PrintToString(session_->rowWithAttributes(6));
}

TEST_F(KeyEcho, GlyphsShowUnderANonUtf8Locale) {
  // Over ssh or in CI the locale is often plain "C"; the glyphs must survive it.
  TmuxSession session({"env", "LANG=C", KEY_ECHO_PATH});
  ASSERT_TRUE(session.waitForRow(1, TitleRow)) << session.screenText();
  EXPECT_EQ(session.row(3), "Graphics: " + codes(176, 223));
  // Input must survive the locale as well: é has to arrive as its code page 437 code, 130.
  session.sendText("é");
  EXPECT_TRUE(session.waitForRow(20, "Key 1: <#130>")) << session.screenText();
}

TEST_F(KeyEcho, CursorFollowsTheScreen) {
  // tmux counts cursor positions from 0, so row 20, column 1 reads as x 0, y 19.
  EXPECT_EQ(session_->format("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 0 19");
  expectKeys("c", {"c"}, Literal);
  // run() shows the key's name before it toggles the cursor, so seeing the "c" does not prove the
  // cursor has changed.
  EXPECT_TRUE(session_->waitUntil([&] { return session_->format("#{cursor_flag}") == "0"; }));
  expectKeys("c", {"c"}, Literal);
  EXPECT_TRUE(session_->waitUntil([&] { return session_->format("#{cursor_flag}") == "1"; }));
}

TEST_F(KeyEcho, BellCharacterBeeps) {
  // The pattern's row 4 already holds byte 7 as a stored character, which must show as a picture
  // without ringing.
  EXPECT_EQ(session_->format("#{window_bell_flag}"), "0") << "no bell before one is rung";
  expectKeys("g", {"g"}, Literal);
  EXPECT_TRUE(session_->waitUntil([&] { return session_->format("#{window_bell_flag}") == "1"; }));
}

TEST_F(KeyEcho, AttributesBecomeColoursAndBlink) {
  // The PC's colour order (blue before red, brown for dark yellow) in ANSI numbers.
  constexpr int Ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // Colour 0 is drawn on light grey, since black on black could not be seen.
  EXPECT_EQ(session_->look(5, 10), colour(0, 7));
  for (int fg = 1; fg < 16; ++fg)
    EXPECT_EQ(session_->look(5, 10 + fg), colour(Ansi[fg], 0)) << "colour " << fg;
  // The text starts with a space in column 28, so column 29 is its first letter; likewise 53 for
  // the blinking text.
  EXPECT_EQ(session_->look(5, 29), colour(15, 4)) << "bright white on blue";
  EXPECT_EQ(session_->look(5, 53), colour(11, 1, false, true)) << "blinking yellow on red";
}

TEST_F(KeyEcho, EightColourTerminalShowsBrightAsBold) {
  SessionOptions options;
  options.term = "screen";
  TmuxSession session({KEY_ECHO_PATH}, options);
  ASSERT_TRUE(session.waitForRow(1, TitleRow)) << session.screenText();
  // With eight colours, bright ones become the base colour plus bold: 15 gives 7, and yellow, 11,
  // gives 3.
  EXPECT_EQ(session.look(5, 29), colour(7, 4, true)) << "bright white on blue";
  EXPECT_EQ(session.look(5, 53), colour(3, 1, true, true)) << "blinking yellow on red";
}

TEST_F(KeyEcho, QuittingRestoresTheTerminalAndLeavesTheLastScreen) {
  EXPECT_EQ(session_->format("#{alternate_on}"), "1");
  session_->sendText("q");
  ASSERT_TRUE(session_->waitForExit()) << session_->screenText();
  EXPECT_EQ(session_->exitStatus(), 0);
  EXPECT_EQ(session_->row(1), "key-echo finished") << session_->screenText();
  // The three flags say that the alternate screen is left, the cursor is visible and the cursor
  // keys are out of application mode.
  EXPECT_EQ(session_->format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
}

class KeyEchoSignal : public KeyEcho, public ::testing::WithParamInterface<int> {};

TEST_P(KeyEchoSignal, EndsCleanlyAndRestoresTheTerminal) {
  int pid = session_->pid();
  // kill() treats 0 and negative numbers as process groups or every reachable process, so a bad
  // pid must stop the test here.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam()), 0);
  ASSERT_TRUE(session_->waitForExit()) << session_->screenText();
  // SIGTERM is 15 and gives 143; SIGHUP is 1 and gives 129.
  EXPECT_EQ(session_->exitStatus(), 128 + GetParam());
  // Only the program's own shutdown path writes this line.
  EXPECT_EQ(session_->row(1), "key-echo ended by signal " + std::to_string(GetParam()))
      << session_->screenText();
  EXPECT_EQ(session_->format("#{alternate_on} #{cursor_flag}"), "0 1");
}

// Names must be unique, and whatever is not SIGTERM is called "Hup", so another signal needs a
// name of its own here.
INSTANTIATE_TEST_SUITE_P(Signals, KeyEchoSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Hup"; });

TEST_F(KeyEcho, SmallTerminalShowsANoticeUntilEnlarged) {
  SessionOptions options;
  options.width = 60;
  options.height = 20;
  TmuxSession small({KEY_ECHO_PATH}, options);
  ASSERT_TRUE(small.waitFor("Please enlarge the terminal to at least 80 x 25"))
      << small.screenText();
  // rows() counts from 0, unlike row(), so this is the top row: no part of the pattern may show
  // beside the notice.
  EXPECT_EQ(small.rows().at(0).find("key-echo"), std::string::npos);
  small.resize(80, 25);
  ASSERT_TRUE(small.waitForRow(1, TitleRow)) << small.screenText();
  small.sendKeys({"Up"});
  EXPECT_TRUE(small.waitForRow(20, "Key 1: <Up>")) << small.screenText();
}

TEST_F(KeyEcho, LargerTerminalShowsTheScreenAtTheTopLeft) {
  SessionOptions options;
  options.width = 100;
  options.height = 30;
  TmuxSession large({KEY_ECHO_PATH}, options);
  ASSERT_TRUE(large.waitForRow(1, TitleRow)) << large.screenText();
  // 25 characters of text and 54 spaces put the diamond in column 80, not at the right edge of the
  // wider terminal.
  EXPECT_EQ(large.row(25), " keys are named on row 20" + std::string(54, ' ') + "♦");
  EXPECT_EQ(large.row(26), "");
}

TEST_F(KeyEcho, WaitingForAKeyUsesNoCpu) {
  long ticks = session_->cpuTicksWhileWatched(250ms);
  // A negative result would also pass the upper limit below, so it is ruled out first.
  EXPECT_GE(ticks, 0) << "the program is not running";
  // At the usual 100 ticks a second, a program spinning for the whole 250 ms would use about 25.
  EXPECT_LE(ticks, 2);
}

TEST_F(KeyEcho, BusyWorkShowsProgressAndSeesATypedKey) {
  session_->sendText("b");
  ASSERT_TRUE(session_->waitFor("Working ")) << session_->screenText();
  std::string first = session_->row(21);
  // Polling renders too, so the count moves on screen while the work runs.
  EXPECT_TRUE(session_->waitUntil([&] { return session_->row(21) != first; }))
      << session_->screenText();
  // busyWork takes this Esc through poll(), so run() neither counts it nor treats it as the first
  // of two.
  session_->sendKeys({"Escape"});
  EXPECT_TRUE(session_->waitForRow(21, "Stopped by <Esc>")) << session_->screenText();
}

}  // namespace
}  // namespace e2e

// Terminal: the real terminal, and the one place that speaks ncurses.
//
// It shows the visible page of a Screen (every code-page-437 code as its
// Unicode glyph, so no stored byte reaches the terminal raw; the attribute
// byte as colours and blink; the cursor's place, visibility and shape), reads
// what is typed, and turns SIGTERM, SIGHUP and SIGINT into a flag that the key
// source raises as TerminalHangup. close() gives the terminal back and leaves
// the page's text on it, so the program's last lines stay visible after it
// ends, as they did on the console.
#pragma once

#include <signal.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/key_decoder.h"
#include "console/screen.h"
#include "console/terminal_style.h"

struct screen;  // ncurses' SCREEN

namespace console {

// Raised by the terminal's key source when a signal asked the program to end
// or the terminal went away. Not a DosError: it unwinds to main, which closes
// its files, closes the terminal and exits.
struct TerminalHangup : std::runtime_error {
  explicit TerminalHangup(int signalNumber);
  int signalNumber;  // SIGTERM, SIGHUP or SIGINT; SIGHUP when the terminal went away
};

// Whether standard input is a terminal; main refuses to start when it is not.
bool standardInputIsTerminal();

// What close() leaves on the terminal: the visible page's rows from row 1 to
// the last row that is not blank, as UTF-8 lines without trailing blanks,
// each ended by a line feed. Empty for a blank page.
std::string closingText(const Screen& screen);

class Terminal {
 public:
  // Takes over the terminal on standard input and output: a UTF-8 locale
  // (C.UTF-8 when the user's is not UTF-8), raw keys without echo, colours
  // (none when the environment variable NO_COLOR is set and not empty), the
  // key bindings, and the signal handlers. Throws std::runtime_error when
  // ncurses cannot start (no terminal, unknown TERM).
  Terminal();
  // Closes the terminal if close() was not called, leaving the page last rendered.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the visible page of `screen`, sending only the cells that changed
  // since the last call, and beeps if the bell sounded since then. A terminal
  // smaller than 80 x 25 shows a request to enlarge it instead, until it is
  // resized; then the page comes back whole. Does nothing after close().
  void render(const Screen& screen);
  // Whether the last render showed the request to enlarge the terminal.
  bool sizeNoticeShown() const { return noticeShown_; }

  // Gives the terminal back (cursor shape, keypad, screen) and writes
  // closingText(screen) to standard output. Only the first call does
  // anything, and it never throws, so any shutdown path may call it. Without
  // a screen it leaves the page last rendered.
  void close(const Screen& screen);
  void close();
  bool closed() const { return closed_; }

  // The next input already typed, or nothing; never blocks (an Esc alone
  // takes the short escape delay to tell it from a key sequence). A resize
  // is dealt with here and never returned.
  std::optional<TerminalInput> readInput();
  // Blocks, without using the CPU, until input may be waiting, the terminal
  // was resized or a signal arrived. Returns at once after close() or hang-up.
  void waitForInput();
  // The signal that asked the program to end, SIGHUP when the terminal went
  // away or was closed (nobody could type a key any more), 0 otherwise.
  int hangupSignal() const;

  const KeyDecoder& decoder() const { return decoder_; }
  // Whether the terminal shows colours (a monochrome display when not).
  bool hasColors() const { return colors_ > 0; }

 private:
  using Cells = std::array<Cell, Rows * Columns>;

  void bindKeys();
  void handleResize();
  bool showSizeNotice();
  void drawCells(const Screen& screen);
  void drawCell(int row, int column, Cell cell);
  short pairFor(const CellStyle& style);
  void ringBells(const Screen& screen);
  void placeCursor(const Screen& screen);
  void sendCursorShape(const Screen& screen);
  void closeWith(const std::string& text);

  struct screen* session_ = nullptr;
  bool closed_ = false;
  KeyDecoder decoder_;
  int colors_ = 0;
  std::array<short, 16 * 8> pairs_{};  // colour pair of each foreground/background, 0: none yet
  short nextPair_ = 1;
  std::string shapeCapability_;  // the terminal's set-cursor-style string, if it has one

  Cells shown_{};  // what the terminal shows, valid when shownValid_
  bool shownValid_ = false;
  std::uint64_t shownVersion_ = 0;
  int shownBells_ = 0;
  bool redrawAll_ = true;
  bool noticeShown_ = false;
  int cursorMode_ = -1;  // the last curs_set value
  std::optional<CursorShape> shape_;

  int wakeRead_ = -1;  // the self-pipe that signal handlers write to
  int wakeWrite_ = -1;
  std::array<struct sigaction, 4> savedActions_{};
  int readableWakeups_ = 0;  // wake-ups for input that then read nothing
  bool terminalGone_ = false;
};

}  // namespace console

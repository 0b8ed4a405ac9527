// Start-up, input, signals and close of the terminal; drawing is in
// terminal_render.cpp.
#include "console/terminal.h"

#define NCURSES_NOMACROS  // keep curses from defining border(), clear(), ...
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/cp437.h"

namespace console {
namespace {

// A signal handler can reach only process-wide state; this is all of it.
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resizePending = 0;
volatile std::sig_atomic_t wakeFd = -1;

constexpr std::array<int, 4> HandledSignals = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};

// Key codes of our own define_key bindings, far above those ncurses assigns.
constexpr int FirstOwnKeyCode = 0x1000;
constexpr int EscapeDelayMs = 25;
// A read that finds nothing after poll() said "readable" this many times in a
// row means end of file: the terminal is gone.
constexpr int EmptyWakeupsForHangup = 3;

void wake() {
  int saved = errno;
  if (wakeFd >= 0) {
    char byte = 0;
    if (write(wakeFd, &byte, 1) < 0) {
      // A full pipe already holds a wake-up.
    }
  }
  errno = saved;
}

void onEndSignal(int signalNumber) {
  if (pendingSignal == 0) pendingSignal = signalNumber;
  wake();
}

void onResize(int) {
  resizePending = 1;
  wake();
}

void useUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::string_view(codeset) != "UTF-8") {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
      if (std::setlocale(LC_ALL, name) != nullptr) break;
  }
  // Numbers are formatted the program's own way, never with a decimal comma.
  std::setlocale(LC_NUMERIC, "C");
}

bool isString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

std::string closingTextOfRows(const std::array<std::string, Rows>& rows) {
  int last = 0;
  for (int r = 0; r < Rows; ++r)
    if (!rows[r].empty()) last = r + 1;
  std::string out;
  for (int r = 0; r < last; ++r) out += rows[r] + '\n';
  return out;
}

std::string trimmedRow(std::string bytes) {
  // Code 0 shows as a blank, so it is trimmed like one.
  for (char& c : bytes)
    if (c == '\0') c = ' ';
  auto end = bytes.find_last_not_of(' ');
  bytes.erase(end == std::string::npos ? 0 : end + 1);
  return base::cp437ToUtf8(bytes);
}

}  // namespace

TerminalHangup::TerminalHangup(int signalNumber)
    : std::runtime_error("terminal hang-up (signal " + std::to_string(signalNumber) + ")"),
      signalNumber(signalNumber) {}

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::string closingText(const Screen& screen) {
  std::array<std::string, Rows> rows;
  for (int r = 1; r <= Rows; ++r) {
    std::string bytes;
    for (int c = 1; c <= Columns; ++c) bytes += static_cast<char>(screen.visibleCell(r, c).ch);
    rows[r - 1] = trimmedRow(std::move(bytes));
  }
  return closingTextOfRows(rows);
}

Terminal::Terminal() {
  useUtf8Locale();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  wakeFd = wakeWrite_;
  pendingSignal = 0;
  resizePending = 0;
  // Installed before ncurses starts, so that it keeps its own handlers off
  // these signals; without SA_RESTART, so that a blocked read returns.
  for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = HandledSignals[i] == SIGWINCH ? onResize : onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(HandledSignals[i], &action, &savedActions_[i]);
  }
  session_ = newterm(nullptr, stdout, stdin);
  if (session_ == nullptr) {
    const char* term = std::getenv("TERM");
    closeWith({});
    throw std::runtime_error(std::string("cannot use the terminal \"") + (term ? term : "") + "\"");
  }
  set_term(session_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  set_escdelay(EscapeDelayMs);
  // NO_COLOR (set and not empty) asks terminal programs to draw without
  // colour: the cells are then shown as on a terminal that has none.
  const char* noColour = std::getenv("NO_COLOR");
  const bool coloursRefused = noColour != nullptr && *noColour != '\0';
  if (!coloursRefused && has_colors() && start_color() == OK) colors_ = COLORS;
  char* shape = tigetstr(const_cast<char*>("Ss"));
  if (isString(shape)) shapeCapability_ = shape;
  bindKeys();
  // Until its screen has been left and resumed once, ncurses writes its
  // output out at every cursor move, a system call for each stretch of a
  // row; left and resumed now, before anything is shown, every refresh
  // goes out in one write.
  endwin();
  refresh();
}

Terminal::~Terminal() { close(); }

void Terminal::bindKeys() {
  int nextCode = FirstOwnKeyCode;
  for (const KeySequence& entry : startupKeySequences()) {
    if (entry.capability != nullptr) {
      const char* sequence = tigetstr(const_cast<char*>(entry.capability));
      if (isString(sequence)) {
        int code = key_defined(sequence);
        if (code > 0) decoder_.bind(code, entry.key);
      }
    }
    if (entry.sequence != nullptr) {
      int code = key_defined(entry.sequence);
      if (code == 0 && define_key(entry.sequence, nextCode) == OK) code = nextCode++;
      if (code > 0) decoder_.bind(code, entry.key);
    }
  }
}

void Terminal::handleResize() {
  if (resizePending == 0) return;
  resizePending = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  redrawAll_ = true;
}

std::optional<TerminalInput> Terminal::readInput() {
  if (closed_) return std::nullopt;
  while (true) {
    handleResize();
    wint_t value = 0;
    int result = wget_wch(stdscr, &value);
    if (result == ERR) return std::nullopt;
    readableWakeups_ = 0;
    if (result != KEY_CODE_YES) return TerminalInput::character(static_cast<int>(value));
    if (static_cast<int>(value) == KEY_RESIZE) {
      redrawAll_ = true;
      continue;
    }
    return TerminalInput::keyCode(static_cast<int>(value));
  }
}

void Terminal::waitForInput() {
  if (closed_ || hangupSignal() != 0) return;
  if (readableWakeups_ >= EmptyWakeupsForHangup) {
    terminalGone_ = true;
    return;
  }
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  if (poll(fds, 2, -1) < 0) return;  // interrupted by a signal: the caller looks at the flags
  if (fds[1].revents & POLLIN) {
    char bytes[64];
    while (read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
  }
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    terminalGone_ = true;
  } else if (fds[0].revents & POLLIN) {
    ++readableWakeups_;
  }
}

int Terminal::hangupSignal() const {
  if (pendingSignal != 0) return pendingSignal;
  return terminalGone_ || closed_ ? SIGHUP : 0;
}

void Terminal::close(const Screen& screen) {
  if (!closed_) closeWith(closingText(screen));
}

void Terminal::close() {
  if (closed_) return;
  std::array<std::string, Rows> rows;
  if (shownValid_) {
    for (int r = 0; r < Rows; ++r) {
      std::string bytes;
      for (int c = 0; c < Columns; ++c) bytes += static_cast<char>(shown_[r * Columns + c].ch);
      rows[r] = trimmedRow(std::move(bytes));
    }
  }
  closeWith(closingTextOfRows(rows));
}

void Terminal::closeWith(const std::string& text) {
  closed_ = true;
  if (session_ != nullptr) {
    if (shape_ && !shapeCapability_.empty()) {
      // Back to the cursor the user had configured.
      static constexpr std::string_view DefaultCursor = "\033[0 q";
      if (write(STDOUT_FILENO, DefaultCursor.data(), DefaultCursor.size()) < 0) {
        // Nothing to be done about a terminal that is gone.
      }
    }
    endwin();
    delscreen(session_);
    session_ = nullptr;
  }
  for (std::size_t i = 0; i < HandledSignals.size(); ++i)
    sigaction(HandledSignals[i], &savedActions_[i], nullptr);
  wakeFd = -1;
  for (int* fd : {&wakeRead_, &wakeWrite_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (!text.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace console

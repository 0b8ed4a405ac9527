// TmuxSession: a program running in a detached tmux pane, for end-to-end tests.
//
// Each session has its own tmux server (its own socket), a clean environment
// (LANG=C.UTF-8 and the chosen TERM), a pane of the chosen size with no
// status line, and a temporary folder, removed with it, that holds the
// socket and the working directory. Tests type with send-keys and read the
// pane with capture-pane; waits poll the pane every few milliseconds up to a
// timeout, never sleep a fixed time. A shell runs the program and stays after
// it, as it would for a person, so a test can look at what the program left
// on the terminal and read the status the shell reports on the row after it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

using namespace std::chrono_literals;

struct SessionOptions {
  int width = 80;
  int height = 25;
  std::string term = "xterm-256color";
  std::string directory;  // working directory; a fresh temporary one when empty
};

// How tmux shows one cell: colours as SGR colour numbers (0-7, 8-15 for the
// bright forms, -1 for the terminal's default) and the attributes.
struct CellLook {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The looks of the cells of one row captured with capture-pane -e.
std::vector<CellLook> parseLooks(const std::string& escapedRow);

// A tmux command's result.
struct CommandResult {
  int status = -1;  // exit status, -1 when it could not run
  std::string output;
};

// The CPU time process `pid` used so far, in clock ticks.
long cpuTicks(int pid);

// Whether tmux can be run at all; tests skip themselves without it.
bool tmuxAvailable();

class TmuxSession {
 public:
  // Starts `command` (program and arguments) in a new detached session.
  // Throws std::runtime_error when tmux cannot start it.
  explicit TmuxSession(const std::vector<std::string>& command, SessionOptions options = {});
  // Kills the session's server and removes the temporary directory it made.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types keys given by their tmux names ("Enter", "F1", "C-NPage", "M-i", "a").
  void sendKeys(const std::vector<std::string>& keys);
  // Types `text` literally (UTF-8).
  void sendText(const std::string& text);
  // Sends raw bytes, such as the escape sequence of a key of another terminal.
  void sendBytes(const std::string& bytes);
  // Resizes the pane.
  void resize(int width, int height);

  // The pane's rows as UTF-8, trailing blanks removed; rows are 1-based.
  std::vector<std::string> rows();
  std::string row(int row);
  // `count` cells of a row from `column` (1-based), each one character wide.
  std::string cells(int row, int column, int count);
  // A row with the escape sequences of its colours and attributes.
  std::string rowWithAttributes(int row);
  // How the cell at `row`, `column` (1-based) looks.
  CellLook look(int row, int column);
  // The whole pane as text, for failure messages.
  std::string screenText();
  // The value of a tmux format for the pane, such as "#{pane_pid}".
  std::string format(const std::string& text);
  // How many bytes typed into the pane the program has not read yet, -1 when
  // the pane's terminal cannot be looked at.
  int unreadInput();

  // Polls until `condition` holds; false when `timeout` passed first.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  // Waits until some row contains `text`.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 5s);
  // Waits until row `row` is exactly `text` (trailing blanks aside).
  bool waitForRow(int row, const std::string& text, std::chrono::milliseconds timeout = 5s);
  // Waits until the program has ended.
  bool waitForExit(std::chrono::milliseconds timeout = 5s);

  bool exited();
  int exitStatus();  // the ended program's exit status as the shell reports it, -1 while it runs
  int pid();         // the program's process id, -1 once it ended
  // Clock ticks of CPU the program used while it was watched for `period`
  // (a program that waits for a key uses next to none; a busy loop all of it).
  long cpuTicksWhileWatched(std::chrono::milliseconds period);
  const std::string& directory() const { return directory_; }

 private:
  CommandResult tmux(std::vector<std::string> arguments);

  std::string socket_;
  // The temporary folder of this session: configuration, socket, work folder.
  testing_support::TempDir rootDir_;
  std::string root_;
  std::string directory_;
  std::string configFile_;
};

}  // namespace e2e

/*
 * Runs a program in a detached tmux pane, types into it and reads back what a person would see.
 * Each session has a private server behind a socket in its own temporary folder; tmux() adds that
 * socket to a command and run() starts the client and collects its output. Captured rows are UTF-8
 * text, which cells() cuts by character and parseLooks() turns into colours and attributes.
 * Nothing tells when the program has finished drawing, so the wait methods poll until a condition
 * holds or time runs out. Rows and columns count from 1 here, while tmux counts from 0.
 */
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/cp437.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto PollInterval = 10ms;
// The shell in the pane prints this text and exitStatus() searches for it, so both must go on
// using the same constant.
constexpr const char* ExitMark = "[program exited with status ";

// The server and the pane inherit this environment from the client that starts them, so the tests
// do not depend on the caller's locale or terminal type, nor on being run inside another tmux.
std::vector<std::string> cleanEnvironment() {
  const char* path = std::getenv("PATH");
  return {std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"), "LANG=C.UTF-8",
          "TERM=xterm-256color", "HOME=" + fs::temp_directory_path().string()};
}

// Runs a program without a shell and collects what it writes. The output
// goes to an anonymous file rather than a pipe: a tmux server started by the
// command keeps the descriptor open, so a pipe would never reach its end.
CommandResult run(const std::vector<std::string>& argv) {
  int out = memfd_create("tmux-output", MFD_CLOEXEC);
  if (out < 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies on descriptors 1 and 2 stay open in the child although the original closes at exec.
  // They share one file position, so output and errors follow each other instead of overwriting.
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment = cleanEnvironment();
  // These lists only borrow pointers: the strings in argv and environment must stay alive and
  // unchanged until the spawn returns. A null pointer ends each list.
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  CommandResult result;
  if (spawned == 0) {
    int status = 0;
    // Waiting before reading cannot block the child, because a file, unlike a pipe, does not fill
    // up and hold its writer. Only the client is waited for; a server it started lives on.
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[4096];
    ssize_t n = 0;
    // The child's writes moved the shared file position to the end, so a plain read would find
    // nothing; pread brings its own offset.
    for (off_t at = 0; (n = pread(out, buffer, sizeof buffer, at)) > 0; at += n)
      result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out);
  return result;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Expects valid UTF-8. The lead byte gives the number of bytes that follow and the mask for its
// own bits: for E2 94 80, extra is 2, the mask 0x0F leaves 2, and two shifts by six bits give
// 0x2500.
std::u32string codePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += 1 + extra;
  }
  return out;
}

// Changes the look in the order of the codes, so a later one wins. All colour forms end in one
// numbering: 37 gives 7, 97 gives 15 and 38;5;15 also gives 15, with -1 for the terminal's
// default.
void applySgr(const std::vector<int>& codes, CellLook& look) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    if (c == 0)
      look = CellLook{};
    else if (c == 1)
      look.bold = true;
    else if (c == 5)
      look.blink = true;
    else if (c == 7)
      look.reverse = true;
    else if (c == 22)
      look.bold = false;
    else if (c == 25)
      look.blink = false;
    else if (c == 27)
      look.reverse = false;
    else if (c >= 30 && c <= 37)
      look.foreground = c - 30;
    else if (c == 39)
      look.foreground = -1;
    else if (c >= 40 && c <= 47)
      look.background = c - 40;
    else if (c == 49)
      look.background = -1;
    else if (c >= 90 && c <= 97)
      look.foreground = c - 90 + 8;
    else if (c >= 100 && c <= 107)
      look.background = c - 100 + 8;
    else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (c == 38 ? look.foreground : look.background) = codes[i + 2];
      // Steps over the two parameters just used; otherwise the 5 in 38;5;4 would be taken for
      // blink.
      i += 2;
    }
  }
}

}  // namespace

// The look carries over from one character to the next until a sequence changes it, so each cell
// gets a copy of the current one.
std::vector<CellLook> parseLooks(const std::string& escapedRow) {
  std::vector<CellLook> cells;
  CellLook current;
  for (std::size_t i = 0; i < escapedRow.size();) {
    if (escapedRow[i] == '\x1b' && i + 1 < escapedRow.size() && escapedRow[i + 1] == '[') {
      // Finds the letter that ends the sequence. Only "m" changes the look; sequences with another
      // ending are passed over without adding a cell.
      std::size_t end = escapedRow.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
      if (end == std::string::npos) break;
      if (escapedRow[end] == 'm') {
        std::vector<int> codes;
        std::istringstream params(escapedRow.substr(i + 2, end - i - 2));
        for (std::string p; std::getline(params, p, ';');)
          codes.push_back(p.empty() ? 0 : std::stoi(p));
        // An escape sequence without parameters means the same as code 0, a full reset.
        if (codes.empty()) codes.push_back(0);
        applySgr(codes, current);
      }
      i = end + 1;
      continue;
    }
    auto b = static_cast<unsigned char>(escapedRow[i]);
    if (b == '\n') break;
    if ((b & 0xC0) != 0x80) cells.push_back(current);  // one cell per character, not per byte
    ++i;
  }
  return cells;
}

// Counts in the kernel's clock ticks, not milliseconds. A process that is gone reads as 0, so a
// difference taken across its end can be negative.
long cpuTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // After "pid (name) ": state is field 3, user and system time fields 14 and 15.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // The text starts at field 3, so the counter is the field's own number and the sum takes 14 and
  // 15 alone.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stol(field);
  return ticks;
}

bool tmuxAvailable() { return run({"tmux", "-V"}).status == 0; }

long TmuxSession::cpuTicksWhileWatched(std::chrono::milliseconds period) {
  int id = pid();
  if (id <= 0) return -1;
  long before = cpuTicks(id);
  auto until = std::chrono::steady_clock::now() + period;
  // The condition looks only at the clock, so nothing is sent to the program while it is measured.
  // The default timeout of waitUntil applies too and would cut a longer period short.
  waitUntil([&] { return std::chrono::steady_clock::now() > until; });
  return cpuTicks(id) - before;
}

TmuxSession::TmuxSession(const std::vector<std::string>& command, SessionOptions options) {
  root_ = rootDir_.path().string();
  // The server's socket lives in the session's folder, so it goes with it.
  socket_ = root_ + "/tmux.sock";
  // A folder named by the caller lies outside the session's own, so its files outlast the session
  // and a second one can go on with them.
  directory_ = options.directory;
  if (directory_.empty()) {
    directory_ = root_ + "/work";
    fs::create_directory(directory_);
  }
  configFile_ = root_ + "/tmux.conf";
  // Naming a configuration file keeps the user's own out. Without the status line the pane has the
  // full height, so 25 rows asked for are 25 rows for the program.
  std::ofstream(configFile_) << "set -g default-terminal \"" << options.term << "\"\n"
                             << "set -g status off\n";
  std::vector<std::string> arguments = {"-f",          configFile_,
                                        "new-session", "-d",
                                        "-s",          "e2e",
                                        "-x",          std::to_string(options.width),
                                        "-y",          std::to_string(options.height),
                                        "-c",          directory_};
  // A shell stays in the pane after the program, as it would for a person,
  // and reports how the program ended.
  arguments.insert(
      arguments.end(),
      {"sh", "-c", std::string("\"$@\"; echo \"") + ExitMark + "$?]\"; exec sleep 86400", "sh"});
  // The last "sh" above becomes $0, so the command's words start at $1 and "$@" passes them on
  // unchanged, blanks included. The sleep afterwards keeps the pane open for its last screen to be
  // read.
  arguments.insert(arguments.end(), command.begin(), command.end());
  CommandResult started = tmux(arguments);
  // Success here means only that the session exists; a command that cannot be started shows up
  // later, through exitStatus().
  if (started.status != 0) {
    throw std::runtime_error("tmux new-session failed: " + started.output);
  }
}

// The destructor's body runs before the members are destroyed, so the server is stopped while its
// folder still exists.
TmuxSession::~TmuxSession() { tmux({"kill-server"}); }

CommandResult TmuxSession::tmux(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  return run(arguments);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "e2e"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

// With -l the text is typed letter by letter: "Enter" is five characters here but one key in
// sendKeys().
void TmuxSession::sendText(const std::string& text) {
  tmux({"send-keys", "-t", "e2e", "-l", text});
}

void TmuxSession::sendBytes(const std::string& bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", "e2e", "-H"};
  char hex[3];
  // The unsigned type matters: a negative char would be widened, and 0x82 would print as ffffff82,
  // cut to "ff" by the buffer.
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    arguments.push_back(hex);
  }
  tmux(arguments);
}

void TmuxSession::resize(int width, int height) {
  tmux({"resize-window", "-t", "e2e", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::vector<std::string> TmuxSession::rows() {
  std::istringstream lines(tmux({"capture-pane", "-p", "-t", "e2e"}).output);
  std::vector<std::string> out;
  // Blank rows stay in as empty strings, so element i is always screen row i + 1.
  for (std::string line; std::getline(lines, line);) out.push_back(trimmed(line));
  return out;
}

std::string TmuxSession::row(int row) {
  auto all = rows();
  return row >= 1 && row <= static_cast<int>(all.size()) ? all[row - 1] : std::string();
}

std::string TmuxSession::cells(int row, int column, int count) {
  std::u32string text = codePoints(this->row(row));
  // Puts back the blanks that rows() trimmed: for a row "abc", column 3 and count 4, the text
  // grows to 6 and the result is "c" and three blanks. The column must be at least 1.
  text.resize(std::max<std::size_t>(text.size(), column - 1 + count), U' ');
  std::string out;
  for (char32_t cp : text.substr(column - 1, count)) base::appendUtf8(out, cp);
  return out;
}

std::string TmuxSession::rowWithAttributes(int row) {
  // The top visible line is 0 for capture-pane, and the same number as start and end limits the
  // capture to one row.
  std::string r = std::to_string(row - 1);
  return tmux({"capture-pane", "-p", "-e", "-t", "e2e", "-S", r, "-E", r}).output;
}

CellLook TmuxSession::look(int row, int column) {
  auto cells = parseLooks(rowWithAttributes(row));
  return column >= 1 && column <= static_cast<int>(cells.size()) ? cells[column - 1] : CellLook{};
}

// Takes a new capture, so in a failure message it may show a later screen than the one the check
// saw.
std::string TmuxSession::screenText() {
  std::string out = "\n";
  int number = 1;
  for (const auto& line : rows()) out += std::to_string(number++) + "|" + line + "\n";
  return out;
}

std::string TmuxSession::format(const std::string& text) {
  return trimmed(tmux({"display-message", "-p", "-t", "e2e", text}).output);
}

int TmuxSession::unreadInput() {
  // Opened only to look: no read, and never as a controlling terminal.
  int fd = open(format("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int pending = -1;
  // A failure must not look like an empty queue: a caller waiting for 0 goes on waiting at -1.
  if (ioctl(fd, FIONREAD, &pending) != 0) pending = -1;
  close(fd);
  return pending;
}

bool TmuxSession::waitUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    // A slow condition is not interrupted and can overrun the limit.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
}

// The text must lie within one row, and blanks at its end match only if something follows them
// there, as rows are trimmed.
bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        for (const auto& line : rows())
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

bool TmuxSession::waitForRow(int row, const std::string& text, std::chrono::milliseconds timeout) {
  // Compares the whole row, unlike waitFor(); blanks at the start count, those at the end do not.
  return waitUntil([&] { return this->row(row) == trimmed(text); }, timeout);
}

bool TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
  return waitUntil([&] { return exited(); }, timeout);
}

bool TmuxSession::exited() { return exitStatus() >= 0; }

int TmuxSession::exitStatus() {
  for (const auto& line : rows()) {
    auto at = line.find(ExitMark);
    // atoi stops at the closing bracket, so "0]" gives 0. Until the mark is on the screen the
    // result is -1, which exited() reads as still running.
    if (at != std::string::npos) return std::atoi(line.c_str() + at + std::strlen(ExitMark));
  }
  return -1;
}

int TmuxSession::pid() {
  // The pane runs the shell; the program is its child.
  std::string shell = format("#{pane_pid}");
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state, parent;
    rest >> state >> parent;
    // A zombie has already ended and does not count. After the program's end the shell turns into
    // sleep, which has no child, so the search comes to -1.
    if (parent == shell && state != "Z") return std::stoi(entry.path().filename().string());
  }
  return -1;
}

}  // namespace e2e

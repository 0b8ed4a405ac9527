/*
 * Sends report lines to a spooler process through a pipe, or to a named file or device. The first
 * printLine() of a job opens the destination and sets fd_, the charset and, for a spooler, its
 * process id; later lines reuse them until endJob() or a failed write clears the job. A fault
 * always ends as a thrown DosError, except in endJob(), which the destructor also calls.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "base/dos_error.h"
#include "platform/handover.h"

extern char** environ;

namespace platform {

namespace {

[[noreturn]] void deviceFault() { throw base::DosError(base::err::DeviceFault); }

// Blocks SIGPIPE while it lives, so that a spooler that quit gives EPIPE
// instead of killing the program; a SIGPIPE raised meanwhile is taken away
// before the old mask comes back.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    // Looked up before blocking: a SIGPIPE already pending belongs to someone else and must
    // survive the destructor.
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeBlocked() {
    if (!wasPending_) {
      const timespec now{0, 0};
      // The zero timeout makes this a poll that ends once nothing is pending. It must come before
      // the old mask is restored, or the signal would be delivered at that moment.
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool wasPending_ = false;
};

// Writes all of `data`; false when the destination refused some of it.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the data, so the loop goes on with the rest; a result of 0
    // counts as refusal, as retrying could loop forever.
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Printer::Printer(EnvLookup env) : env_(std::move(env)) {}

Printer::~Printer() { endJob(); }

void Printer::printLine(std::string_view text) {
  ++lines_;
  // Runs before the destination is opened or written, so an injected fault leaves an open job as
  // it was.
  if (hook_) {
    if (const int number = hook_(lines_); number != 0) throw base::DosError(number);
  }
  if (fd_ < 0) openDestination();
  std::string line;
  appendInCharset(line, text, charset_);
  line += "\r\n";
  bool written;
  {
    SigpipeBlocked blocked;
    written = writeAll(fd_, line);
  }
  if (!written) {
    // Clears the job before the throw, so that the next line opens the destination anew.
    endJob();
    deviceFault();
  }
}

void Printer::endJob() noexcept {
  // Closing comes before waiting: the spooler sees the end of its input only when the pipe's write
  // end is closed, and waiting first would hang.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (spooler_ > 0) {
    while (::waitpid(spooler_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  spooler_ = -1;
}

void Printer::openDestination() {
  const auto destination = env_ ? env_("STAMPS_PRINTER") : std::nullopt;
  if (!destination) {
    charset_ = TextCharset::Utf8;
    return startSpooler();
  }
  charset_ = charsetNamed(env_, "STAMPS_PRINTER_CHARSET");
  // O_NOCTTY keeps a terminal named as printer from becoming the program's controlling terminal.
  fd_ = ::open(destination->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) deviceFault();
}

void Printer::startSpooler() {
  const auto lp = findOnPath("lp", env_);
  if (!lp) deviceFault();
  int pipeFds[2];
  // Close-on-exec keeps the write end out of the spooler, which would otherwise hold its own input
  // open and never reach the end. The copy made on its standard input stays open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) deviceFault();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // File actions run in the order added, so standard error copies the output already sent to
  // /dev/null.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The spooler starts with default signals and nothing blocked, whatever the
  // program has set up for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string path = lp->string();
  char name[] = "lp";
  char silent[] = "-s";  // no "request id" message
  char* argv[] = {name, silent, nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipeFds[0]);
  // posix_spawn returns its error number directly. On failure both pipe ends are closed here,
  // since the members do not hold them yet.
  if (rc != 0) {
    ::close(pipeFds[1]);
    deviceFault();
  }
  // Set only once the spooler runs; from here endJob() closes the pipe and collects the process.
  fd_ = pipeFds[1];
  spooler_ = pid;
}

}  // namespace platform

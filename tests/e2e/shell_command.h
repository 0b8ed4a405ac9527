// Running a shell command from a test and keeping what it wrote, standard
// output and standard error apart, with its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/read_all.h"
#include "support/temp_dir.h"

namespace e2e {

struct ShellResult {
  int status = -1;  // the exit status; -1 when the command did not exit by itself
  std::string out, err;
};

// Runs `command` with sh, standard input from /dev/null.
inline ShellResult runShell(const std::string& command) {
  testing_support::TempDir scratch;
  const std::string err = (scratch / "err").string();
  ShellResult r;
  FILE* pipe = popen(("(" + command + ") </dev/null 2>'" + err + "'").c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = testing_support::readFile(err);
  return r;
}

// `text` quoted for sh.
inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace e2e

/*
 * Finds a companion program and replaces the running process with it. The path from
 * selfExecutable() can be given to findCompanion(), which tries that directory before falling back
 * to PATH, and the result is what execProgram() expects.
 */
#include "platform/handover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool isExecutableFile(const fs::path& path) {
  // stat follows links, so a link to a program counts. The regular-file test is needed because
  // directories usually have execute permission too.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<fs::path> findOnPath(std::string_view name, const EnvLookup& env) {
  const auto path = env ? env("PATH") : std::nullopt;
  if (!path || name.empty()) return std::nullopt;
  std::string_view rest = *path;
  while (true) {
    const auto colon = rest.find(':');
    // "/a::/b" yields "/a", "." and "/b". Without a colon, substr takes all that is left, and the
    // loop ends after that last entry.
    const std::string_view dir = rest.substr(0, colon);
    const fs::path candidate = (dir.empty() ? fs::path(".") : fs::path(dir)) / name;
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

std::optional<fs::path> findCompanion(std::string_view name, const fs::path& selfExecutable,
                                      const EnvLookup& env) {
  if (!selfExecutable.empty()) {
    const fs::path beside = selfExecutable.parent_path() / name;
    if (isExecutableFile(beside)) return beside;
  }
  return findOnPath(name, env);
}

fs::path selfExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

int execProgram(const fs::path& program) {
  const std::string path = program.string();
  std::string name = program.filename().string();
  // execv needs writable strings and a closing null pointer, so the name is held in a local string
  // that lives until the call.
  char* argv[] = {name.data(), nullptr};
  ::execv(path.c_str(), argv);
  return errno;
}

}  // namespace platform

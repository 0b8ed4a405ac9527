/*
 * Turns DOS file names into host paths and counts file operations for an installable fault hook.
 * resolve() splits off the drive letter, picks that drive's directory, looks there for an entry
 * matching in any case and otherwise builds a capitalised path; it creates nothing on disk.
 * checkDosName() runs only the splitting step, so both refuse the same names. setFaultHook() and
 * check() share one operation counter, which starts afresh with each installed hook.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "base/dos_error.h"
#include "platform/fd_io.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, whatever the locale, so bytes of other characters pass through and
// must match exactly.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperName(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), upperAscii);
  return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return upperAscii(x) == upperAscii(y);
         });
}

// A name part that stays inside its directory: no separators, no control
// characters, not "." or "..".
void checkNamePart(std::string_view name) {
  if (name.empty()) fail(base::err::BadFileName);
  for (char c : name) {
    // Where char is signed, bytes of 128 and up would be negative and count as control characters
    // below 32; the cast keeps them allowed.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) fail(base::err::BadFileName);
  }
  // Refuses "...", too, while ".A" passes because one character is not a dot.
  if (name.find_first_not_of('.') == std::string_view::npos) fail(base::err::BadFileName);
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The directory of drive `letter`; an empty mapping counts as none.
fs::path driveDirectory(const fs::path& cwd, const EnvLookup& env, char letter) {
  const char drive = upperAscii(letter);
  // Drive b asks for STAMPS_DRIVE_B. An empty env function maps no drive, which leaves only C
  // usable.
  const auto mapped = env ? env(std::string("STAMPS_DRIVE_") + drive) : std::nullopt;
  if (!mapped || mapped->empty()) {
    if (drive == 'C') return cwd;
    fail(base::err::PathNotFound);
  }
  // An absolute mapping replaces cwd entirely under path's / operator; a relative one is appended
  // to it.
  const fs::path dir = cwd / fs::path(*mapped);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) fail(base::err::DiskNotReady);
  return dir;
}

// The entry of `dir` that matches `name` ignoring case; the smallest such
// name when several do, so the choice does not depend on directory order.
std::optional<fs::path> findIgnoringCase(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  // An exact match wins over other spellings and saves the directory scan. symlink_status does not
  // follow links, so a dangling link also counts as an existing entry.
  if (fs::exists(fs::symlink_status(dir / name, ec))) return dir / name;
  fs::directory_iterator it(dir, ec);
  // Here ENOENT means the directory itself is gone, hence path not found and not the file not
  // found that dosErrorOf() would give.
  if (ec) fail(ec.value() == ENOENT ? base::err::PathNotFound : dosErrorOf(ec.value()));
  std::optional<std::string> best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (sameIgnoringCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  // A failed increment(ec) also moves the iterator to the end and so leaves the loop. Without this
  // test a half-read directory would pass for one with no match, or with the wrong one.
  if (ec) fail(dosErrorOf(ec.value()));
  if (!best) return std::nullopt;
  return dir / *best;
}

// A DOS name as its drive letter (0 for none) and its name part, trailing
// blanks dropped; a bad name raises 64.
std::pair<char, std::string_view> splitDosName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // "b:list.dat" gives 'b' and "list.dat"; "1:x" is refused for its drive, and "C:" because no
  // name is left. The returned view points into the caller's text and must not outlive it.
  const bool hasDrive = name.size() >= 2 && name[1] == ':';
  if (hasDrive && !isLetter(name[0])) fail(base::err::BadFileName);
  const char drive = hasDrive ? name[0] : 0;
  if (hasDrive) name.remove_prefix(2);
  checkNamePart(name);
  return {drive, name};
}

}  // namespace

// Fires on exactly one operation; those after it go on normally. Since counting starts at 1, an n
// below 1 never fires.
FaultHook failNth(long long n, int error) {
  return [n, error](const FileOp& op) { return op.sequence == n ? error : 0; };
}

int dosErrorOf(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return base::err::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return base::err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return base::err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return base::err::DiskFull;
    case EIO:
      return base::err::DiskMediaError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return base::err::DiskNotReady;
    case ENAMETOOLONG:
    case EINVAL:
      return base::err::BadFileName;
    case EMFILE:
    case ENFILE:
      return base::err::TooManyFiles;
    default:
      return base::err::PathFileAccessError;
  }
}

FileSystem::FileSystem(fs::path currentDirectory, EnvLookup env)
    : cwd_(std::move(currentDirectory)), env_(std::move(env)) {}

void checkDosName(std::string_view dosName) { (void)splitDosName(dosName); }

fs::path FileSystem::resolve(std::string_view dosName) const {
  const auto [drive, name] = splitDosName(dosName);
  const fs::path dir = drive ? driveDirectory(cwd_, env_, drive) : cwd_;
  std::error_code ec;
  // Mapped drives were already tested in driveDirectory(), with a different error; this catches a
  // current directory that has disappeared.
  if (!fs::is_directory(dir, ec)) fail(base::err::PathNotFound);
  if (auto existing = findIgnoringCase(dir, name)) return *existing;
  return dir / upperName(name);
}

void FileSystem::setFaultHook(FaultHook hook) {
  hook_ = std::move(hook);
  sequence_ = 0;
}

void FileSystem::check(FileOp::Kind kind, std::string_view dosName) {
  // Counted before the hook is tested, so the first operation after setFaultHook() has number 1.
  ++sequence_;
  if (!hook_) return;
  const int number = hook_(FileOp{kind, std::string(dosName), sequence_});
  if (number != 0) fail(number);
}

}  // namespace platform

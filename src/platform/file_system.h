// FileSystem: DOS file names resolved to host paths, and the fault hook.
//
// A DOS name is an optional drive letter and colon, then a name; the program
// forms 8.3 names, but longer ones are accepted. Without a drive letter it
// lives in the current directory; C: is the current directory unless
// STAMPS_DRIVE_C says otherwise; drive X is the directory named by
// STAMPS_DRIVE_X (relative to the current directory when relative; an empty
// value maps nothing). Names are looked up ignoring case (an existing file
// whose name matches ignoring case is used); a new file gets its name in
// capitals. Trailing blanks are not part of a name, as on DOS.
//
// Failures are DosErrors: unmapped drive or missing current directory 76,
// mapped drive whose directory does not exist 71, bad name 64 (empty, a "/",
// "\", control character, a name of dots only, or a ":" anywhere but after a
// leading drive letter: nothing in a name can lead outside its directory);
// errno of host calls maps through dosErrorOf().
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace platform {

// One file operation as the fault hook sees it. Close is for layers whose
// close can fail (a buffered text file flushing); RecordFile writes through at
// once, so its close cannot fail and is never checked.
struct FileOp {
  enum Kind { Open, Read, Write, Close } kind;
  std::string dosName;  // as the program named the file
  long long sequence;   // 1 for the first operation since the hook was set
};

// Test hook: returns 0 to let an operation go on, or the error number to fail
// it with (raised as a DosError before the operation touches the file).
using FaultHook = std::function<int(const FileOp&)>;
// Fails the n-th operation (counting from 1 after installation) with `error`.
FaultHook failNth(long long n, int error);

// The DOS error number for an errno of a failed host call: ENOENT 53,
// ENOTDIR/ELOOP 76, EACCES/EPERM/EROFS 70, ENOSPC/EDQUOT/EFBIG 61, EIO 72,
// ENXIO/ENODEV/ENOMEDIUM 71, ENAMETOOLONG/EINVAL 64, EMFILE/ENFILE 67,
// others (EISDIR, EBUSY, ...) 75.
int dosErrorOf(int errnoValue);

// Throws DosError 64 when `dosName` is a bad name by the rules above (the
// names resolve() refuses with 64), without looking at the disk.
void checkDosName(std::string_view dosName);

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path currentDirectory = std::filesystem::current_path(),
                      EnvLookup env = systemEnvironment());

  // The host path for a DOS name: the existing file matching ignoring case,
  // else the path a new file gets (name in capitals). Throws DosError.
  std::filesystem::path resolve(std::string_view dosName) const;

  // Installs (or, with an empty hook, removes) the hook; the count of
  // operations starts again from 1.
  void setFaultHook(FaultHook hook);
  // Counts one operation and runs the hook on it; throws DosError when the
  // hook returns a number. Without a hook it only counts.
  void check(FileOp::Kind kind, std::string_view dosName);

  const std::filesystem::path& currentDirectory() const { return cwd_; }

 private:
  std::filesystem::path cwd_;
  EnvLookup env_;
  FaultHook hook_;
  long long sequence_ = 0;
};

}  // namespace platform

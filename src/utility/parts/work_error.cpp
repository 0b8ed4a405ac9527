/*
 * Turns DOS error numbers and host paths into the words that messages show. The text for a bare
 * number is the base: the DosError overload builds on it and puts the file's name in front,
 * converted to code page 437.
 */
#include "utility/parts/work_error.h"

#include "base/cp437.h"
#include "base/dos_error.h"

namespace utility {
namespace {

const char* meaning(int number) {
  switch (number) {
    case base::err::BadFileNumber:
      return "A FILE WAS NOT OPEN";
    case base::err::FileNotFound:
      return "FILE NOT FOUND";
    case base::err::DiskFull:
      return "THE DISK IS FULL";
    case base::err::BadRecordNumber:
      return "BAD RECORD NUMBER";
    case base::err::BadFileName:
      return "BAD FILE NAME";
    case base::err::TooManyFiles:
      return "TOO MANY FILES ARE OPEN";
    case base::err::PermissionDenied:
      return "THE FILE OR DISK IS WRITE PROTECTED";
    case base::err::DiskNotReady:
      return "THE DISK IS NOT READY";
    case base::err::DiskMediaError:
      return "DISK MEDIA ERROR";
    case base::err::PathFileAccessError:
      return "THE FILE CANNOT BE USED";
    case base::err::PathNotFound:
      return "THE FOLDER OR DRIVE DOES NOT EXIST";
    default:
      // A number without a case of its own gets the general text, so the result is never null and
      // can be joined to a string.
      return "THE FILE CANNOT BE USED";
  }
}

}  // namespace

std::string fileErrorText(int number) {
  return "FILE ERROR " + std::to_string(number) + ": " + meaning(number);
}

std::string fileErrorText(const base::DosError& e) {
  const std::string text = fileErrorText(e.number);
  return e.file.empty() ? text : base::utf8ToCp437(e.file) + ": " + text;
}

std::string shownPath(const platform::FileSystem& fs, const std::filesystem::path& file) {
  if (file.is_relative()) return file.string();
  const std::filesystem::path inside = file.lexically_relative(fs.currentDirectory());
  // The comparison is by path parts, without looking at the disk. With /data as current folder,
  // /data/a/X.DAT becomes a/X.DAT and is shown so; /other/X.DAT becomes ../other/X.DAT and is
  // shown whole, as is the folder itself (".").
  const bool below = !inside.empty() && inside != "." && *inside.begin() != "..";
  return below ? inside.string() : file.string();
}

std::string shownFileName(const std::filesystem::path& file) {
  return base::utf8ToCp437(file.filename().string());
}

}  // namespace utility

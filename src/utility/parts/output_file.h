// OutputFile: a file the utilities program writes for the user (a CSV file,
// a summary, a report), put in place whole or not at all.
//
// The text goes through a buffer into a new file made beside the target at
// a fresh name (platform/replacement_file.h); commit() renames it over the
// target, so a work that fails or is stopped halfway, or a program killed
// meanwhile, leaves an older file of that name as it was. It is not flushed
// to the disk before the rename: it is a copy of what the catalogue holds
// and can be made again. The new file is removed when the object goes
// without commit(). A target that is not a regular file (a FIFO, a device)
// and standard output are written directly. Failures raise the DosError of
// their errno.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/replacement_file.h"

namespace utility {

// The name that stands for standard output where a file is named.
inline constexpr std::string_view StandardOutputName = "-";

class OutputFile {
 public:
  // `target` as the user named it (links at it written through) or as the
  // program formed it (a link at it replaced).
  OutputFile(const std::filesystem::path& target, platform::TargetLinks links);
  // Standard output.
  explicit OutputFile(platform::ReplacementFile::StandardOutput);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The buffer to append to; flushed once it holds a good amount.
  std::string& text() { return buffer_; }
  void append(std::string_view text) { buffer_ += text; }
  void flushIfFull() {
    if (buffer_.size() >= FlushBytes) flush();
  }
  // Writes the rest and puts the file in place of the target.
  void commit();

 private:
  static constexpr std::size_t FlushBytes = 1 << 20;
  void flush();

  platform::ReplacementFile file_;
  std::string buffer_;
};

// The file `name` as the command line names it: "-" is standard output.
inline bool isStandardOutput(const std::filesystem::path& name) {
  return name == std::filesystem::path(StandardOutputName);
}

}  // namespace utility

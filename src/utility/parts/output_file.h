// OutputFile: a file the utilities program writes for the user (a CSV file,
// a summary), put in place whole or not at all.
//
// The text goes through a buffer into a new file beside the target (the
// target's name with ".PART" after it); commit() renames it over the
// target, so a work that fails or is stopped halfway, or a program killed
// meanwhile, leaves an older file of that name as it was. It is not flushed
// to the disk before the rename: it is a copy of what the catalogue holds
// and can be made again. The new file is removed when the object goes
// without commit() (a killed program leaves it, and the next write of that
// target replaces it). Failures raise the DosError of their errno.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace utility {

class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The buffer to append to; flushed once it holds a good amount.
  std::string& text() { return buffer_; }
  void append(std::string_view text) { buffer_ += text; }
  void flushIfFull() {
    if (buffer_.size() >= FlushBytes) flush();
  }
  // Writes the rest, flushes the file and puts it in place of the target.
  void commit();

 private:
  static constexpr std::size_t FlushBytes = 1 << 20;
  void flush();

  std::filesystem::path target_, part_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace utility

// ReportFile: the report text file that searches and listings write to.
//
// Opened by name through the DOS-name layer of the file system (drive
// letters, case-insensitive lookup, new files in capitals; a name holding a
// path separator is refused as a bad name, so a report lands in the folder of
// its drive), created or emptied. Lines end in carriage return and line feed
// and are written in code page 437, or in UTF-8 when the caller asks for it
// (STAMPS_REPORT_CHARSET, see text_charset.h).
// Lines are held back in a buffer and written out by flush(), by a full
// buffer and by close(); callers flush at the end of every run and before
// any prompt that waits for a key, so what has been reported is on disk while
// the user looks at the screen. No shell is ever involved.
//
// Failures are DosErrors with the file system's numbers: the name's
// (64, 71, 76), the open's errno, and a failed write's (61 disk full, 70,
// 72, ...); output that failed to be written is dropped, so a failure is
// raised once. The file system's fault hook sees an Open before the file is
// opened, a Write for every line and a Close before the file is closed; a
// failed Close leaves the file open.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/text_charset.h"

namespace search {

class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile() { closeQuietly(); }

  // Closes the open report file (close() rules), then creates or empties
  // `dosName` for writing its lines in `charset`. `fs` must outlive the open
  // file.
  void open(platform::FileSystem& fs, std::string_view dosName,
            platform::TextCharset charset = platform::TextCharset::Cp437);
  bool isOpen() const { return fd_ >= 0; }

  // The code page 437 `text` in the file's charset, followed by CR LF.
  // Writing to a closed report file raises 52.
  void writeLine(std::string_view text);
  // Writes out the lines held back; does nothing when closed.
  void flush();
  // Flushes and closes; a closed file is left alone.
  void close();
  // Writes out what it can and closes, ignoring every failure (the end of
  // the program, a restart).
  void closeQuietly() noexcept;

  static constexpr std::size_t BufferBytes = 64 * 1024;

 private:
  platform::FileSystem* fs_ = nullptr;
  int fd_ = -1;
  std::string name_;
  platform::TextCharset charset_ = platform::TextCharset::Cp437;
  std::string buffer_;
};

}  // namespace search

// RecordFile: a random-access file of fixed-length records, numbered from 1.
//
// Record n lies at byte offset (n - 1) * length. Opening a missing file
// creates it empty. A record beyond the end of the file, or never written,
// reads as zero bytes (a partial record at the end is completed with zeros).
// A write replaces the whole record in one positioned write; a failed write
// leaves no partial record behind (the file is cut back to its old size when
// a write that extended it failed half-way). Every failure is a DosError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "platform/file_system.h"

namespace platform {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  // Closes the file if open, then opens (or creates) `dosName`.
  void open(FileSystem& fs, std::string_view dosName, std::size_t recordLength);
  // Closing a closed file does nothing; never throws.
  void close() noexcept;
  bool isOpen() const { return fd_ >= 0; }

  // Record numbers below 1 raise DosError 63 (bad record number).
  base::Bytes read(std::uint32_t recordNumber);
  void write(std::uint32_t recordNumber, base::ByteView record);

  std::size_t recordLength() const { return length_; }
  // Records the file holds, a partial last record counted.
  std::uint32_t recordCount() const;
  const std::string& dosName() const { return name_; }

 private:
  FileSystem* fs_ = nullptr;
  int fd_ = -1;
  std::size_t length_ = 0;
  std::string name_;
};

}  // namespace platform

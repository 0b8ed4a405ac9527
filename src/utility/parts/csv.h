// CSV as RFC 4180 has it: fields separated by commas, rows ended by a line
// break, a field in double quotes when it holds a comma, a quote or a line
// break, a quote inside a quoted field doubled. The writer quotes only where
// it must and ends rows with CR LF; the reader takes CR LF, LF or CR as a row
// end and line breaks inside quoted fields as they stand.
//
// The reader also takes the dialects other programs write (CsvDialect): a
// semicolon or a tab between fields, quotes taken as plain characters inside
// a field that does not start with one, or no quoting at all.
//
// The reader goes through a file of any size with a fixed buffer, one row at
// a time, and tells each row's line number (the physical line it starts on,
// counting the line breaks inside quoted fields too, as a text editor shows
// it). It is strict: a quote inside a field that does not start with one,
// text after a closing quote, a quoted field never closed and a field past
// MaxFieldBytes make the row faulty, with the reason; reading then goes on
// at the next line, so that every faulty row of a file can be listed. Empty
// lines hold no row and are passed over; a UTF-8 byte order mark at the
// start of the file is dropped. The bytes of fields are handed on as read:
// what they mean (UTF-8) is for the caller.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_scan.h"

namespace utility {

inline constexpr std::string_view CsvRowEnd = "\r\n";
// Longer than any field of an entry could be, memo included: a field past
// it is a quote that was never closed.
inline constexpr std::size_t MaxFieldBytes = 64 * 1024;

// The bytes that end or quote a field: a field holding one is quoted.
inline constexpr std::string_view CsvSpecialBytes = ",\"\r\n";
inline constexpr std::array<bool, 256> CsvSpecial = [] {
  std::array<bool, 256> t{};
  for (char c : CsvSpecialBytes) t[static_cast<unsigned char>(c)] = true;
  return t;
}();
// Whether one of the eight bytes of the word `w` (base::scan) is special.
inline bool hasCsvSpecial(std::uint64_t w) {
  for (char c : CsvSpecialBytes)
    if (base::scan::hasByte(w, static_cast<std::uint8_t>(c))) return true;
  return false;
}
// Whether `field` must be quoted.
bool mustQuote(std::string_view field);

// Appends `field` to `out`, quoted when it must be.
void appendCsvField(std::string& out, std::string_view field);
// Appends the fields separated by commas and the row end.
void appendCsvRow(std::string& out, const std::vector<std::string>& fields);

enum class CsvQuoting {
  Strict,   // RFC 4180: a quote inside a field that does not start with one is a fault
  Lenient,  // such a quote is a character of the field
  None,     // quotes are characters like any other; no field is quoted
};

struct CsvDialect {
  char separator = ',';
  CsvQuoting quoting = CsvQuoting::Strict;
};

struct CsvRow {
  std::vector<std::string> fields;  // the fields read (of a faulty row, those before the fault)
  std::uint64_t line = 0;
  std::string fault;  // empty for a sound row
};

// A row as views into the text that holds it (packed rows).
struct CsvRowView {
  std::uint64_t line = 0;
  std::string_view fault;
  std::vector<std::string_view> fields;
};

// Rows packed one after another in one text, for work that keeps many rows
// at hand (the import checks them a batch at a time on other threads): a
// row is its line (8 bytes), its fault, the number of its fields (4 bytes)
// and its fields, a text being its length (4 bytes) and its bytes.
void packRow(const CsvRow& row, std::string& packed);
// The row packed at `at` of `packed` into `row`; `at` moves past it.
void unpackRow(const std::string& packed, std::size_t& at, CsvRow& row);
// The same as views into `packed`, which must outlive them.
void unpackRow(const std::string& packed, std::size_t& at, CsvRowView& row);

class CsvReader {
 public:
  // Opens `file` for reading; a DosError when it cannot be.
  explicit CsvReader(const std::filesystem::path& file, CsvDialect dialect = {});
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next row; false at the end of the file. DosErrors of reading pass.
  bool next(CsvRow& row);
  // The same row packed onto the end of `packed`.
  bool nextPacked(std::string& packed);
  // Passes over `count` lines as they stand (notes before a header row).
  void skipLines(std::uint64_t count);
  // The first bytes of the file, up to `bytes` of them (fewer only when the
  // file is shorter), without reading past them; before anything is read.
  std::string_view beginning(std::size_t bytes);
  // The dialect of the rows from here on.
  void setDialect(CsvDialect dialect);

  std::uint64_t bytesRead() const { return consumed_ + at_; }
  std::uint64_t line() const { return line_; }  // the line reading stands on
  std::uint64_t size() const { return size_; }

 private:
  bool rowAhead();
  bool tryFast(auto& fields);
  void readRow(CsvRow& row);
  int peek();  // the next byte, -1 at the end of the file
  void take() { ++at_; }
  bool refill();
  bool readQuoted(std::string& field, CsvRow& row);
  bool readPlain(std::string& field, CsvRow& row);
  void takeLineEnd();
  void skipLine();
  void start();

  CsvDialect dialect_;
  CsvRow scratch_;                   // a row read byte by byte, before it is packed
  std::array<bool, 256> special_{};  // the bytes that end a plain field or may be a fault in it
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t at_ = 0, end_ = 0;
  std::uint64_t consumed_ = 0;  // bytes of the file before the buffer
  std::uint64_t size_ = 0;
  std::uint64_t line_ = 1;
  bool started_ = false;
};

}  // namespace utility

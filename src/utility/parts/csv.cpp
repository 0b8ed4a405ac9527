/*
 * Writes CSV rows into a string and reads them from a file through one buffer. The reader's state
 * is that buffer with at_ (next byte) and end_ (end of the data), plus consumed_ for the buffers
 * already used up. readRow() hands each field to readQuoted() or readPlain(), which return true
 * while another field follows. A malformed field sets row.fault, and unless the file has ended the
 * rest of its line is skipped, so that reading can go on with the next line.
 */
#include "utility/parts/csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "base/dos_error.h"
#include "platform/fd_io.h"
#include "platform/file_system.h"

namespace utility {
namespace {

constexpr std::size_t BufferBytes = 1 << 20;

// The bytes that end a run of a quoted field's text.
constexpr std::array<bool, 256> QuotedSpecial = [] {
  std::array<bool, 256> t{};
  for (char c : {'"', '\r', '\n'}) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

}  // namespace

bool mustQuote(std::string_view field) {
  return field.find_first_of(CsvSpecialBytes) != std::string_view::npos;
}

void appendCsvField(std::string& out, std::string_view field) {
  if (!mustQuote(field)) {
    out += field;
    return;
  }
  out += '"';
  std::size_t from = 0;
  // Each piece is copied up to and including its quote, then a second quote is added: a"b gives
  // a", then ", then b, and with the outer quotes "a""b".
  for (std::size_t q; (q = field.find('"', from)) != std::string_view::npos; from = q + 1) {
    out.append(field.substr(from, q + 1 - from));
    out += '"';  // a quote inside is doubled
  }
  out.append(field.substr(from));
  out += '"';
}

void appendCsvRow(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    appendCsvField(out, fields[i]);
  }
  out += CsvRowEnd;
}

CsvReader::CsvReader(const std::filesystem::path& file, CsvDialect dialect) : buffer_(BufferBytes) {
  setDialect(dialect);
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) platform::failWithErrno();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    // The destructor does not run when a constructor throws, so the descriptor is closed here;
    // close may change errno, which is therefore kept.
    const int e = errno;
    ::close(fd_);
    errno = e;
    platform::failWithErrno();
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd_);
    throw base::DosError(base::err::PathFileAccessError);
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
}

// Fills the table of bytes at which readPlain() stops. With quoting None a quote is not among them
// and stays ordinary text.
void CsvReader::setDialect(CsvDialect dialect) {
  dialect_ = dialect;
  special_.fill(false);
  for (char c : {dialect.separator, '\r', '\n'}) special_[static_cast<unsigned char>(c)] = true;
  if (dialect.quoting != CsvQuoting::None) special_['"'] = true;
}

// Shows the file's first bytes without taking them, so rows read later still start at the
// beginning. Once reading has moved on, it loads nothing more and returns what the buffer holds.
// The view is good only until the next refill.
std::string_view CsvReader::beginning(std::size_t bytes) {
  bytes = std::min(bytes, buffer_.size());
  while (consumed_ == 0 && at_ == 0 && end_ < bytes) {
    const ssize_t n = ::read(fd_, buffer_.data() + end_, bytes - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) platform::failWithErrno();
    if (n == 0) break;
    end_ += static_cast<std::size_t>(n);
  }
  return {buffer_.data(), end_};
}

CsvReader::~CsvReader() {
  if (fd_ >= 0) ::close(fd_);
}

// Overwrites the buffer, so it may be called only when at_ has reached end_; unread bytes would be
// lost.
bool CsvReader::refill() {
  consumed_ += end_;
  at_ = end_ = 0;
  while (true) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) platform::failWithErrno();
    end_ = static_cast<std::size_t>(n);
    return n > 0;
  }
}

int CsvReader::peek() {
  if (at_ == end_ && !refill()) return -1;
  // The cast keeps a byte of 0xFF at 255, apart from the -1 that means end of file.
  return static_cast<unsigned char>(buffer_[at_]);
}

// CR LF, LF or CR: one line end.
void CsvReader::takeLineEnd() {
  const int c = peek();
  if (c != '\r' && c != '\n') return;
  take();
  // peek() refills when needed, so a CR LF split between two buffers still counts as one line.
  if (c == '\r' && peek() == '\n') take();
  ++line_;
}

void CsvReader::skipLine() {
  for (int c = peek(); c >= 0 && c != '\r' && c != '\n'; c = peek()) take();
  takeLineEnd();
}

// After the opening quote; true when a comma follows the closing quote.
bool CsvReader::readQuoted(std::string& field, CsvRow& row) {
  const std::uint64_t startLine = line_;
  while (true) {
    // The bytes up to the next quote or line break, in one go, eight at a
    // time while none is among them.
    std::size_t stop = at_;
    while (stop + 8 <= end_) {
      const std::uint64_t w = base::scan::word(buffer_.data() + stop);
      if (base::scan::hasByte(w, '"') || base::scan::hasByte(w, '\n') ||
          base::scan::hasByte(w, '\r'))
        break;
      stop += 8;
    }
    while (stop < end_ && !QuotedSpecial[static_cast<unsigned char>(buffer_[stop])]) ++stop;
    field.append(buffer_.data() + at_, stop - at_);
    at_ = stop;
    if (at_ == end_) {
      if (!refill()) {
        row.fault = "A QUOTED FIELD FROM LINE " + std::to_string(startLine) +
                    " IS NOT CLOSED BEFORE THE END OF THE FILE";
        return false;
      }
    } else {
      // Copied out first, because the peek() calls below may refill the buffer and overwrite this
      // byte.
      const char c = buffer_[at_];
      take();
      if (c == '"') {
        // Two quotes in a row stand for one: the second is taken here and the first is added to
        // the field below. A single one closes the field.
        if (peek() != '"') break;
        take();
      } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
        ++line_;
      }
      field += c;
    }
    // Without this limit a missing closing quote would draw the rest of the file into one field.
    if (field.size() > MaxFieldBytes) {
      row.fault = "A QUOTED FIELD FROM LINE " + std::to_string(startLine) +
                  " RUNS ON FOR MORE THAN " + std::to_string(MaxFieldBytes / 1024) +
                  " KB: IS ITS CLOSING QUOTE MISSING?";
      skipLine();
      return false;
    }
  }
  const int after = peek();
  if (after == static_cast<unsigned char>(dialect_.separator)) {
    take();
    return true;
  }
  if (after < 0 || after == '\r' || after == '\n') {
    takeLineEnd();
    return false;
  }
  row.fault = "TEXT AFTER THE CLOSING QUOTE OF A FIELD";
  skipLine();
  return false;
}

// A field without quotes; true when a separator ends it.
bool CsvReader::readPlain(std::string& field, CsvRow& row) {
  while (true) {
    // The end of the file ends the field and the row without a fault, so the last line needs no
    // line end.
    if (at_ == end_ && !refill()) return false;
    // The bytes up to the next one that means something, in one go.
    std::size_t stop = at_;
    while (stop < end_ && !special_[static_cast<unsigned char>(buffer_[stop])]) ++stop;
    field.append(buffer_.data() + at_, stop - at_);
    at_ = stop;
    if (field.size() > MaxFieldBytes) {
      row.fault = "A FIELD OF MORE THAN " + std::to_string(MaxFieldBytes / 1024) + " KB";
      skipLine();
      return false;
    }
    // The run stopped at the end of the buffer, not at a special byte; the field goes on after a
    // refill.
    if (at_ == end_) continue;
    const char c = buffer_[at_];
    if (c == dialect_.separator) {
      take();
      return true;
    }
    if (c == '"' && dialect_.quoting == CsvQuoting::Lenient) {
      field += c;
      take();
      continue;
    }
    if (c == '"') {
      row.fault = "A QUOTE INSIDE A FIELD THAT DOES NOT START WITH ONE";
      skipLine();
      return false;
    }
    // Only CR or LF can be left here.
    takeLineEnd();
    return false;
  }
}

// Drops a byte order mark at the start of the file.
void CsvReader::start() {
  if (started_) return;
  started_ = true;
  // Left in place, the mark would become part of the first field, and a quote after it would no
  // longer be at the field's start.
  if (peek() == 0xEF && end_ - at_ >= 3 && std::memcmp(&buffer_[at_], "\xEF\xBB\xBF", 3) == 0)
    at_ += 3;
}

// Counts lines as they stand in the file: a line break inside a quoted field ends a line here too.
void CsvReader::skipLines(std::uint64_t count) {
  start();
  for (std::uint64_t i = 0; i < count && peek() >= 0; ++i) skipLine();
}

// The row byte by byte.
void CsvReader::readRow(CsvRow& row) {
  // The strings of the previous row are reused, and the resize at the end drops those left over. A
  // row has at least one field: an empty line gives one empty field, and "a," gives two, the
  // second empty. row.fault is not cleared here.
  std::size_t count = 0;
  bool more = true;
  while (more) {
    if (count == row.fields.size()) row.fields.emplace_back();
    std::string& field = row.fields[count++];
    field.clear();
    if (peek() == '"' && dialect_.quoting != CsvQuoting::None) {
      take();
      more = readQuoted(field, row);
    } else {
      more = readPlain(field, row);
    }
  }
  row.fields.resize(count);
}

}  // namespace utility

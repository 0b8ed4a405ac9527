#include "utility/csv.h"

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

void CsvReader::setDialect(CsvDialect dialect) {
  dialect_ = dialect;
  special_.fill(false);
  for (char c : {dialect.separator, '\r', '\n'}) special_[static_cast<unsigned char>(c)] = true;
  if (dialect.quoting != CsvQuoting::None) special_['"'] = true;
}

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
  return static_cast<unsigned char>(buffer_[at_]);
}

// CR LF, LF or CR: one line end.
void CsvReader::takeLineEnd() {
  const int c = peek();
  if (c != '\r' && c != '\n') return;
  take();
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
      const char c = buffer_[at_];
      take();
      if (c == '"') {
        if (peek() != '"') break;
        take();
      } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
        ++line_;
      }
      field += c;
    }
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
    takeLineEnd();
    return false;
  }
}

// Drops a byte order mark at the start of the file.
void CsvReader::start() {
  if (started_) return;
  started_ = true;
  if (peek() == 0xEF && end_ - at_ >= 3 && std::memcmp(&buffer_[at_], "\xEF\xBB\xBF", 3) == 0)
    at_ += 3;
}

void CsvReader::skipLines(std::uint64_t count) {
  start();
  for (std::uint64_t i = 0; i < count && peek() >= 0; ++i) skipLine();
}

namespace {

// Where the fast reading of a row puts its fields: a CsvRow, or packed rows.
struct RowFields {
  CsvRow& row;
  std::size_t count = 0;
  std::string* field = nullptr;

  void beginField() {
    if (count == row.fields.size()) row.fields.emplace_back();
    field = &row.fields[count++];
    field->clear();
  }
  void append(const char* p, std::size_t n) { field->append(p, n); }
  void push(char c) { *field += c; }
  std::size_t fieldSize() const { return field->size(); }
  void endField() {}
  void cancel() {}
  void finish() { row.fields.resize(count); }
};

template <typename T>
void appendNumber(std::string& out, T n) {
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

template <typename T>
void putNumber(std::string& out, std::size_t at, T n) {
  std::memcpy(out.data() + at, &n, sizeof n);
}

template <typename T>
T takeNumber(const std::string& in, std::size_t& at) {
  T n;
  std::memcpy(&n, in.data() + at, sizeof n);
  at += sizeof n;
  return n;
}

struct PackedFields {
  std::string& out;
  std::size_t start = 0, countAt = 0, lengthAt = 0;
  std::uint32_t count = 0;

  PackedFields(std::string& packed, std::uint64_t line) : out(packed), start(packed.size()) {
    appendNumber(out, line);
    appendNumber(out, std::uint32_t{0});  // no fault
    countAt = out.size();
    appendNumber(out, std::uint32_t{0});
  }
  void beginField() {
    lengthAt = out.size();
    appendNumber(out, std::uint32_t{0});
    ++count;
  }
  void append(const char* p, std::size_t n) { out.append(p, n); }
  void push(char c) { out += c; }
  std::size_t fieldSize() const { return out.size() - lengthAt - sizeof(std::uint32_t); }
  void endField() { putNumber(out, lengthAt, static_cast<std::uint32_t>(fieldSize())); }
  void cancel() { out.resize(start); }
  void finish() { putNumber(out, countAt, count); }
};

// Most rows lie whole in the buffer and hold no line break inside a field:
// such a row is read here in one go, from `p` (moved past its end), without
// the checks the byte-by-byte reading makes. Anything else (the buffer's
// end, a line break or a fault inside the row, a field of MaxFieldBytes)
// gives false, the fields given to `f` to be cancelled, for that reading.
template <typename Fields>
bool fastRow(const char*& p, const char* const end, const CsvDialect& dialect, Fields& f) {
  const char separator = dialect.separator;
  const bool quotes = dialect.quoting != CsvQuoting::None;
  const bool strict = dialect.quoting == CsvQuoting::Strict;
  while (true) {
    f.beginField();
    if (p < end && *p == '"' && quotes) {
      ++p;
      while (true) {
        const char* q = p;
        while (q < end && *q != '"' && *q != '\r' && *q != '\n') ++q;
        if (q + 1 >= end || *q != '"') return false;  // a line break, or the buffer's end
        f.append(p, static_cast<std::size_t>(q - p));
        p = q + 1;
        if (*p != '"') break;
        f.push('"');  // a doubled quote
        ++p;
      }
      if (*p != separator && *p != '\r' && *p != '\n') return false;  // text after it
    } else {
      const char* q = p;
      while (q < end && *q != separator && *q != '\r' && *q != '\n' && !(quotes && *q == '"')) ++q;
      while (q < end && *q == '"' && !strict) {  // a quote inside is a character
        ++q;
        while (q < end && *q != separator && *q != '\r' && *q != '\n' && *q != '"') ++q;
      }
      if (q >= end || *q == '"') return false;
      f.append(p, static_cast<std::size_t>(q - p));
      p = q;
    }
    if (f.fieldSize() > MaxFieldBytes) return false;
    f.endField();
    if (*p == separator) {
      ++p;
      continue;
    }
    // The row's end: CR LF, LF, or CR alone (which needs the next byte seen).
    if (*p == '\r') {
      if (p + 1 >= end) return false;
      p += p[1] == '\n' ? 2 : 1;
    } else {
      ++p;
    }
    f.finish();
    return true;
  }
}

}  // namespace

void packRow(const CsvRow& row, std::string& packed) {
  const auto appendText = [&packed](const std::string& text) {
    appendNumber(packed, static_cast<std::uint32_t>(text.size()));
    packed += text;
  };
  appendNumber(packed, row.line);
  appendText(row.fault);
  appendNumber(packed, static_cast<std::uint32_t>(row.fields.size()));
  for (const std::string& field : row.fields) appendText(field);
}

void unpackRow(const std::string& packed, std::size_t& at, CsvRow& row) {
  row.line = takeNumber<std::uint64_t>(packed, at);
  const auto faultSize = takeNumber<std::uint32_t>(packed, at);
  row.fault.assign(packed, at, faultSize);
  at += faultSize;
  row.fields.resize(takeNumber<std::uint32_t>(packed, at));
  for (std::string& field : row.fields) {
    const auto size = takeNumber<std::uint32_t>(packed, at);
    field.assign(packed, at, size);
    at += size;
  }
}

// Empty lines passed over; false at the end of the file.
bool CsvReader::rowAhead() {
  start();
  while (peek() == '\r' || peek() == '\n') takeLineEnd();
  return peek() >= 0;
}

bool CsvReader::tryFast(auto& fields) {
  const char* p = buffer_.data() + at_;
  if (!fastRow(p, buffer_.data() + end_, dialect_, fields)) {
    fields.cancel();
    return false;
  }
  at_ = static_cast<std::size_t>(p - buffer_.data());
  ++line_;
  return true;
}

bool CsvReader::next(CsvRow& row) {
  if (!rowAhead()) return false;
  row.line = line_;
  row.fault.clear();
  RowFields fields{row};
  if (tryFast(fields)) return true;
  readRow(row);
  return true;
}

bool CsvReader::nextPacked(std::string& packed) {
  if (!rowAhead()) return false;
  PackedFields fields(packed, line_);
  if (tryFast(fields)) return true;
  scratch_.line = line_;
  scratch_.fault.clear();
  readRow(scratch_);
  packRow(scratch_, packed);
  return true;
}

// The row byte by byte.
void CsvReader::readRow(CsvRow& row) {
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

// The rows of a CSV file as CsvReader hands them on, whole or packed: the
// one-go reading of a row that lies whole in the buffer, and the packed
// form of rows (csv.h); the byte-by-byte reading is csv.cpp's.
#include <cstring>

#include "utility/parts/csv.h"  // IWYU pragma: associated

namespace utility {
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

void unpackRow(const std::string& packed, std::size_t& at, CsvRowView& row) {
  const std::string_view bytes = packed;
  row.line = takeNumber<std::uint64_t>(packed, at);
  const auto faultSize = takeNumber<std::uint32_t>(packed, at);
  row.fault = bytes.substr(at, faultSize);
  at += faultSize;
  row.fields.resize(takeNumber<std::uint32_t>(packed, at));
  for (std::string_view& field : row.fields) {
    const auto size = takeNumber<std::uint32_t>(packed, at);
    field = bytes.substr(at, size);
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

}  // namespace utility

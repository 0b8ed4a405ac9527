#include "catalog/shown_texts.h"

#include <algorithm>
#include <cstring>

namespace catalog {
namespace {

// The filter as a table: reports put every field of every entry through it.
constexpr std::array<char, 256> shownTable = [] {
  std::array<char, 256> t{};
  for (std::size_t c = 0; c < t.size(); ++c)
    t[c] = static_cast<char>(shownCharacter(static_cast<std::uint8_t>(c)));
  return t;
}();

// Whether the eight bytes of `x` all lie in 32-127, which the filter passes
// unchanged: no byte below 32 (the borrow test) and none with its top bit.
bool plainBytes(std::uint64_t x) {
  constexpr std::uint64_t ones = 0x0101010101010101, tops = 0x8080808080808080;
  return ((((x - ones * 32) & ~x) | x) & tops) == 0;
}

}  // namespace

void shownText(base::ByteView record, TextField f, char* to) {
  // Bytes beyond the end of a short view read as 0, which shows as a blank.
  const std::size_t have =
      record.size() > f.offset ? std::min(f.width, record.size() - f.offset) : 0;
  std::size_t i = 0;
  // Plain text, the usual field, goes eight bytes at a time.
  for (; i + 8 <= have; i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, record.data() + f.offset + i, 8);
    if (!plainBytes(chunk)) break;
    std::memcpy(to + i, &chunk, 8);
  }
  for (; i < have; ++i) to[i] = shownTable[record[f.offset + i]];
  for (; i < f.width; ++i) to[i] = ' ';
}

void shownText(base::ByteView record, TextField f, std::string& out) {
  out.resize(f.width);
  shownText(record, f, out.data());
}

void shownTexts(base::ByteView main, base::ByteView secondPage, ShownTexts& out) {
  for (std::size_t i = 0; i < shownMainFields.size(); ++i)
    shownText(main, shownMainFields[i], out.fields[i]);
  for (std::size_t i = 0; i < shownSecondPageFields.size(); ++i) {
    std::string& text = out.fields[FirstSecondPageText + i];
    if (secondPage.empty())
      text.clear();
    else
      shownText(secondPage, shownSecondPageFields[i], text);
  }
}

}  // namespace catalog

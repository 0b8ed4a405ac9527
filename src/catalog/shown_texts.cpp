#include "catalog/shown_texts.h"

namespace catalog {
namespace {

void shownField(base::ByteView record, TextField f, std::string& out) {
  out.resize(f.width);
  for (std::size_t i = 0; i < f.width; ++i) {
    const std::size_t at = f.offset + i;
    out[i] = static_cast<char>(shownCharacter(at < record.size() ? record[at] : 0));
  }
}

}  // namespace

std::uint8_t shownCharacter(std::uint8_t c) {
  const bool passes = (c >= 32 && c <= 175) || (c >= 224 && c <= 253);
  return passes ? c : ' ';
}

void shownTexts(base::ByteView main, base::ByteView secondPage, ShownTexts& out) {
  for (std::size_t i = 0; i < shownMainFields.size(); ++i)
    shownField(main, shownMainFields[i], out.fields[i]);
  for (std::size_t i = 0; i < shownSecondPageFields.size(); ++i) {
    std::string& text = out.fields[FirstSecondPageText + i];
    if (secondPage.empty())
      text.clear();
    else
      shownField(secondPage, shownSecondPageFields[i], text);
  }
}

}  // namespace catalog

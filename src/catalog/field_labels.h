// FieldLabels: the captions of the ten renamable fields of an entry.
//
// Each caption comes from one record of the catalogue header file (first 14
// bytes). A record whose first byte is below 32 gives the default; otherwise
// the caption is the first maximum-length bytes, blanks included, so a shorter
// stored caption keeps trailing blanks and a longer one is cut. Every caption
// therefore has exactly its maximum length, which equals its default's length.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace catalog {

inline constexpr int CaptionCount = 10;
// Bytes 0-13 of a header record: the caption view.
inline constexpr std::size_t CaptionField = 14;

enum Caption {
  DescriptionCaption,
  TypeCaption,
  ConditionCaption,
  GumConditionCaption,
  CommentCaption,
  StoredCaption,
  YearPurchasedCaption,
  QuantityCaption,
  CostCaption,
  SoldCaption,
};

inline constexpr std::array<int, CaptionCount> captionMaxLength = {11, 4, 9, 13, 7, 6, 11, 8, 4, 4};
inline constexpr std::array<int, CaptionCount> captionHeaderRecord = {2,  7,  8,  9,  10,
                                                                      11, 12, 13, 14, 15};
inline constexpr std::array<std::string_view, CaptionCount> captionDefault = {
    "DESCRIPTION", "TYPE",        "CONDITION", "GUM CONDITION", "COMMENT",
    "STORED",      "YEAR PURCH.", "QUANTITY",  "COST",          "SOLD"};

struct FieldLabels {
  std::array<std::string, CaptionCount> text;

  static FieldLabels defaults();
  const std::string& operator[](Caption c) const { return text[c]; }
  const std::string& descriptionCaption() const { return text[DescriptionCaption]; }
};

// The caption `which` as loaded from its header record `record` (17 bytes).
std::string captionFromRecord(Caption which, base::ByteView record);
// Stores `text` as a caption into header record `record`: bytes 0-13 become
// the text cut to its maximum length and blank-filled to 14; bytes 14-16 keep
// their values. The utilities program renames captions this way.
void putCaption(base::MutableBytes record, Caption which, std::string_view text);

}  // namespace catalog

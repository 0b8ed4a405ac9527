/*
 * Converts captions between header records and text, falling back to the built-in defaults where a
 * record holds none.
 */
#include "catalog/field_labels.h"

namespace catalog {

FieldLabels FieldLabels::defaults() {
  FieldLabels labels;
  for (int i = 0; i < CaptionCount; ++i) labels.text[i] = std::string(captionDefault[i]);
  return labels;
}

std::string captionFromRecord(Caption which, base::ByteView record) {
  // Emptiness is tested first because record[0] needs a byte to read. A leading blank is 32, so
  // such a caption is kept as stored.
  if (record.empty() || record[0] < 32) return std::string(captionDefault[which]);
  return base::getText(record, 0, static_cast<std::size_t>(captionMaxLength[which]));
}

void putCaption(base::MutableBytes record, Caption which, std::string_view text) {
  base::putText(record, 0, CaptionField,
                text.substr(0, static_cast<std::size_t>(captionMaxLength[which])));
}

}  // namespace catalog

#include "entries/form_state.h"

namespace entries {

std::string FormCells::text(const FieldSpec& f) const {
  // Gathered in a local buffer first: it runs for every field of every
  // entry a report passes.
  char gathered[CellColumns + 1];
  std::size_t length = 0;
  const std::int16_t* row = &cells_[static_cast<std::size_t>(index(f.cellRow, 0))];
  for (int c = f.first, last = f.last; c <= last; ++c)
    if (row[c] >= 0) gathered[length++] = static_cast<char>(row[c]);
  return std::string(gathered, length);
}

void FormCells::clearField(const FieldSpec& f) {
  for (int c = f.first; c <= f.last; ++c) clear(f.cellRow, c);
}

void FormCells::clearPage(const std::array<FieldSpec, 6>& fields) {
  for (const auto& f : fields) clearField(f);
}

void FormCells::clearPage(const std::array<FieldSpec, 9>& fields) {
  for (const auto& f : fields) clearField(f);
}

}  // namespace entries

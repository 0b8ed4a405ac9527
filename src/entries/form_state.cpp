#include "entries/form_state.h"

namespace entries {

std::string FormCells::text(const FieldSpec& f) const {
  std::string out;
  for (int c = f.first; c <= f.last; ++c) {
    int ch = get(f.cellRow, c);
    if (ch >= 0) out += static_cast<char>(ch);
  }
  return out;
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

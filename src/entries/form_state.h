// FormState: what the entry form holds while the program runs.
//
// The form cells are one-character cells indexed by cell row 0-29 and column
// 1-80: first-page fields use their screen row, second-page fields their
// screen row minus 7, so the pages never share cells. A field's text is the
// concatenation of its cells; an empty cell adds nothing. Nothing of the form
// is stored in files; it lives as long as the program (the cells, the copy
// source and the old keys survive a return to the menu).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "catalog/entry_keys.h"
#include "catalog/records.h"
#include "catalog/shown_texts.h"
#include "entries/form_fields.h"
#include "shell/context.h"

namespace entries {

inline constexpr int CellRows = 30;
inline constexpr int CellColumns = 80;

class FormCells {
 public:
  // The character in a cell, or -1 when the cell is empty.
  int get(int cellRow, int column) const { return cells_[index(cellRow, column)]; }
  void set(int cellRow, int column, std::uint8_t ch) { cells_[index(cellRow, column)] = ch; }
  void clear(int cellRow, int column) { cells_[index(cellRow, column)] = -1; }
  // The text of a field: its cells from first to last, empty cells skipped.
  std::string text(const FieldSpec& f) const;
  void clearField(const FieldSpec& f);
  void clearPage(const std::array<FieldSpec, 6>& fields);
  void clearPage(const std::array<FieldSpec, 9>& fields);

 private:
  static int index(int row, int column) { return row * (CellColumns + 1) + column; }
  std::array<std::int16_t, CellRows*(CellColumns + 1)> cells_ = [] {
    std::array<std::int16_t, CellRows*(CellColumns + 1)> a{};
    a.fill(-1);
    return a;
  }();
};

struct FormState {
  std::string formTitle;
  int cursorRow = 4;
  int cursorColumn = 12;
  FormCells cells;
  // The texts of the entry last shown, made from its records (the
  // second-page texts empty at levels without that page).
  catalog::ShownTexts shown;
  // The catalogue number, country and denomination of the entry last shown,
  // exactly as stored; index upkeep removes these keys when it is saved.
  catalog::EntryKeys oldKeys;
  catalog::MainRecord current;  // the main record showEntry read last
  // The second-page record showEntry read last (at levels with that page).
  catalog::SecondPageRecord currentSecondPage;
  float copySource = 0;  // 0: offer the entry before the new one

  // The memo command of the form's page keys; empty while memos are not available.
  std::function<void(shell::Context&, FormState&)> memoCommand;
};

}  // namespace entries

/*
 * Runs the key loop of one form page, changing screen and cells together until a key needs the
 * caller. The cursor row alone decides which field is being edited, and the cursor is kept in
 * FormState, so a later editPage call resumes where the last one stopped. Typing writes straight
 * to both places, while inserting and deleting change the screen and then copy what it shows back
 * into the cells. hasAction decides which function keys end the loop.
 */
#include "entries/field_editor.h"

#include <optional>

#include "shell/conventions.h"

namespace entries {
namespace {

using console::Key;
using shell::Context;
namespace keys = console::keys;
namespace glyph = shell::glyph;

constexpr std::uint8_t Bell = 7;

struct Page {
  const FieldSpec* fields;
  int count;
  int number;

  const FieldSpec* fieldAt(int row) const {
    for (int i = 0; i < count; ++i)
      if (fields[i].row == row) return &fields[i];
    return nullptr;
  }
  // A row without a field counts as the first field, so nextField has a valid index to start from.
  int indexOf(int row) const {
    for (int i = 0; i < count; ++i)
      if (fields[i].row == row) return i;
    return 0;
  }
};

Page pageOf(int page) {
  if (page == 2) return Page{secondPageFields.data(), 9, 2};
  return Page{firstPageFields.data(), 6, 1};
}

class Editor {
 public:
  Editor(Context& ctx, FormState& form, int page)
      : ctx_(ctx), form_(form), page_(pageOf(page)), scr_(ctx.screen) {}

  EditorExit run() {
    while (true) {
      shell::normalColors(ctx_);
      scr_.showCursor(true);
      // Repeated for each key, since handlers move only the form's cursor and their printing
      // leaves the screen's elsewhere.
      scr_.locate(form_.cursorRow, form_.cursorColumn);
      Key k = ctx_.keyboard.wait();
      if (auto exit = handle(k)) return *exit;
    }
  }

 private:
  std::optional<EditorExit> handle(Key k) {
    if (k.isExtended()) return extended(k);
    switch (k.ch) {
      case keys::Tab:
        // Four columns here and one in moveRight make a step of five. In CATALOG # (cells 12-19)
        // Tab goes from 12 to 17; from 17 it reaches 22 and is brought back to 19 with three
        // bells.
        form_.cursorColumn += 4;
        moveRight();
        return std::nullopt;
      case keys::Esc:
        ctx_.keyboard.discardOne();
        return EditorExit{EditorExit::Leave, k};
      case keys::Enter:
        nextField(1);
        return std::nullopt;
      case keys::Backspace:
        moveLeft();
        return std::nullopt;
      default:
        break;
    }
    // Must come before the range test below: function keys are 169-177, so that test would drop
    // them. Those without an action here are then ignored silently.
    if (hasAction(ctx_.state.functionMode, page_.number, k.ch))
      return EditorExit{EditorExit::FunctionKey, k};
    if (k.ch > 168) return std::nullopt;
    type(k.ch);
    return std::nullopt;
  }

  std::optional<EditorExit> extended(Key k) {
    switch (k.scan) {
      case keys::Down:
        nextField(1);
        break;
      case keys::Up:
        nextField(-1);
        break;
      case keys::Left:
        moveLeft();
        break;
      case keys::Right:
        moveRight();
        break;
      case keys::Ins:
        return insertMode();
      case keys::Del:
        deleteCharacter();
        break;
      case keys::PgUp:
      case keys::PgDn:
      case keys::CtrlPgDn:
        return EditorExit{EditorExit::PageKey, k};
      default:
        break;
    }
    return std::nullopt;
  }

  const FieldSpec& field() const {
    const FieldSpec* f = page_.fieldAt(form_.cursorRow);
    return f ? *f : page_.fields[0];
  }

  void bell() { scr_.printChar(Bell); }

  void nextField(int step) {
    // Adding the count keeps the index from going negative: Up on the first of six fields gives (0
    // - 1 + 6) % 6 = 5, the last one.
    int i = (page_.indexOf(form_.cursorRow) + step + page_.count) % page_.count;
    form_.cursorRow = page_.fields[i].row;
    form_.cursorColumn = page_.fields[i].first;
  }

  void moveLeft() {
    --form_.cursorColumn;
    if (form_.cursorColumn <= field().open) {
      bell();
      form_.cursorColumn = field().first;
    }
  }

  void moveRight() {
    ++form_.cursorColumn;
    // A loop and not a single step, because Tab can overshoot the field by several columns.
    while (form_.cursorColumn >= field().close()) {
      bell();
      --form_.cursorColumn;
    }
  }

  void type(std::uint8_t ch) {
    const FieldSpec& f = field();
    // Typing in the last cell leaves the cursor on the closing bracket, and the next character is
    // refused here. In YEAR (cells 7-12) that is column 13.
    if (form_.cursorColumn >= f.close()) {
      bell();
      return;
    }
    shell::normalColors(ctx_);
    scr_.locate(form_.cursorRow, form_.cursorColumn);
    scr_.printChar(ch);
    form_.cells.set(f.cellRow, form_.cursorColumn, ch);
    ++form_.cursorColumn;
  }

  // The field on the cursor row as the screen shows it: the cells between the
  // first character 17 and the first character 16 from column 1.
  struct Shown {
    int first;
    int close;
  };
  std::optional<Shown> shownField() const {
    int open = 0, close = 0;
    int page = scr_.activePage();
    for (int c = 1; c <= console::Columns; ++c) {
      std::uint8_t ch = scr_.cell(page, form_.cursorRow, c).ch;
      if (!open && ch == glyph::LeftMark) open = c;
      if (!close && ch == glyph::RightMark) close = c;
    }
    // Without both marks in the right order there is no field to work on, and neither Ins nor Del
    // changes a cell.
    if (!open || !close || close <= open) return std::nullopt;
    return Shown{open + 1, close};
  }

  std::uint8_t shownAt(int column) const {
    return scr_.cell(scr_.activePage(), form_.cursorRow, column).ch;
  }

  // Stores in cell x what the screen shows there, a filler as a blank.
  void takeShown(int x) {
    std::uint8_t ch = shownAt(x);
    form_.cells.set(field().cellRow, x, ch == static_cast<std::uint8_t>(glyph::Filler) ? ' ' : ch);
  }

  void titleBarBack() {
    shell::normalColors(ctx_);
    scr_.printAt(1, 1, std::string(6, glyph::Bar));
  }

  void deleteCharacter() {
    auto shown = shownField();
    if (!shown) return;
    int col = form_.cursorColumn;
    if (col >= shown->close) {
      titleBarBack();
      return;
    }
    int last = shown->close - 1;
    shell::normalColors(ctx_);
    // Goes left to right so that each step reads a neighbour not yet overwritten. With 1952 in
    // columns 7-10 and the cursor on 8, the 5 and 2 move to 8 and 9, leaving 152. The last cell is
    // then freed: a filler on screen, a blank in the cells.
    for (int x = col; x < last; ++x) {
      scr_.locate(form_.cursorRow, x);
      scr_.printChar(shownAt(x + 1));
      takeShown(x);
    }
    scr_.locate(form_.cursorRow, last);
    scr_.printChar(static_cast<std::uint8_t>(glyph::Filler));
    form_.cells.set(field().cellRow, last, ' ');
  }

  std::optional<EditorExit> insertMode() {
    auto shown = shownField();
    if (!shown || form_.cursorColumn >= shown->close) {
      titleBarBack();
      return std::nullopt;
    }
    shell::reverseColors(ctx_);
    scr_.printAt(1, 1, " INS ");
    while (true) {
      shell::normalColors(ctx_);
      scr_.locate(form_.cursorRow, form_.cursorColumn);
      Key k = ctx_.keyboard.wait();
      if (k.isExtended() || k.ch < 31 || k.ch > 168) {
        titleBarBack();
        // These keys end insert mode and also take effect. Any other ending key, such as Enter or
        // an arrow, is used up by leaving the mode.
        bool replay =
            k.is(keys::F5) || k.is(keys::F6) || k.is(keys::F7) || k.is(keys::F8) || k.is(keys::Esc);
        if (replay) return handle(k);
        return std::nullopt;
      }
      insertCharacter(k.ch, shown->close);
      if (form_.cursorColumn >= shown->close) {
        titleBarBack();
        return std::nullopt;
      }
    }
  }

  void insertCharacter(std::uint8_t ch, int close) {
    int from = form_.cursorColumn;
    int last = close - 1;
    const FieldSpec& f = field();
    std::string behind;
    // Stops before the last cell, whose character is pushed out. Inserting at column 10 of VALUE
    // (cells 8-15) prints the contents of 10-14 at 11-15. A negative cell value adds nothing, so
    // what follows it closes up.
    for (int c = from; c < last; ++c) {
      int cell = form_.cells.get(f.cellRow, c);
      if (cell >= 0) behind += static_cast<char>(cell);
    }
    scr_.locate(form_.cursorRow, from);
    scr_.printChar(ch);
    ++form_.cursorColumn;
    scr_.print(behind);
    for (int c = from; c <= last; ++c) takeShown(c);
  }

  Context& ctx_;
  FormState& form_;
  Page page_;
  console::Screen& scr_;
};

}  // namespace

bool hasAction(shell::FunctionMode mode, int page, std::uint8_t f) {
  using namespace keys;
  using shell::FunctionMode;
  // The Criteria case below accepts everything but F5, so without this test ordinary letters would
  // count as actions there.
  if (f < F1 || f > F9) return false;
  const bool results = shell::showsSearchResult(mode);
  if (page == 2) {
    if (f == F5) return mode == FunctionMode::NewEntry || mode == FunctionMode::Edit || results;
    if (f == F6 || f == F7 || f == F8) return mode == FunctionMode::Criteria;
    if (f == F1 || f == F9) return results;
    return false;
  }
  switch (mode) {
    case FunctionMode::NewEntry:
      return f == F1 || f == F3 || f == F5;
    case FunctionMode::Edit:
      return f == F1 || f == F2 || f == F4 || f == F5 || f == F9;
    case FunctionMode::Criteria:
      return f != F5;
    case FunctionMode::SearchRunning:
      return f == F1 || f == F2 || f == F5 || f == F9;
    case FunctionMode::IndexListing:
    case FunctionMode::DeletedSearch:
    case FunctionMode::ListingSetup:
      return f == F1 || f == F5 || f == F9;
    case FunctionMode::SearchDrawing:
      break;
  }
  return false;
}

EditorExit editPage(Context& ctx, FormState& form, int page) {
  return Editor(ctx, form, page).run();
}

}  // namespace entries

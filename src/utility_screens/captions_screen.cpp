/*
 * Edits a private copy of the catalogue's captions, so leaving without F5 simply drops the
 * changes. The loop redraws the current caption, places the cursor, waits for a key, and then
 * leaves, moves to another caption or passes the key on as an edit. Drawing and editing meet only
 * in the shared texts, the current caption and the column within it.
 */
#include "utility_screens/captions_screen.h"

#include "shell/conventions.h"
#include "utility/work/caption_work.h"

namespace utility_screens {
namespace {

namespace keys = console::keys;
using catalog::CaptionCount;
using catalog::captionDefault;
using catalog::captionMaxLength;

constexpr int FirstRow = 7;
constexpr int DefaultColumn = 5;
constexpr int FieldColumn = 21;  // the left mark; the text starts one column on
constexpr int LengthColumn = 38;

std::size_t maxOf(int i) { return static_cast<std::size_t>(captionMaxLength[i]); }

// The caption as the field shows it: trailing blanks as free positions.
std::string shown(const std::string& text) {
  std::string out = text;
  std::size_t end = out.find_last_not_of(' ');
  // A caption of blanks alone has no last character, so filling starts at 0 and the whole field
  // shows as free. In a text of six, "YEAR" and two blanks, the last letter is at 3 and positions
  // 4 and 5 are filled. Only the returned copy changes; the caption keeps its blanks.
  for (std::size_t i = end == std::string::npos ? 0 : end + 1; i < out.size(); ++i)
    out[i] = shell::glyph::Filler;
  return out;
}

struct Editor {
  UtilityContext& u;
  catalog::FieldLabels labels;
  int field = 0;
  // Runs from 0 to the caption's maximum length. The maximum itself means that the last position
  // has just been typed and there is no room for more.
  std::size_t column = 0;  // within the caption

  void drawField(int i) {
    auto& scr = u.screen;
    shell::accentColors(u);
    scr.printAt(FirstRow + i, FieldColumn, std::string(1, shell::glyph::LeftMark));
    shell::normalColors(u);
    scr.print(shown(labels.text[i]));
    shell::accentColors(u);
    scr.print(std::string(1, shell::glyph::RightMark));
    shell::normalColors(u);
  }

  void drawAll() {
    auto& scr = u.screen;
    shell::normalColors(u);
    scr.cls();
    shell::workScreenTitle(u, " CAPTIONS ");
    scr.printAt(3, DefaultColumn, "CATALOG: " + u.catalogue.displayName);
    scr.printAt(5, DefaultColumn, "CAPTION OF");
    scr.printAt(5, FieldColumn + 1, "TEXT");
    scr.printAt(5, LengthColumn, "LONGEST");
    for (int i = 0; i < CaptionCount; ++i) {
      scr.printAt(FirstRow + i, DefaultColumn, std::string(captionDefault[i]));
      drawField(i);
      scr.printAt(FirstRow + i, LengthColumn, std::to_string(captionMaxLength[i]));
    }
    scr.printAt(19, DefaultColumn, "TYPE OVER A CAPTION; ENTER, TAB AND THE CURSOR KEYS MOVE.");
    scr.printAt(20, DefaultColumn, "F2 PUTS BACK THE DEFAULT CAPTION.");
    shell::legend(u, 25, 1, " F5 - SAVE ");
    shell::legend(u, 25, 20, " F2 - DEFAULT ");
    shell::legend(u, 25, 68, " F10 - MENU ");
  }

  void moveTo(int i) {
    // Adding the count before taking the remainder keeps the index from going negative: with ten
    // captions, up from the first gives -1 + 10 = 9, the last, and down from the last gives 10,
    // which becomes 0.
    field = (i + CaptionCount) % CaptionCount;
    column = 0;
  }

  void type(std::uint8_t ch) {
    std::string& t = labels.text[field];
    if (column >= maxOf(field)) {
      u.screen.printChar(shell::glyph::Bell);
      return;
    }
    t[column++] = static_cast<char>(ch);
  }

  void edit(const console::Key& key) {
    std::string& t = labels.text[field];
    if (key.is(keys::Backspace)) {
      if (column > 0) t[--column] = ' ';
    } else if (key.isExtended(keys::Del)) {
      t.erase(column, 1);
      // Taking a character out shortens the text by one; the blank added at the end restores its
      // full length, which typing by index relies on.
      t.resize(maxOf(field), ' ');
    } else if (key.isExtended(keys::Left)) {
      if (column > 0) --column;
    } else if (key.isExtended(keys::Right)) {
      if (column + 1 < maxOf(field)) ++column;
    } else if (key.isExtended(keys::Home)) {
      column = 0;
    } else if (key.isExtended(keys::End)) {
      std::size_t end = t.find_last_not_of(' ');
      // The cursor goes just after the last character but never past the last position: in a full
      // caption of 10 the minimum of 10 and 9 gives 9. A blank caption gives 0.
      column = end == std::string::npos ? 0 : std::min(end + 1, maxOf(field) - 1);
    } else if (key.is(keys::F2)) {
      t = std::string(captionDefault[field]);
      column = 0;
    } else if (!key.isExtended() && key.ch >= 32 && !(key.ch >= keys::F1 && key.ch <= keys::F9)) {
      // Function key codes are kept out above because they arrive as plain codes too and would
      // otherwise be typed into the caption.
      type(key.ch);
    }
  }

  // Stores the captions; the message stays until a key.
  void save() {
    utility::WorkResult r = utility::storeCaptions(u.fs, labels);
    auto& scr = u.screen;
    // From column 5, 74 characters end at column 78, so a long message stays on its row.
    scr.printAt(22, DefaultColumn, r.message.substr(0, 74));
    scr.printAt(23, DefaultColumn, "");
    shell::waitPrompt(u, shell::PushAnyKeyForMenu);
  }

  void run() {
    drawAll();
    while (true) {
      // Drawing just this field is enough: an edit touches only the current caption and is shown
      // here before the next key can move away from it.
      drawField(field);
      // After the last position is typed the column equals the maximum; the cursor is then held on
      // the last character instead of on the right mark.
      u.screen.locate(FirstRow + field,
                      FieldColumn + 1 + static_cast<int>(std::min(column, maxOf(field) - 1)));
      u.screen.showCursor(true);
      console::Key key = u.keyboard.wait();
      if (key.is(keys::Esc)) return;
      if (key.is(keys::F5)) return save();
      if (key.is(keys::Enter) || key.is(keys::Tab) || key.isExtended(keys::Down)) {
        moveTo(field + 1);
      } else if (key.isExtended(keys::Up) || key.isExtended(keys::ShiftTab)) {
        moveTo(field - 1);
      } else {
        edit(key);
      }
    }
  }
};

}  // namespace

void captionsScreen(UtilityContext& u) {
  Editor editor{u, u.catalogue.labels};
  editor.run();
}

}  // namespace utility_screens

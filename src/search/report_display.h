// ReportDisplay: the form of a run that prints or writes its entries, drawn
// only when the screen can show it.
//
// Every entry such a run outputs is put on the form first: the found-entry
// frame (foundEntry's blanks and legends; not in a range listing), then the
// display routine's steps (entries/entry_form.h), then "PRINTING... " or
// "SAVING TO DISK" at row 20, column 5 (and in a range listing row 20
// cleared again). Drawing that costs many times the report line, and of a
// long run a person sees only the moments the terminal shows the screen. So
// the run keeps the entry's records here and puts the drawing off
// (console::Screen::defer): the screen draws it before anything reads or
// writes over it, and the run completes it when its output ends
// (complete()). The screen and the form (its cells, shown texts, records and
// old keys) then hold exactly what drawing each entry at once would have
// left, in the same order with every other write.
//
// An entry goes through stages, split where the display routine looks at the
// keyboard: begun (the frame and the first display step), its first page's
// fields filled, done (the second page's fields, the first page's cells on
// screen, the label), and in a range listing cleared (row 20 from column 5).
// Each stage is put off as the run reaches it, and drawn after the ones
// drawn before; so a screen seen between stages shows the entry before it
// done and this one as far as it got, as drawing at once.
//
// The second-page record (above level 2) is read where the routine reads it
// when the report prints it (the block formats). The line formats hold none
// of its texts and the first page shows none, so for them only the last
// entry's is read, by complete(): the form's second page then holds it as at
// once. (A failing read is then reported at the end of the run's output,
// after the lines, rather than at the entry.)
//
// The run does the rest itself, at the moments the routine would: the entry
// line, reading the main record, the total, and the cursor and colours each
// stage leaves (begin, finish and clearLabelRow set them). With a screen
// that puts nothing off, everything is drawn and written as the routine
// does, so such a screen is the reference all this is checked against.
#pragma once

#include <array>
#include <string_view>

#include "base/bytes.h"
#include "entries/form_state.h"
#include "shell/context.h"

namespace search {

class ReportDisplay : public console::DeferredDrawing {
 public:
  // `label` is written at row 20, column 5 once an entry is done;
  // `secondPageAtOnce`: each entry's second-page record is read when its
  // first page is filled (the report prints it), else only the last one's.
  ReportDisplay(shell::Context& ctx, entries::FormState& form, std::string_view label,
                bool secondPageAtOnce);
  ~ReportDisplay();  // draws what is still put off
  ReportDisplay(const ReportDisplay&) = delete;
  ReportDisplay& operator=(const ReportDisplay&) = delete;

  // " ENTRY: " and n at row 1, column 60, as the display routine's first
  // step writes it: at once (row 1 is never put off).
  void writeEntryLine(float n);
  // The entry line again, as foundEntry writes it after the output: it is
  // still there (nothing an output writes changes it; a form drawn again
  // after the printer ran out of paper writes it again, the same), so only
  // the cursor goes where writing it leaves it.
  void writeEntryLineAgain();

  // The display of entry n begins, `main` its main record (copied);
  // `framed` with the found-entry frame, which shows the cursor. The entry
  // before is done (or cleared): a display that stopped short ends the run.
  void begin(float n, base::ByteView main, bool framed);
  // The first page's fields are filled (after the look at the keyboard);
  // with secondPageAtOnce the second-page record is read (DosError).
  void firstPageFilled();
  // Done: the rest of the display and the label.
  void finish();
  // The range listing's step after an entry: row 20 blanked from column 5
  // (20 columns) in the colours selected now.
  void clearLabelRow();
  // The end of the run's output (or of a printed sheet): what is put off is
  // drawn, and the second page of the last entry done is read if it was not
  // yet (DosError) and put on the form.
  void complete();

  base::ByteView mainRecord() const { return entry().main; }
  // The current entry's second-page record, with secondPageAtOnce.
  base::ByteView secondPage() const { return entry().second; }

  void draw() override;

 private:
  enum class Stage { None, Begun, FirstPageFilled, Done, Cleared };
  struct Entry {
    std::array<std::uint8_t, catalog::MainRecordLength> main{};
    std::array<std::uint8_t, catalog::SecondPageRecordLength> second{};
    float number = 0;
    bool framed = false;
    bool secondRead = false;  // `second` holds its record
    Stage stage = Stage::None;
    Stage drawn = Stage::None;
    int foreground = 0, background = 0;            // the colours selected when it began
    int clearForeground = 0, clearBackground = 0;  // and when row 20 was cleared
  };
  Entry& entry() { return entries_[current_]; }
  const Entry& entry() const { return entries_[current_]; }
  Entry& previous() { return entries_[current_ ^ 1]; }
  bool hasSecondPage() const;
  void readSecondPage(Entry& e);
  // The current entry has reached `s`: its drawing up to there is put off.
  void reach(Stage s);
  void drawEntry(Entry& e);

  shell::Context& ctx_;
  entries::FormState& form_;
  std::string_view label_;
  bool secondPageAtOnce_;
  std::array<Entry, 2> entries_;
  std::size_t current_ = 0;
  int entryLineRow_ = 1, entryLineEnd_ = 1;  // the cursor after the entry line
};

}  // namespace search

// SearchRun: one run started from the search screen (a search or a listing),
// from its start to its end, and the seam through which its candidates come.
//
// A run takes its candidates from a CandidateWalk: the sequential scan walks
// the entries in number order; an index walk (see index_walk.h) steps
// through a key index. Every candidate then goes the same
// way: the candidate check (status, one waiting key, the matching rule), the
// found entry's output, the user's keys on the monitor, and on to the next
// candidate or to the closing screen.
#pragma once

#include <cstdint>
#include <memory>

#include "catalog/records.h"
#include "catalog/shown_texts.h"
#include "entries/form_state.h"
#include "search/entry_matcher.h"
#include "search/entry_tally.h"
#include "search/output_device.h"
#include "search/report_display.h"
#include "search/report_file.h"
#include "search/search_criteria.h"
#include "search/search_session.h"
#include "shell/context.h"

namespace search {

// Where the search screen goes when a run is over.
struct RunEnd {
  enum Kind {
    OpenScreen,   // openSearchScreen: the screen again, the total kept
    ClearScreen,  // clearSearchScreen: total 0, the screen again
    Shell,        // leave the search screen for a shell entry
    NewEntry,     // leave for the new-entry screen, the typed criteria as its start
  } kind = OpenScreen;
  shell::Next next = shell::Next::showMainMenu;

  static RunEnd openScreen() { return {OpenScreen, shell::Next::showMainMenu}; }
  static RunEnd clearScreen() { return {ClearScreen, shell::Next::showMainMenu}; }
  static RunEnd shellEntry(shell::Next n) { return {Shell, n}; }
  static RunEnd newEntry() { return {NewEntry, shell::Next::showMainMenu}; }
};

enum class RunKind {
  Normal,   // F6, F8: status 2 and the criteria
  Deleted,  // F7: status 9 only, no keys looked at
  Listing,  // F3 and F4: every entry output, no tests
};

enum class Direction { Forward, Backward };

struct SearchRun;

// What a walk gives the run next.
struct WalkStep {
  enum Kind {
    Candidate,  // entry `entry` (its main record in run.candidate) goes through the candidate check
    Output,     // entry `entry` is output without any check (index-order listing)
    End,        // nothing more: the closing screen with the total
    Leave,      // the walk ended the run itself (a prompt or message it showed): `end`
    Again,      // the walk handed over to another (SearchRun::replaceWalk); ask that one
  } kind = End;
  float entry = 0;
  RunEnd end;

  static WalkStep candidate(float n) { return {Candidate, n, {}}; }
  static WalkStep output(float n) { return {Output, n, {}}; }
  static WalkStep finished() { return {End, 0, {}}; }
  static WalkStep leave(RunEnd e) { return {Leave, 0, e}; }
  static WalkStep again() { return {Again, 0, {}}; }
};

// Where candidates come from. next() is continueSearch: the first call starts
// the walk, every later call steps on from the candidate before (Backward only
// for F2 on a found entry, which a walk without direction takes as Forward).
// The run writes the "not found" display (rows 16 and 17 from column 48) once
// for a stretch of candidates that fail; a walk that writes there itself
// ends its step with Leave or Again, after which the run writes it afresh.
class CandidateWalk {
 public:
  virtual ~CandidateWalk() = default;
  virtual WalkStep next(shell::Context& ctx, SearchRun& run, Direction d) = 0;
  // After the entry shown on the form was saved with F5 (an index walk
  // positions itself again). Nothing by default.
  virtual void afterSave(shell::Context&, SearchRun&) {}
};

struct SearchRun {
  // The run writes to the session's report file and tells it when it shows
  // an entry on the form.
  SearchRun(RunKind k, OutputDevice d, SearchCriteria c, float count, SearchSession& session);

  RunKind kind;
  OutputDevice device;
  SearchCriteria criteria;
  EntryMatcher matcher;
  float entryCount;      // taken when the run starts
  ReportFile& report;    // the session's report file (file devices)
  bool& entryShown;      // the session's: set by displayEntry
  int printedLines = 0;  // printer lines on the current sheet (a budget)
  EntryTally tally;
  std::unique_ptr<CandidateWalk> walk;
  // The current candidate's main record, as the walk read it with
  // catalog::viewMainRecord (valid until the next call on the main file).
  base::ByteView candidate;
  // The texts of the entry being output, kept so that each entry reuses them.
  catalog::ShownTexts texts;
  // The form of a printer or file run, made at its first entry.
  std::unique_ptr<ReportDisplay> display;
  // The report line being made, kept so that each entry reuses it.
  std::string line;

  // Hands the run over to `w` from the next step on (the walk in use returns
  // WalkStep::again() after calling it).
  void replaceWalk(std::unique_ptr<CandidateWalk> w) { nextWalk = std::move(w); }
  std::unique_ptr<CandidateWalk> nextWalk;
};

// How an entry is put on the form before it is output.
enum class Display {
  ReadEntry,   // showEntry: read entry n and show it (searches)
  Candidate,   // showEntry on run.candidate, the record the candidate check just read
  ShownRecord  // the display steps alone on run.candidate, read by the caller, its number
               // in nextEntryNumber (range listing: no entry line)
};

// Whether the found-entry frame (search_steps.h) comes before the display.
enum class Frame { None, FoundEntry };

// Shows entry n on the form by the display routine and settles the total so
// that the run counts the entry once; the session then knows an entry was
// shown. False when Esc was waiting, which abandons the display (the run
// continues at restartProgram).
bool displayEntry(shell::Context& ctx, entries::FormState& form, SearchRun& run, float n,
                  Display how);

// The highest entry a run may visit or an index entry may name: the entry
// count taken at the run's start, or the records of the main file when fewer
// (records beyond its end read as empty; a damaged header may hold any count).
double lastEntryOf(shell::Context& ctx, const SearchRun& run);

// Writes out the report file: before every prompt of a run that waits for a key.
void flushReport(SearchRun& run);
// The end of a run's output: the form drawn with the run's last entry (what
// the screen put off), the report file written out and the printer job
// submitted (and so a printed sheet before the sheet-change prompt).
void finishOutput(shell::Context& ctx, SearchRun& run);
// The same when a run is left by a failure: nothing more is raised.
void finishOutputQuietly(shell::Context& ctx, SearchRun& run) noexcept;

}  // namespace search

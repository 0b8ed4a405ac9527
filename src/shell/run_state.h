// RunState: the one run-wide record of the catalogue program.
//
// Created at program start and alive until the program ends; the shell owns
// it and passes it by reference. Nothing else carries state across a reload.
// The names of the catalogue's files live with the catalogue object.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/field_labels.h"

namespace shell {

enum class PageMode { SeveralPages, OnePage };

// Which workflow owns the entry form; the values are the ones the legends,
// the function keys, the save's continuation and the way out are chosen by.
enum class FunctionMode {
  NewEntry = 0,       // entering new entries
  Edit = 1,           // editing a stored entry
  SearchDrawing = 4,  // the search screen is being drawn
  Criteria = 5,       // search criteria are being typed
  SearchRunning = 6,  // a search runs, or a found entry is shown
  IndexListing = 7,   // an index-order listing runs
  DeletedSearch = 8,  // deleted entries are being searched
  ListingSetup = 9,   // an index-order listing is being set up
};

// Modes 6 to 9: the form shows what a search or listing found.
inline bool showsSearchResult(FunctionMode m) {
  return m >= FunctionMode::SearchRunning && m <= FunctionMode::ListingSetup;
}

struct RunState {
  // Catalogue.
  std::string catalogFileName = "STAMPS.DAT";
  std::string catalogDisplayName = "STAMPS";
  bool indexOn = false;
  bool indexOnAtLoad = false;
  float entryCount = 0;
  float nextEntryNumber = 1;
  float lastEntryNumber = 1;
  float memoNextRecord = 1;

  // Level and captions.
  std::int16_t levelCode = 0;
  std::string levelName = "COLLECTOR";
  catalog::FieldLabels labels = catalog::FieldLabels::defaults();

  // Display (the colours are the context's screen kit's).
  PageMode pageMode = PageMode::SeveralPages;
  int menuSelection = 1;
  bool firstPass = true;

  // Work state of the functions, reset each time the main menu is drawn.
  int currentPage = 1;
  bool formDrawn = false;
  bool secondPageDrawn = false;
  int indexStatus = 0;
  FunctionMode functionMode = FunctionMode::NewEntry;
  int nameCorrections = 0;  // the error handler's file-not-found corrections in a row
  double totalValue = 0;
  int scanStep = 1;

  void resetWorkState() {
    currentPage = 1;
    formDrawn = false;
    secondPageDrawn = false;
    indexStatus = 0;
    functionMode = FunctionMode::NewEntry;
    nameCorrections = 0;
    totalValue = 0;
    scanStep = 1;
  }
};

}  // namespace shell

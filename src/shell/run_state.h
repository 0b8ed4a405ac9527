// RunState: the one run-wide record of the catalogue program.
//
// Created at program start and alive until the program ends; the shell owns
// it and passes it by reference. Nothing else carries state across a reload.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/field_labels.h"
#include "shell/file_names.h"

namespace shell {

enum class PageMode { SeveralPages, OnePage };

struct RunState {
  // Catalogue and files.
  std::string catalogFileName = "STAMPS.DAT";
  std::string catalogDisplayName = "STAMPS";
  CatalogFileSet fileSet;
  bool indexOn = false;
  bool indexOnAtLoad = false;
  std::array<int, 3> indexHandles{};  // catalogue number, country, denomination; 0 = not open
  float entryCount = 0;
  float nextEntryNumber = 1;
  float lastEntryNumber = 1;
  float memoNextRecord = 1;

  // Level and captions.
  std::int16_t levelCode = 0;
  std::string levelName = "COLLECTOR";
  FieldLabels labels = FieldLabels::defaults();

  // Display.
  int foregroundColor = 7;
  int backgroundColor = 0;
  int accentColor = 7;
  PageMode pageMode = PageMode::SeveralPages;
  int menuSelection = 1;
  bool firstPass = true;

  // Work state of the functions, reset each time the main menu is drawn.
  int currentPage = 1;
  bool formDrawn = false;
  bool secondPageDrawn = false;
  int indexStatus = 0;
  int functionMode = 0;  // also counts the error handler's file-name corrections
  double totalValue = 0;
  int scanStep = 1;

  void resetWorkState() {
    currentPage = 1;
    formDrawn = false;
    secondPageDrawn = false;
    indexStatus = 0;
    functionMode = 0;
    totalValue = 0;
    scanStep = 1;
  }
};

}  // namespace shell

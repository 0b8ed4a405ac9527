// Switching catalogues (menu item 5), choosing the level (item 6), the digit
// message, the loading notice and start-up from unusual settings.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/faults.h"
#include "support/test_program.h"

namespace {

using testing_support::TestProgram;

// Gives the 14-byte name field at offset 4 of the 22-byte settings record 1. Padding spaces are
// kept, so expected names have to be written 14 characters wide.
std::string storedName(const TestProgram& p) {
  return base::getText(p.record("CATSETUP.SET", 22, 1), 4, 14);
}

TEST(FileNameScreen, SwitchingToCoinsCreatesItsFiles) {
  TestProgram p;
  // The 5 picks the menu item, then the name is typed. The script ends back at the menu, whose
  // line for item 5 shows the new name.
  p.run("5COINS<Enter>");
  EXPECT_EQ(storedName(p), "COINS.DAT     ");
  EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ COINS     ] ");
  EXPECT_TRUE(p.exists("COINS.DAT"));
  EXPECT_TRUE(p.exists("COINS.MDR"));
  EXPECT_FALSE(p.exists("COINS.DA2"));
  // The second run works on COINS without naming it, because the first one stored the name. The
  // .DA2 file appears only once level 3 is chosen.
  p.run("6<F3>");
  EXPECT_TRUE(p.exists("COINS.DA2"));
}

TEST(FileNameScreen, TheDialogue) {
  TestProgram p;
  // The snapshot is taken between the 5 and the typed name, so it holds the dialogue before any
  // input.
  p.run("5<snap>ABC<Enter>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  std::istringstream lines(p.snapshots[0]);
  std::string l1, l2, l3;
  // The second row is read only to reach the third.
  std::getline(lines, l1), std::getline(lines, l2), std::getline(lines, l3);
  EXPECT_EQ(l1.substr(0, 24), "Current Filename: STAMPS");
  EXPECT_EQ(l3.substr(0, 34), "Enter drive and file name to use: ");
}

TEST(FileNameScreen, AcceptedAndRefusedNames) {
  struct Case {
    std::string typed;
    bool accepted;
    std::string stored;      // when accepted
    std::string lengthLine;  // the LENGTH line, when one is written
  };
  // Eight characters are the limit: ABCDEFGH passes, and ABCDEFGHI is refused before a LENGTH line
  // is written. A dot is refused, and so is the 2 in STAMPS2, though the 0 in STAMPS0 is let
  // through. An empty answer keeps the current name and still stores it.
  const Case cases[] = {
      {"ABCDEFGH", true, "ABCDEFGH.DAT  ", "SAVING NEW NAME... LENGTH  8  VERIFY ABCDEFGH  "},
      {"ABCDEFGHI", false, "", "SAVING NEW NAME... "},
      {"STAMPS2", false, "", "SAVING NEW NAME... LENGTH  7  VERIFY STAMPS2  "},
      {"STAMPS0", true, "STAMPS0.DAT   ", ""},
      {"COINS.X", false, "", "SAVING NEW NAME... LENGTH  7  VERIFY COINS.X  "},
      {"coins", true, "coins.DAT     ", ""},  // stored as typed
      {"", true, "STAMPS.DAT    ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TestProgram p;
    p.run("5" + c.typed + "<Enter>");
    if (c.accepted) {
      EXPECT_EQ(storedName(p), c.stored);
      EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    } else {
      // A refused name never reaches the settings file, which does not even get its first record.
      EXPECT_TRUE(p.fileBytes("CATSETUP.SET").empty());
      EXPECT_EQ(p.row(5).substr(0, c.lengthLine.size()), c.lengthLine);
      EXPECT_EQ(p.row(6).substr(0, 41), "INVALID FILENAME. ENTER ANOTHER FILENAME.");
      EXPECT_EQ(p.row(8).substr(0, 24), "Current Filename: STAMPS");  // further down
      EXPECT_EQ(p.row(10).substr(0, 34), "Enter drive and file name to use: ");
    }
  }
}

// A stored name whose companions would be good names while it is not (the
// companions overwrite its extension) is refused as a bad name before any
// file is made, with the indexes on; the user then names another catalogue.
TEST(FileNameScreen, AStoredNameWithABadCharacterMakesNoFile) {
  for (std::string name : {"C:../ESC.DAT", "AB.X/Y", "X.D:T", "A\\B.DAT", "C:/ETC.DAT"}) {
    SCOPED_TRACE(name);
    testing_support::CatalogueProgram p;
    // The bad name is put straight into record 1, because the program has to meet it at start-up
    // and not through the file name screen.
    base::Bytes colours(22, 0);
    base::putWord(colours, 0, 7);
    base::putText(colours, 4, 14, name);
    p.writeRecord("CATSETUP.SET", 22, 1, colours);
    // The first word of record 2 turns the indexes on, so index files would be among those made if
    // the name were accepted.
    base::Bytes indexOn(22, 0);
    base::putWord(indexOn, 0, 1);
    p.writeRecord("CATSETUP.SET", 22, 2, indexOn);
    // The snapshot catches the error screen, x answers its "Push any key", and COINS goes to the
    // file name screen that follows.
    p.run("<snap>xCOINS<Enter>");
    ASSERT_EQ(p.snapshots.size(), 1u);
    std::istringstream rows(p.snapshots[0]);
    std::string row;
    // Each pass overwrites row, which leaves the tenth row of the screen in it.
    for (int r = 1; r <= 10; ++r) std::getline(rows, row);
    EXPECT_EQ(row.substr(0, 35), "Push any key to change filename... ");
    EXPECT_NE(p.snapshots[0].find("ERROR CODE:  64 "), std::string::npos);
    EXPECT_EQ(storedName(p), "COINS.DAT     ");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(p.dir()))
      files.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"CATSETUP.SET", "COINS.DAT", "COINS.MDR"}));
    // Looked for in the parent folder, where "../" would lead. The name .MDRSC.DAT is what
    // "../ESC.DAT" becomes when ".MDR" is laid over its first four characters.
    for (const char* stray : {"ESC.DAT", "ESC.MDR", "ESC.DA2", ".MDRSC.DAT"})
      EXPECT_FALSE(std::filesystem::exists(p.dir().parent_path() / stray)) << stray;
  }
}

TEST(FileNameScreen, DriveLettersMapToFolders) {
  TestProgram p;
  std::filesystem::create_directory(p.dir() / "a-drive");
  // The folder for drive A comes from this variable, so it has to be set before the run.
  p.env["STAMPS_DRIVE_A"] = (p.dir() / "a-drive").string();
  p.run("5A:ABCDEFGH<Enter>");
  // Drive, eight letters and extension make 2 + 8 + 4 = 14 characters, which exactly fills the
  // stored field.
  EXPECT_EQ(storedName(p), "A:ABCDEFGH.DAT");
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "a-drive" / "ABCDEFGH.DAT"));
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "a-drive" / "ABCDEFGH.MDR"));
}

TEST(FileNameScreen, EscAndF10KeepTheOpenCatalogue) {
  // The script for Esc goes on with an Enter; F10 leaves the screen by itself.
  for (std::string keys : {"<Esc><Enter>", "<F10>"}) {
    TestProgram p;
    p.run("5" + keys);
    EXPECT_TRUE(p.fileBytes("CATSETUP.SET").empty());
    EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ STAMPS    ] ");
  }
}

TEST(FileNameScreen, AnUnmappedDriveLeadsBackToTheFileNameScreen) {
  TestProgram p;
  // No folder is set for drive B, so opening the catalogue fails with 76. The x answers the error
  // screen and leads to the file name screen.
  p.run("5B:COINS<Enter><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("ERROR CODE:  76 "), std::string::npos);
  EXPECT_NE(p.snapshots[0].find("THE SPECIFIED FILE OR DISK DRIVE DOES NOT EXIST."),
            std::string::npos);
  // The name that failed is shown as the current one. The 24 characters compared end just before
  // its S.
  EXPECT_EQ(p.row(1).substr(0, 24), "Current Filename: B:COIN");
}

TEST(DigitMessage, AStoredNameWithADigitGoesToTheFileNameScreen) {
  TestProgram p;
  base::Bytes rec1(22, 0);
  // Stored directly, since the file name screen itself refuses STAMPS2.
  base::putText(rec1, 4, 14, "STAMPS2.DAT");
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
  p.run("<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  std::istringstream lines(p.snapshots[0]);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  // rows counts from 0 and p.row from 1, so rows[4] is row 5 of the screen.
  EXPECT_EQ(rows[4].substr(0, 35), "You are using filename: STAMPS2.DAT");
  EXPECT_EQ(rows[6].substr(0, 38), "Numbers may not be used in a filename.");
  EXPECT_EQ(rows[8].substr(0, 25), "Push any key for menu... ");
  // Once the x has answered the message, the program is at the file name screen and not at the
  // menu the message speaks of.
  EXPECT_EQ(p.row(1).substr(0, 25), "Current Filename: STAMPS2");
}

TEST(StartUp, AHighBitCharacterInTheNameSelectsTheDefaultFiles) {
  TestProgram p;
  base::Bytes rec1(22, 0);
  base::putText(rec1, 4, 14,
                "CO\x9A"
                "INS.DAT");
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
  p.run("");
  // A byte above 0x7F in the stored name makes the program fall back to STAMPS without asking the
  // user.
  EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ STAMPS    ] ");
  EXPECT_TRUE(p.exists("STAMPS.DAT"));
  EXPECT_EQ(storedName(p),
            "CO\x9A"
            "INS.DAT    ");  // the stored field is left as it was
}

TEST(StartUp, ACorruptNameAndOddColours) {
  TestProgram p;
  base::Bytes rec1(22, 0);
  base::putWord(rec1, 0, 31);
  base::putWord(rec1, 2, 31);
  // The leading space makes the name unusable, and both colour words hold 31, so the name and the
  // colours need correcting in the same start.
  base::putText(rec1, 4, 14, " COINS.DAT");
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
  p.run("");
  EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ STAMPS    ] ");
  // Read at the first character of the menu's prompt: 0x07 is the plain light grey on black of
  // text mode.
  EXPECT_EQ(p.attribute(18, 30), 0x07);
  EXPECT_EQ(p.record("CATSETUP.SET", 22, 1), rec1);  // corrections are for the run only
}

TEST(StartUp, LoadingNoticeOnlyAfterReloads) {
  // Look at row 1 of the active page when the settings file is opened.
  auto watch = [](TestProgram& p, std::vector<std::string>& seen) {
    // The lambda keeps references to p and seen, so both must live until the run is over.
    p.faultHook = [&p, &seen](const platform::FileOp& op) {
      if (op.kind == platform::FileOp::Open && op.dosName == "CATSETUP.SET")
        seen.push_back(p.screen().pageRowText(p.screen().activePage(), 1).substr(0, 26));
      // Returning 0 makes the hook a mere observer: no operation fails because of it.
      return 0;
    };
  };
  TestProgram p;
  std::vector<std::string> seen;
  watch(p, seen);
  // F1 is the toggle behind the second and third openings; 6 and F3 store a level, which causes
  // the fourth.
  p.run("<F1>6<F3>");
  // Openings: first start; the toggle's own; the settings reload after it; the
  // catalogue restart after a level was stored.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::string(26, ' '));  // page 1, cleared, no notice at the first start
  EXPECT_NE(seen[2], " - LOADING NEW SETTINGS - ");  // a settings reload skips the key set-up
  EXPECT_EQ(seen[3], " - LOADING NEW SETTINGS - ");
}

TEST(LevelScreen, FunctionKeysStoreTheLevelWord) {
  struct Case {
    std::string key;
    std::int16_t word;
    std::string menu;
    bool secondPageFile;
  };
  const Case cases[] = {{"<F1>", 1, "COLLECTOR   ", false},
                        {"<F3>", 3, "ADVANCED    ", true},
                        {"<F5>", 5, "DESCRIPTION ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TestProgram p;
    // The 17-byte record holds the level word at 0 and the entry count as an eight-byte MBF double
    // at 2 to 9. The marker at 10 is the first byte after them, so it shows whether storing a
    // level disturbs the rest of the record.
    base::Bytes rec1(17, 0);
    base::putMbfDouble(rec1, 2, 42);
    rec1[10] = 0x5A;
    p.writeRecord("STAMPS.MDR", 17, 1, rec1);
    p.run("6" + c.key);
    base::Bytes after = p.record("STAMPS.MDR", 17, 1);
    EXPECT_EQ(base::getWord(after, 0), c.word);
    EXPECT_EQ(base::getMbfDouble(after, 2), 42);  // the entry count stays
    EXPECT_EQ(after[10], 0x5A);
    EXPECT_EQ(p.text(15, 28, 28), " <6> Level [ " + c.menu + " ] ");
    // Levels 3 and 5 need the second page's file; level 1 must not create it.
    EXPECT_EQ(p.exists("STAMPS.DA2"), c.secondPageFile);
  }
}

TEST(LevelScreen, LayoutAndOtherKeysChangeNothing) {
  TestProgram p;
  p.run("6<snap><Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  std::istringstream lines(p.snapshots[0]);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  // Compared in bytes: each arrow takes three in UTF-8, so 24 characters of text and two arrows
  // make 30.
  EXPECT_EQ(rows[0].substr(0, 30), "◄ SELECT OPERATING LEVEL ►");
  EXPECT_EQ(rows[4].substr(0, 27), "Current level is: COLLECTOR");
  EXPECT_EQ(rows[6].substr(0, 14), "F1 - Collector");
  EXPECT_EQ(rows[8].substr(0, 13), "F3 - Advanced");
  EXPECT_EQ(rows[10].substr(0, 16), "F5 - Description");
  EXPECT_EQ(rows[14].substr(0, 12), "Select One: ");
  // Leaving with Esc stores no level word, so the file stays empty although the menu shows
  // COLLECTOR.
  EXPECT_TRUE(p.fileBytes("STAMPS.MDR").empty());
  EXPECT_EQ(p.text(15, 28, 28), " <6> Level [ COLLECTOR    ] ");
}

TEST(LevelScreen, AStoredWordOfSixIsAnError) {
  TestProgram p;
  base::Bytes rec1(17, 0);
  // Six lies outside the words the function keys store, which are 1, 3 and 5.
  base::putWord(rec1, 0, 6);
  p.writeRecord("STAMPS.MDR", 17, 1, rec1);
  // The script ends while the level screen is waiting for a key, so its message can be read
  // straight from the screen.
  p.run("6");
  EXPECT_EQ(p.row(5).substr(0, 63),
            "Current level is: THERE IS AN ERROR - SELECT AN OPERATING LEVEL");
  // An empty script goes only as far as the menu, which shows how the same stored word appears
  // there.
  p.run("");
  EXPECT_EQ(p.text(15, 28, 28), " <6> Level [ NOT SET      ] ");
  EXPECT_TRUE(p.exists("STAMPS.DA2"));  // behaves like Description
}

}  // namespace

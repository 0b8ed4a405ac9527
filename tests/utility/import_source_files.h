// The small files of other programs' exports and spreadsheets that the
// import's tests bring in: each source's header row as that program writes
// it, and a few rows with accents, a long description, a decimal comma, a
// purchase date, an empty row and a column of no field of the catalogue,
// written as that program writes its CSV files.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace utility_test {

using Cells = std::vector<std::string>;

// How a program writes its CSV file.
struct Writer {
  // Put whole between cells, but searched character by character when csvLine decides on quotes.
  // Each writer here uses a single character.
  std::string separator = ",";
  // Follows the header and each row, the last one too. The lines in before and after don't get it
  // and carry their own line ends.
  std::string rowEnd = "\n";
  // WhereNeeded quotes a cell that holds the separator, a quote or a line end; Always quotes empty
  // cells as well; Never writes the cell bare, so a cell with the separator in it would be read as
  // two.
  enum { WhereNeeded, Always, Never } quoting = WhereNeeded;
  // Written as they stand, with no quoting or line end added. The line ends in before move the
  // header row down, and a Source's sourceLine has to name the line where it ends up.
  std::string before, after;  // lines around the rows (notes, a closing line)
};

// Joins the cells with separators and closes the line. Empty cells keep their separators, so a row
// of 10 empty cells under ";" gives nine semicolons and the row end, not a blank line.
inline std::string csvLine(const Cells& cells, const Writer& w) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += w.separator;
    const std::string& c = cells[i];
    // The same amount is quoted or not depending on the writer: 12,50 needs quotes between commas
    // but none between semicolons or tabs. A quote inside the cell is reason enough too, whatever
    // the separator.
    const bool quote = w.quoting == Writer::Always ||
                       (w.quoting == Writer::WhereNeeded &&
                        c.find_first_of(w.separator + "\"\r\n") != std::string::npos);
    // With Never, quotes in the text go out single and undoubled, as in GCstar's last column,
    // where the cell itself begins with a quote.
    if (!quote) {
      line += c;
      continue;
    }
    line += '"';
    // A quote within a quoted cell is doubled so that it doesn't end the cell: A "nice" one
    // becomes "A ""nice"" one". Going byte by byte leaves accents whole, since no byte of a longer
    // UTF-8 character equals a quote.
    for (char ch : c) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    line += '"';
  }
  return line + w.rowEnd;
}

// One source's file together with what its import must give. The test writes file() to disk,
// imports it and compares the export with rows and first. sources() fills the members by position,
// so a change of their order must be made there too.
struct Source {
  const char* what;
  Writer writer;
  // Also names the memo items: a text that goes to the memo is looked for as "Column: text", with
  // the column's name from here.
  Cells header;
  // Each row is as wide as the header, because the test takes the header's name at each cell's
  // index. Rows with no text are left out when the entries are counted.
  std::vector<Cells> rows;                   // an empty row among them
  // Compared whole with the second item of the dry run's report, so it changes whenever the lines
  // before the header do.
  std::string sourceLine;                    // of the dry run
  // Values as exported, not as in the file: 12,50 is 12.50 here, 2019-03-14 gives 2019, and "Mint
  // never hinged" is cut to "Mint never". Columns left out aren't compared here, but a name that
  // the export lacks makes the test's lookup throw.
  std::map<std::string, std::string> first;  // the first entry's fields, by export column
  // Empty when the source has no such mark; the test then replaces nothing.
  std::string lineBreakMark;                 // stands for a line break in the texts

  std::string file() const {
    // The header goes through csvLine like the rows, so Colnect's column names are quoted too.
    std::string out = writer.before + csvLine(header, writer);
    for (const Cells& r : rows) out += csvLine(r, writer);
    return out + writer.after;
  }
};

// The names of a header row, "|" between them.
inline Cells names(const std::string& joined) {
  // Starts with one empty name so that back() is valid for the first character. Each bar opens
  // another name, so two bars in a row would give an empty one.
  Cells out(1);
  for (char c : joined) {
    if (c == '|')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The pieces are joined before they are split, so each later piece begins with a bar. Without it
// "Color" and "Scott#" would become one name and the columns after them would shift by one.
inline const Cells TellicoHeader = names(
    "Title|Description|Denomination|Currency|Country|Issue Year|Color"
    "|Scott#|Grade|Cancelled|Hinged|Centering|Gummed|Purchase Date"
    "|Purchase Price|Location|Gift|Image|Comments|ID|Date Created"
    "|Date Modified");

// "Comments" stands twice, as columns 16 and 26, so cells must be matched by position and not by
// name. The first one fills COMMENT in the expected entry.
inline const Cells GcstarHeader = names(
    "Name|Country|Year|Catalog|Number|Topic|Serie|Designer|Type|Format"
    "|Description|Color|Gum|Perforation|Perforation size|Comments|Grade"
    "|Status|Gum condition|Face value|Mint value|Used value|Purchased date"
    "|Quantity|History|Comments");

inline const Cells ColnectHeader = names(
    "Name|Country|Series|Catalog Codes|Issued on|Expiry date|Width|Height"
    "|Watermark|Format|Emission|Perforation|Printing|Paper|Gum|Ord Mi"
    "|Ord Sn|Ord Yt|Ord Sg|Currency|FaceValue|Print run|Colors|Designers"
    "|Printers|Themes|Description|Link|Parent Item|Variant"
    "|Overprint Variant|Score|Accuracy|List|Quantity|Condition|Public Note"
    "|Private Note");

// The count is given by hand and must equal the header's width: 22, 26, 38, 10 and 8 in the files
// below.
inline Cells emptyRow(std::size_t n) { return Cells(n, ""); }

// The files, one a source.
inline std::vector<Source> sources() {
  Writer tellico;
  // As nothing is quoted, no cell of this source may hold a semicolon or a line end. Decimal
  // commas do no harm.
  Writer gcstar{";", "\n", Writer::Never, "", ""};
  Writer colnect{",", "\n", Writer::Always,
                 "\"Colnect Stamps list of a collector\"\n\"Exported on 2024-03-01\"\n\n",
                 "\"END of Stamps list\"\n"};
  Writer semicolons{";", "\r\n", Writer::WhereNeeded, "\xEF\xBB\xBF", ""};
  Writer tabs{"\t", "\n", Writer::WhereNeeded, "", ""};
  // The expected fields of each source belong to its first row, so a new row goes after that one
  // or the fields change with it.
  return {
      {"Tellico",
       tellico,
       TellicoHeader,
       {{"1849 Cérès 20c",
         "Cérès, tête à gauche",
         "20c",
         "Franc",
         "France",
         "1849",
         "Black",
         "3",
         "Fine",
         "true",
         "Hinged",
         "Average",
         "true",
         "2019-03-14",
         "12,50",
         "Album 1",
         "",
         "",
         "Premier timbre de France",
         "1",
         "2019-03-15",
         "2020-01-02"},
        emptyRow(22),
        {"1903 Semeuse 10c",
         "Semeuse lignée, fond plein, dentelé 14 x 13½, papier GC, impression typographique",
         "10c",
         "Centime",
         "France",
         "1903",
         "Red",
         "138",
         "Very Fine",
         "",
         "Unhinged",
         "Superb",
         "",
         "2021-11-02",
         "€ 3,75",
         "Stock book 2",
         "true",
         "",
         "Bought with \"its\" twin, both",
         "2",
         "2021-11-03",
         "2021-11-05"},
        {"1850 Österreich 9 Kr",
         "Wappen",
         "9 Kr",
         "Kreuzer",
         "Österreich",
         "1850",
         "Blue",
         "5",
         "",
         "true",
         "",
         "",
         "",
         "",
         "N/A",
         "",
         "",
         "",
         "",
         "3",
         "2022-01-10",
         "2022-01-11"}},
       "SOURCE: TELLICO (STAMP COLLECTION). HEADER ROW ON LINE 1.",
       {{"CATALOG #", "3"},
        {"COUNTRY", "France"},
        {"DENOMINATION", "20c"},
        {"YEAR", "1849"},
        {"DESCRIPTION", "Cérès, tête à gauche"},
        {"CONDITION", "Fine"},
        {"GUM CONDITION", "Hinged"},
        {"COMMENT", "Premier timbre de France"},
        {"STORED", "Album 1"},
        {"YEAR PURCH.", "2019"},
        {"COST", "12.50"}},
       ""},
      {"GCstar",
       gcstar,
       GcstarHeader,
       {{"Marianne de Gandon",
         "France",
         "1945",
         "Yvert et Tellier",
         "716",
         "Marianne",
         "Marianne de Gandon 1945",
         "Pierre Gandon",
         "Regular",
         "Single",
         "Timbre d'usage courant<br/>gravé en taille-douce",
         "Vert",
         "Original gum",
         "Comb perforation",
         "14 x 13,5",
         "Légèrement décentré",
         "Very fine",
         "Owned",
         "Mint never hinged",
         "1,50 F",
         "0,60",
         "0,20",
         "14/05/1998",
         "2",
         "Acheté à la bourse de Lyon",
         "\"Cadre\" un peu large"},
        emptyRow(26),
        {"Semeuse camée",
         "France",
         "1907",
         "Yvert et Tellier",
         "138",
         "Allégorie",
         "Semeuse",
         "Oscar Roty",
         "Regular",
         "Sheet",
         "Semeuse camée sur fond plein, sol sous les pieds, type II, dentelure 14 x 13½, papier GC",
         "Rouge",
         "",
         "",
         "",
         "",
         "Fine",
         "Owned",
         "",
         "10 c",
         "2,00",
         "0,10",
         "01/02/2003",
         "1",
         "",
         ""}},
       "SOURCE: GCSTAR (STAMP COLLECTION). HEADER ROW ON LINE 1.",
       {{"CATALOG #", "716"},
        {"COUNTRY", "France"},
        {"DENOMINATION", "1,50 F"},
        {"YEAR", "1945"},
        {"DESCRIPTION", "Marianne de Gandon"},
        {"VALUE", "0.60"},
        {"TYPE", "Regular"},
        {"CONDITION", "Very fine"},
        {"GUM CONDITION", "Mint never"},
        {"COMMENT", "Légèrement décentré"},
        {"YEAR PURCH.", "1998"},
        {"QUANTITY", "2"}},
       "<br/>"},
      {"Colnect",
       colnect,
       ColnectHeader,
       {{"Penny Black",
         "United Kingdom of Great Britain & Ireland",
         "Queen Victoria",
         "Mi:GB 1, Sn:GB 1, Yt:GB 1, Sg:GB 2",
         "1840-05-06",
         "",
         "19",
         "23",
         "Small Crown",
         "Stamp",
         "Definitive",
         "Imperforate",
         "Recess",
         "",
         "Original gum",
         "1",
         "1",
         "1",
         "2",
         "Penny",
         "1",
         "68,808,000",
         "Black",
         "William Wyon",
         "Perkins, Bacon & Petch",
         "Famous People | Royalty",
         "The world's first adhesive postage stamp used in a public postal system.",
         "https://colnect.com/en/stamps/stamp/5066",
         "",
         "",
         "",
         "0",
         "Exact",
         "Have",
         "1",
         "Used",
         "Four margins",
         "Bought at auction"},
        {"Inverted Jenny",
         "United States of America",
         "Curtiss Jenny",
         "Sc:US C3a",
         "1918-05-13",
         "",
         "",
         "",
         "",
         "Stamp",
         "Airmail",
         "11",
         "Engraving",
         "",
         "",
         "",
         "",
         "",
         "",
         "Cent",
         "24",
         "100",
         "Carmine rose, blue",
         "Clair Aubrey Huston",
         "Bureau of Engraving and Printing",
         "Aircraft",
         "Inverted center error.",
         "https://colnect.com/en/stamps/stamp/9999",
         "",
         "Inverted",
         "",
         "",
         "",
         "Want",
         "",
         "",
         "",
         ""},
        emptyRow(38)},
       "SOURCE: COLNECT (STAMP LIST). HEADER ROW ON LINE 4 (THE 3 LINES BEFORE IT PASSED OVER).",
       {{"CATALOG #", "Mi:GB 1,"},
        {"COUNTRY", "United Kingdom"},
        {"DENOMINATION", "1"},
        {"YEAR", "1840"},
        {"DESCRIPTION", "Penny Black"},
        {"TYPE", "Definitive"},
        {"CONDITION", "Used"},
        {"GUM CONDITION", "Original"},
        {"COMMENT", "Four margins"},
        {"QUANTITY", "1"}},
       ""},
      {"a spreadsheet with semicolons",
       semicolons,
       {"Country", "Year of issue", "Cat. No.", "Description", "Face value", "Price",
        "Purchase date", "Album", "Notes", "Colour"},
       {{"Deutschland", "1949", "Mi 113",
         "Goethe, Jahrestag des Geburtstages, 30 Pf – blau, sehr schöner Stempel", "30 Pf",
         "1.250,00", "03.07.2015", "Album 2", "Geerbt vom Großvater", "Blau"},
        emptyRow(10),
        {"Österreich", "1850", "ANK 1", "Wappen", "1 Kr", "€ 3,75", "2015", "Album 1", "", "Gelb"},
        {"Schweiz", "1862", "SBK 22", "Helvetia sitzend", "2 Rp", "N/A", "", "", "", ""}},
       "SOURCE: A SPREADSHEET. HEADER ROW ON LINE 1.",
       {{"CATALOG #", "Mi 113"},
        {"COUNTRY", "Deutschland"},
        {"DENOMINATION", "30 Pf"},
        {"YEAR", "1949"},
        {"DESCRIPTION", "Goethe, Jahrestag des Geburtstages, 30 Pf - blau, sehr"},
        {"VALUE", "1250.00"},
        {"COMMENT", "Geerbt vom Großvater"},
        {"STORED", "Album 2"},
        {"YEAR PURCH.", "2015"}},
       ""},
      {"a spreadsheet with tabs",
       tabs,
       {"Country", "Year", "Catalog No", "Description", "Value", "Quantity", "Storage", "Remarks"},
       {{"France", "1900", "A1", "Sower, red", "12,50", "3", "Box 1", "A \"nice\" one"},
        emptyRow(8),
        {"Italia", "1901", "B2", "Re Vittorio Emanuele III", "$3", "1", "", ""}},
       "SOURCE: A SPREADSHEET. HEADER ROW ON LINE 1.",
       {{"CATALOG #", "A1"},
        {"COUNTRY", "France"},
        {"YEAR", "1900"},
        {"DESCRIPTION", "Sower, red"},
        {"VALUE", "12.50"},
        {"QUANTITY", "3"},
        {"STORED", "Box 1"},
        {"COMMENT", "A \"nice\" one"}},
       ""},
  };
}

}  // namespace utility_test

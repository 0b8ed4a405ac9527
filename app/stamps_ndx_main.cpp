// stamps-ndx: a command-line tool for people who maintain catalogues, to
// create, inspect, change, check and rebuild NDX index files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/key_index.h"
#include "index/ndx_key_text.h"

namespace {

// Exit statuses: 1 for failed work or a faulty index, 2 for wrong arguments or input lines. The
// index's own result codes go to standard error and do not become the status.
constexpr int Failed = 1;
constexpr int Usage = 2;

constexpr const char* Help =
    R"(stamps-ndx: create, inspect, change, check and rebuild NDX index files

usage: stamps-ndx COMMAND FILE [ARGUMENTS]
       stamps-ndx --help | --version

  create FILE KEYLEN [--unique] [--expr TEXT]
        create an empty index with keys of KEYLEN bytes (1 to 100); --unique
        refuses equal keys; --expr stores TEXT as the key expression
  add FILE KEY RECNO
        add KEY with record number RECNO, after any entries with an equal key
  delete FILE KEY RECNO
        remove the first entry with KEY and record number RECNO
  find FILE KEY [--all]
        show the first entry that begins with KEY; with --all also every
        following entry while it begins with KEY
  dump FILE
        show the header fields (lines beginning with "# "), then one line
        KEY|RECNO per entry in key order
  check FILE
        walk the whole index: prints "ok" (exit 0), or the first fault found
        (exit 1)
  build FILE KEYLEN [--unique] [--expr TEXT]
        write a new index (replacing FILE) from KEY|RECNO lines on standard
        input, in one pass; equal keys keep the order of the lines

FILE follows the index name rules: blanks are dropped, letters become
capitals and ".NDX" is added when the name has no "."; an existing file is
found ignoring case, a new one is created with the name in capitals.

Keys are shown and typed as UTF-8 and stored as code page 437 characters.
For add, delete and build a key shorter than the key length is filled with
blanks; find compares only as many characters as KEY has. A KEY|RECNO line
splits at its last "|".

Every failure prints the result code and its meaning and exits with 1;
wrong arguments exit with 2.
)";

int usage(const std::string& why) {
  std::cerr << "stamps-ndx: " << why << "\n(stamps-ndx --help explains the commands)\n";
  return Usage;
}

int failure(std::int16_t code) {
  std::cerr << "stamps-ndx: error " << code << ": " << ndx::codeMeaning(code) << "\n";
  return Failed;
}

// rest holds the plain words after command and file. expr stays unset when the option was not
// typed; createOptions then uses an empty expression.
struct Args {
  std::string command, file;
  std::vector<std::string> rest;
  bool unique = false, all = false;
  std::optional<std::string> expr;
};

// Options may stand before, between or after the plain words and are accepted here whatever the
// command is.
std::optional<Args> parse(int argc, char** argv, std::string& why) {
  Args a;
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--unique")
      a.unique = true;
    else if (s == "--all")
      a.all = true;
    else if (s == "--expr" && i + 1 < argc)
      a.expr = argv[++i];
    else if (s.rfind("--", 0) == 0 && s.size() > 2) {
      // A final --expr also ends up here, as no text follows it to take. A lone "--" does not,
      // having just two characters, and counts as a plain word, as does "-5" with its single dash.
      why = "unknown option " + s;
      return {};
    } else
      plain.push_back(s);
  }
  if (plain.size() < 2) {
    why = "a command and a file are needed";
    return {};
  }
  a.command = plain[0];
  a.file = plain[1];
  a.rest.assign(plain.begin() + 2, plain.end());
  return a;
}

// The key bytes for a typed key, filled with blanks to `width` when given.
std::optional<std::string> typedKey(const std::string& text, std::size_t width = 0) {
  std::optional<std::string> key = ndx::utf8ToKey(text);
  // Only short keys change: "AB" with width 5 becomes "AB" and three blanks, while a longer key is
  // returned at its full length. With the default width 0 nothing is added, which lets find
  // compare a bare prefix.
  if (key && key->size() < width) key->append(width - key->size(), ' ');
  return key;
}

std::optional<double> number(const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "12x" is refused while "1e3" gives 1000. The empty test is
  // needed because strtod then stops at the closing zero and would look like a good 0.
  if (text.empty() || *end != '\0') return std::nullopt;
  return v;
}

std::string line(const std::string& key, double record) {
  return ndx::keyToUtf8(key) + "|" + std::to_string(static_cast<unsigned long long>(record));
}

// An open index that closes itself.
struct Opened {
  ndx::KeyIndex index;
  int handle = 0;
  ndx::IndexInfo info;
  ~Opened() {
    // Zero means that no index was opened. Otherwise an early return after a successful open still
    // closes the index here, though the result code is lost.
    if (handle) index.close(handle);
  }
  std::int16_t open(const std::string& file, int mode, const ndx::CreateOptions* c = nullptr) {
    // Callers pass mode 0 for an existing index, 1 to create one and 2 to build one; modes 1 and 2
    // come with create options.
    return index.open(file, mode, handle, &info, c);
  }
  std::int16_t close() { return index.close(handle); }
};

std::optional<ndx::CreateOptions> createOptions(const Args& a, std::string& why) {
  if (a.rest.size() != 1) {
    why = "give FILE and KEYLEN";
    return {};
  }
  std::optional<double> length = number(a.rest[0]);
  if (!length) {
    why = "KEYLEN must be a number";
    return {};
  }
  ndx::CreateOptions c;
  c.keyLength = static_cast<int>(*length);
  c.unique = a.unique;
  c.keyExpression = a.expr.value_or("");
  return c;
}

int runCreate(const Args& a) {
  std::string why;
  std::optional<ndx::CreateOptions> c = createOptions(a, why);
  if (!c) return usage(why);
  Opened o;
  if (std::int16_t rc = o.open(a.file, 1, &*c); rc) return failure(rc);
  // Closed by hand because a failure while closing must reach the exit status; the destructor
  // would drop it.
  std::int16_t rc = o.close();
  return rc ? failure(rc) : 0;
}

int runChange(const Args& a, bool adding) {
  if (a.rest.size() != 2) return usage("give FILE, KEY and RECNO");
  std::optional<double> record = number(a.rest[1]);
  if (!record) return usage("RECNO must be a number");
  Opened o;
  if (std::int16_t rc = o.open(a.file, 0); rc) return failure(rc);
  // The index has to be open before the key is made, since the width to fill comes from the info
  // that open hands back.
  std::optional<std::string> key = typedKey(a.rest[0], static_cast<std::size_t>(o.info.keyLength));
  if (!key) return usage("KEY holds a character outside code page 437");
  std::int16_t rc =
      adding ? o.index.addKey(o.handle, *key, *record) : o.index.deleteKey(o.handle, *key, *record);
  // After a failed change its own code is kept and the destructor does the closing.
  if (rc == 0) rc = o.close();
  return rc ? failure(rc) : 0;
}

int runFind(const Args& a) {
  if (a.rest.size() != 1) return usage("give FILE and KEY");
  std::optional<std::string> prefix = typedKey(a.rest[0]);
  if (!prefix) return usage("KEY holds a character outside code page 437");
  Opened o;
  if (std::int16_t rc = o.open(a.file, 0); rc) return failure(rc);
  // seek works on key and record in place, so the typed prefix is kept apart for the comparisons
  // below.
  std::string key = *prefix;
  double record = 0;
  if (std::int16_t rc = o.index.seek(o.handle, ndx::op::Find, key, record); rc) return failure(rc);
  std::cout << line(key, record) << "\n";
  while (a.all) {
    std::int16_t rc = o.index.seek(o.handle, ndx::op::Next, key, record);
    if (rc == ndx::code::EndOfIndex) break;
    if (rc) return failure(rc);
    // Keys come in order, so the first one without the prefix ends the matches: for "AB" the walk
    // shows ABC and ABX and stops at AC.
    if (key.compare(0, prefix->size(), *prefix) != 0) break;
    std::cout << line(key, record) << "\n";
  }
  return 0;
}

void printHeader(const ndx::NdxHeader& h) {
  std::cout << "# root block: " << h.rootBlock << "\n"
            << "# blocks: " << h.blockCount << "\n"
            << "# key length: " << h.keyLength << "\n"
            << "# keys per block: " << h.keysPerBlock << "\n"
            << "# key type: " << h.keyType << (h.keyType == 0 ? " (character)" : " (numeric)")
            << "\n"
            << "# entry size: " << h.entrySize << "\n"
            << "# unique: " << (h.unique ? "yes" : "no") << "\n"
            << "# key expression: " << ndx::keyToUtf8(h.keyExpression) << "\n";
}

int runDump(const Args& a) {
  if (!a.rest.empty()) return usage("dump takes only FILE");
  Opened o;
  if (std::int16_t rc = o.open(a.file, 0); rc) return failure(rc);
  ndx::NdxHeader h;
  o.index.header(o.handle, h);
  printHeader(h);
  std::string key;
  double record = 0;
  // First and then Next run through the same body, so an end reported by the very first seek
  // leaves just the header lines and exit status 0.
  for (std::int16_t op = ndx::op::First;; op = ndx::op::Next) {
    std::int16_t rc = o.index.seek(o.handle, op, key, record);
    if (rc == ndx::code::EndOfIndex) return 0;
    if (rc) return failure(rc);
    std::cout << line(key, record) << "\n";
  }
}

int runCheck(const Args& a) {
  if (!a.rest.empty()) return usage("check takes only FILE");
  std::string name;
  if (std::int16_t rc = ndx::normalizeIndexName(a.file, name); rc) return failure(rc);
  std::optional<std::filesystem::path> path = ndx::resolveHostName(name);
  if (!path) return failure(ndx::code::PathNotFound);
  ndx::CheckReport report = ndx::checkIndexFile(*path);
  std::cout << (report.ok ? std::string("ok") : report.fault) << "\n";
  return report.ok ? 0 : Failed;
}

// The refusals of a build, found before the old file is replaced.
std::int16_t precheck(const std::vector<ndx::KeyEntry>& entries, const ndx::CreateOptions& c) {
  std::vector<std::string_view> keys;
  for (const ndx::KeyEntry& e : entries) {
    // Short keys were already filled by typedKey, so a difference here means a key that is too
    // long.
    if (e.key.size() != static_cast<std::size_t>(c.keyLength)) return ndx::code::KeyLength;
    // Written as a negation so that a NaN is refused as well. The upper bound is 2 to the power
    // 32, so 4294967295 passes and 4294967296 does not.
    if (!(e.recordNumber >= 0) || e.recordNumber >= 4294967296.0) return ndx::code::NegativeRecord;
    keys.push_back(e.key);
  }
  if (!c.unique) return ndx::code::Ok;
  // Sorting brings equal keys side by side, where adjacent_find can see them. Just the views move;
  // the entries keep the order of the lines.
  std::sort(keys.begin(), keys.end());
  bool equal = std::adjacent_find(keys.begin(), keys.end()) != keys.end();
  return equal ? ndx::code::DuplicateKey : ndx::code::Ok;
}

int runBuild(const Args& a) {
  std::string why;
  std::optional<ndx::CreateOptions> c = createOptions(a, why);
  if (!c) return usage(why);
  std::vector<ndx::KeyEntry> entries;
  std::string text;
  for (long lineNo = 1; std::getline(std::cin, text); ++lineNo) {
    // getline removes the line feed alone; a line ending in CR LF would otherwise hand number a
    // stray character and be refused.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // The last bar splits the line, so a key may hold bars itself: "A|B|7" gives key "A|B" and
    // record 7.
    std::size_t bar = text.rfind('|');
    std::optional<std::string> key;
    std::optional<double> record;
    if (bar != std::string::npos) {
      key = typedKey(text.substr(0, bar), static_cast<std::size_t>(c->keyLength));
      record = number(text.substr(bar + 1));
    }
    // A line without a bar, an empty one included, leaves both values unset and ends the build
    // before the index is opened.
    if (!key || !record) return usage("line " + std::to_string(lineNo) + " is not KEY|RECNO");
    entries.push_back(ndx::KeyEntry{std::move(*key), *record});
  }
  if (std::int16_t rc = precheck(entries, *c); rc) return failure(rc);
  Opened o;
  // Opening in mode 2 replaces the old file, so the input has been read and checked in full by
  // now.
  if (std::int16_t rc = o.open(a.file, 2, &*c); rc) return failure(rc);
  if (std::int16_t rc = o.index.build(o.handle, entries); rc) return failure(rc);
  std::int16_t rc = o.close();
  if (rc) return failure(rc);
  std::cout << entries.size() << " entries\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Looked for in all arguments before parsing, because parse would refuse them as unknown
  // options.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::cout << Help;
      return 0;
    }
    if (std::string(argv[i]) == "--version") {
      std::cout << "stamps-ndx " << STAMPS_VERSION << "\n";
      return 0;
    }
  }
  std::string why;
  std::optional<Args> a = parse(argc, argv, why);
  if (!a) return usage(why);
  const std::string& c = a->command;
  if (c == "create") return runCreate(*a);
  if (c == "add") return runChange(*a, true);
  if (c == "delete") return runChange(*a, false);
  if (c == "find") return runFind(*a);
  if (c == "dump") return runDump(*a);
  if (c == "check") return runCheck(*a);
  if (c == "build") return runBuild(*a);
  return usage("unknown command " + c);
}

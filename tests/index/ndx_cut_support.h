// Helpers of the crash tests: a change, the model of what an index must
// hold, and the examination of a file that a writer left when it was cut.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ndx_test_support.h"
#include "support/read_all.h"

namespace ndx_test {

struct Change {
  bool add;
  std::string key;
  std::uint32_t record;
};

// The entries an index should hold, in its order: equal keys in the order
// they were added; a delete takes the first entry with its key and record.
class Model {
 public:
  Model() = default;
  explicit Model(const Entries& start) {
    for (const auto& [key, record] : start) apply({true, key, record});
  }
  void apply(const Change& c) {
    if (c.add) {
      entries_.emplace(std::make_pair(c.key, serial_++), c.record);
      return;
    }
    for (auto it = entries_.lower_bound({c.key, 0});
         it != entries_.end() && it->first.first == c.key; ++it) {
      if (it->second == c.record) {
        entries_.erase(it);
        return;
      }
    }
  }
  Entries list() const {
    Entries out;
    out.reserve(entries_.size());
    for (const auto& [at, record] : entries_) out.emplace_back(at.first, record);
    return out;
  }

 private:
  std::map<std::pair<std::string, std::uint64_t>, std::uint32_t> entries_;
  std::uint64_t serial_ = 1;
};

inline std::string describe(const std::pair<std::string, std::uint32_t>& e) {
  return "'" + e.first.substr(0, e.first.find_last_not_of(' ') + 1) + "' record " +
         std::to_string(e.second);
}

// What `found` lacks of `expected` and holds beyond it, as entries.
inline std::string difference(Entries found, Entries expected) {
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  Entries missing, extra;
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  if (missing.empty() && extra.empty()) return "the same entries in another order";
  std::string text = std::to_string(missing.size()) + " entries missing";
  for (std::size_t i = 0; i < missing.size() && i < 4; ++i) text += ", " + describe(missing[i]);
  text += "; " + std::to_string(extra.size()) + " entries extra";
  for (std::size_t i = 0; i < extra.size() && i < 4; ++i) text += ", " + describe(extra[i]);
  return text;
}

// A file cut inside change `c` holds the entries before it or after it.
inline ::testing::AssertionResult beforeOrAfter(const Entries& found, const Model& before,
                                                const Change* c) {
  Entries expected = before.list();
  if (found == expected) return ::testing::AssertionSuccess();
  if (!c) return ::testing::AssertionFailure() << difference(found, expected);
  Model changed = before;
  changed.apply(*c);
  Entries after = changed.list();
  if (found == after) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "against the entries before the change: " << difference(found, expected)
         << "; against those after it: " << difference(found, after);
}

// The index `name` in `dir` as a writer cut inside change `c` leaves it:
// it opens, passes the check, holds the entries before or after `c`, and
// takes an add and a delete that keep it sound.
inline ::testing::AssertionResult soundAfterCut(const fs::path& dir, const std::string& name,
                                                const Model& before, const Change* c,
                                                ndx::CheckReport* shape = nullptr) {
  ndx::KeyIndex index(resolverIn(dir));
  int h = 0;
  if (std::int16_t rc = index.open(name, 0, h); rc != 0)
    return ::testing::AssertionFailure() << "open gives " << rc;
  ndx::CheckReport report;
  index.check(h, report);
  if (!report.ok) return ::testing::AssertionFailure() << "check: " << report.fault;
  if (shape) *shape = report;
  Entries found = contents(index, h);
  if (auto r = beforeOrAfter(found, before, c); !r) return r;
  ndx::NdxHeader header;
  index.header(h, header);
  std::string key = pad("AFTER", header.keyLength);
  if (index.addKey(h, key, 1) != 0) return ::testing::AssertionFailure() << "add after the cut";
  if (!found.empty() && index.deleteKey(h, found[0].first, found[0].second) != 0)
    return ::testing::AssertionFailure() << "delete after the cut";
  index.check(h, report);
  if (!report.ok)
    return ::testing::AssertionFailure() << "check after more changes: " << report.fault;
  return ::testing::AssertionSuccess();
}

}  // namespace ndx_test

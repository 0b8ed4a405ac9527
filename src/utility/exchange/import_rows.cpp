#include "utility/exchange/import_rows.h"

#include <algorithm>
#include <array>
#include <deque>
#include <future>
#include <thread>

#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "utility/exchange/entry_csv.h"
#include "utility/exchange/import_header.h"
#include "utility/exchange/row_check.h"
#include "utility/parts/csv.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

constexpr std::size_t LineCount = catalog::memo::LineCount;
constexpr std::size_t RecordLength = catalog::memo::RecordLength;

}  // namespace

// In the spill, a memo is the number of its lines up to the last that holds
// text, plus one (0: no memo), then each of them as its length and its bytes
// without trailing blanks, cut to a line record: the blanks are put back
// when it is read, so the line records are those encodeMemoLine makes.
void CheckedEntry::setMemo(const std::vector<std::string>& lines) {
  std::string& out = spilledMemo;
  out.clear();
  if (lines.empty()) {
    out += '\0';
    return;
  }
  std::size_t count = 0;
  std::array<std::size_t, LineCount> lengths{};
  for (std::size_t i = 0; i < lines.size() && i < LineCount; ++i) {
    const std::string_view line = std::string_view(lines[i]).substr(0, RecordLength);
    const std::size_t end = line.find_last_not_of(' ');
    lengths[i] = end == std::string_view::npos ? 0 : end + 1;
    if (lengths[i] > 0) count = i + 1;
  }
  out += static_cast<char>(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    out += static_cast<char>(lengths[i]);
    out.append(lines[i], 0, lengths[i]);
  }
}

void CheckedEntry::appendTo(std::string& out) const {
  out.append(reinterpret_cast<const char*>(main.data()), main.size());
  out.append(reinterpret_cast<const char*>(second.data()), second.size());
  out += spilledMemo;
}

bool CheckedEntry::readFrom(SpillFile& spill, bool secondPage) {
  main.resize(catalog::MainRecordLength);
  second.resize(secondPage ? catalog::SecondPageRecordLength : 0);
  std::uint8_t mark = 0;
  if (!spill.read(main.data(), main.size())) return false;
  const auto cutShort = [] { throw WorkError("THE IMPORT'S TEMPORARY FILE IS CUT SHORT."); };
  if (!spill.read(second.data(), second.size()) || !spill.read(&mark, 1)) cutShort();
  memoLines.clear();
  if (mark == 0) return true;
  if (mark > LineCount + 1) cutShort();
  memoLines.assign(catalog::memo::LinesLength, ' ');
  for (std::size_t i = 0; i + 1 < mark; ++i) {
    std::uint8_t length = 0;
    if (!spill.read(&length, 1) || length > RecordLength ||
        !spill.read(&memoLines[i * RecordLength], length))
      cutShort();
  }
  return true;
}

namespace {

constexpr std::size_t BatchRows = 2048;
// Batches checked ahead of the one taken, each on a thread of its own:
// checking a row of another program's file takes some ten times as long as
// reading it, so more threads than the export's few pay.
const std::size_t BatchesAhead = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

// A checked batch's rows counted into `out`.
void take(RowBatch& batch, std::size_t listed, CheckedRows& out) {
  for (std::size_t i = 0; i < batch.count; ++i) {
    const RowOutcome& o = batch.outcomes[i];
    switch (o.kind) {
      case RowOutcome::Kind::Closing:
        out.layout.closingLine = o.line;
        break;
      case RowOutcome::Kind::Empty:
        break;  // counted in the batch's tally
      case RowOutcome::Kind::Failed:
        ++out.rows;
        if (out.failing++ < listed)
          out.failures.push_back("LINE " + std::to_string(o.line) + ": " + o.failure);
        out.failingNotUtf8 = out.failingNotUtf8 || o.notUtf8;
        out.entries.reset();  // nothing will be written
        break;
      case RowOutcome::Kind::Sound:
        ++out.rows;
        if (o.memo) ++out.memos;
        if (o.deleted) ++out.deleted;
        break;
    }
  }
  out.tally.merge(batch.tally);
}

}  // namespace

CheckedRows checkRows(const std::filesystem::path& file, const catalog::FieldLabels& labels,
                      bool secondPage, std::size_t listed, const ImportChoices& choices,
                      const std::optional<std::filesystem::path>& spillFolder,
                      const Progress& progress) {
  CsvReader reader(file);
  CheckedRows out;
  readHeader(reader, labels, secondPage, choices, out.layout);
  out.unknownColumns = memoColumnNotes(out.layout);
  if (spillFolder) out.entries = std::make_unique<SpillFile>(*spillFolder);
  ProgressStep step{Phase::CheckingFile, 0, reader.size(), 0, -1};
  tell(progress, step);
  // The file is read here, in order; each batch of rows is checked on a
  // thread of its own and taken here in order. Batches come back to be
  // filled again, their room kept.
  // The entries of the batch taken last go into the spill on a thread of
  // their own too, while the next batches are read.
  std::deque<std::future<RowBatch>> checking;
  std::vector<RowBatch> free;
  std::string toSpill;
  std::future<void> spilling;
  auto takeChecked = [&](std::size_t keep) {
    while (checking.size() > keep) {
      RowBatch done = checking.front().get();
      checking.pop_front();
      if (spilling.valid()) spilling.get();
      take(done, listed, out);
      if (out.entries) {
        toSpill.swap(done.spilled);
        spilling = std::async(std::launch::async, [&spill = *out.entries, &toSpill] {
          spill.write(toSpill.data(), toSpill.size());
        });
      }
      free.push_back(std::move(done));
    }
  };
  std::uint64_t read = 0;
  bool more = true;
  while (more) {
    RowBatch batch;
    if (!free.empty()) {
      batch = std::move(free.back());
      free.pop_back();
    }
    batch.clear();
    while (batch.count < BatchRows && (more = reader.nextPacked(batch.packed))) {
      ++batch.count;
      if (++read % ReportEvery == 0) {
        step.done = reader.bytesRead();
        step.entry = static_cast<std::uint32_t>(reader.line());
        tell(progress, step);
      }
    }
    if (batch.count == 0) break;
    const bool spill = out.entries != nullptr;
    checking.push_back(std::async(std::launch::async, [&layout = out.layout, secondPage, spill,
                                                       b = std::move(batch)]() mutable {
      checkBatch(b, layout, secondPage, spill);
      return std::move(b);
    }));
    takeChecked(BatchesAhead);
  }
  takeChecked(0);
  if (spilling.valid()) spilling.get();
  step.done = reader.size();
  tell(progress, step);
  if (out.entries) out.entries->startReading();
  return out;
}

}  // namespace utility

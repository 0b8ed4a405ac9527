/*
 * Reads and changes single fields of the header file by whole records. Each store function opens
 * the file afresh, reads the record, puts its field in and writes the record back, so the
 * neighbouring bytes keep their values. The store functions leave the run state alone; only
 * loadHeaderValues fills it.
 */
#include "shell/header_file.h"

#include "shell/field_labels.h"
#include "shell/levels.h"

namespace shell {

// Needs the header file open already; neither this function nor writeHeaderRecord opens it.
base::Bytes readHeaderRecord(Context& ctx, int k) {
  return ctx.files.header.read(static_cast<std::uint32_t>(k));
}

void writeHeaderRecord(Context& ctx, int k, base::ByteView record) {
  ctx.files.header.write(static_cast<std::uint32_t>(k), record);
}

base::Bytes reopenHeaderRecord1(Context& ctx) {
  ctx.files.openHeader(ctx.fs, ctx.state.fileSet.headerFile);
  return readHeaderRecord(ctx, header::LevelRecord);
}

void storeEntryCount(Context& ctx, double count) {
  base::Bytes r = reopenHeaderRecord1(ctx);
  base::putMbfDouble(r, header::CountOffset, count);
  writeHeaderRecord(ctx, header::LevelRecord, r);
}

void storeLastEntry(Context& ctx, float n) {
  ctx.files.openHeader(ctx.fs, ctx.state.fileSet.headerFile);
  base::Bytes r = readHeaderRecord(ctx, header::LastEntryRecord);
  base::putMbfSingle(r, header::LastEntryOffset, n);
  base::putText(r, header::LastEntryOffset + 4, 4, "    ");
  writeHeaderRecord(ctx, header::LastEntryRecord, r);
}

void storeMemoNextRecord(Context& ctx, float n) {
  ctx.files.openHeader(ctx.fs, ctx.state.fileSet.headerFile);
  base::Bytes r = readHeaderRecord(ctx, header::MemoRecord);
  base::putMbfSingle(r, header::MemoOffset, n);
  base::putText(r, header::MemoOffset + 4, 3, "   ");
  writeHeaderRecord(ctx, header::MemoRecord, r);
}

void loadHeaderValues(Context& ctx) {
  RunState& s = ctx.state;
  // Must come first: it opens the file that the later reads of records 5 and 16 and of the
  // captions rely on.
  base::Bytes r1 = reopenHeaderRecord1(ctx);
  s.entryCount = static_cast<float>(base::getMbfDouble(r1, header::CountOffset));
  // Derived, not stored: a count of 250 gives 251 as the next entry number.
  s.nextEntryNumber = s.entryCount + 1;
  s.levelCode = base::getWord(r1, header::LevelOffset);
  s.levelName = levelName(s.levelCode);

  float last = base::getMbfSingle(readHeaderRecord(ctx, header::LastEntryRecord),
                                  header::LastEntryOffset);
  // A value below 0.7 becomes 1, so a stored 0 still gives a usable entry number; 1 and above are
  // kept.
  s.lastEntryNumber = last < 0.7f ? 1.0f : last;

  for (int i = 0; i < CaptionCount; ++i) {
    auto which = static_cast<Caption>(i);
    s.labels.text[i] = captionFromRecord(which, readHeaderRecord(ctx, captionHeaderRecord[i]));
  }

  float memo = base::getMbfSingle(readHeaderRecord(ctx, header::MemoRecord), header::MemoOffset);
  s.memoNextRecord = memo < 1.0f ? 1.0f : memo;
}

}  // namespace shell

#include "la/files/ReadTimingCheckSettings.h"

#include "core/pagefile/zQDataStream.h"

namespace {
constexpr qint32 kOldest = 256;
constexpr qint32 kNewest = 263;

bool Ok(const zQDataStream* s) { return s->status() == QDataStream::Ok; }
}  // namespace

int ReadTimingCheckSettings(zQDataStream* s, TimingCheckSettings* settings) {
  if (!s || !settings) return 0;
  qint32 version = 0;
  *s >> version;
  // An unknown version leaves the record as it was: its layout is unknown.
  if (!Ok(s) || version < kOldest || version > kNewest) return 0;
  TimingCheckSettings read;
  if (version > 256) {
    qint32 flag = 0;
    *s >> flag;
    read.flag = (flag & 1) != 0;
  }
  // Items and entries are appended as they arrive, so a count that does not
  // fit in the block ends the read when the data does, without allocating
  // for it first.
  qint32 itemCount = 0;
  *s >> itemCount;
  if (!Ok(s) || itemCount < 0) return 0;
  for (qint32 i = 0; i < itemCount; ++i) {
    TimingCheckItem item;
    if (version > 256) *s >> item.text1 >> item.text2;
    *s >> item.text3 >> item.text4 >> item.int1 >> item.dbl1 >> item.dbl2 >> item.flag1 >> item.flag2 >>
        item.text5 >> item.text6 >> item.flag3 >> item.flag4 >> item.text7 >> item.dbl6;
    if (version >= 260) *s >> item.int2 >> item.int3 >> item.dbl3 >> item.dbl4 >> item.int4 >> item.int5;
    if (version >= 262) *s >> item.int6 >> item.int7;
    if (version >= 263) *s >> item.int8 >> item.dbl5;
    if (!Ok(s)) return 0;
    read.items.append(item);
  }
  if (version > 257) {
    qint32 entryCount = 0;
    *s >> entryCount;
    if (!Ok(s) || entryCount < 0) return 0;
    for (qint32 i = 0; i < entryCount; ++i) {
      TimingCheckEntry entry;
      *s >> entry.first >> entry.second;
      qint32 valueCount = entry.second;
      if (version >= 259) *s >> valueCount;
      if (!Ok(s) || valueCount < 0) return 0;
      for (qint32 k = 0; k < valueCount; ++k) {
        QVariant v;
        *s >> v;
        if (!Ok(s)) return 0;
        entry.values.append(v);
      }
      *s >> entry.text1 >> entry.text2;
      if (!Ok(s)) return 0;
      read.entries.append(entry);
    }
  }
  if (version > 260) *s >> read.text1;
  if (!Ok(s)) return 0;
  *settings = read;
  return 1;
}

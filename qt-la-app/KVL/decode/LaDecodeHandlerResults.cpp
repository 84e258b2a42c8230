// The queries of a decoder handler over its last decode's results: display
// items by window, groups by index, text search and the export reader.
#include "decode/LaDecodeHandler.h"

#include <QMutexLocker>
#include <cstring>

#include "decode/DecodeCaptureSource.h"

namespace {
constexpr int kMaxGroup = kPluginDataConvMaxGroup;
// What an item shows until the plug-in chooses: white on black.
constexpr quint32 kDefaultText = 0x00FFFFFF;
constexpr quint32 kDefaultBack = 0;
}  // namespace

void LaDecodeHandler::ResetDisplayWindow() {
  displayItems_.clear();
  displayValid_ = false;
}

bool LaDecodeHandler::HasResults() const {
  return resultsReady_ && resultCount_ > 0 && library_.DataConv && cfg_.hostPositions;
}

int LaDecodeHandler::GroupSize(qint64 index, qint64 limit) const {
  const uint64_t* p = cfg_.hostPositions;
  int size = 0;
  while (index + size < limit && size < kMaxGroup && p[index + size] == p[index]) ++size;
  return size;
}

qint64 LaDecodeHandler::SearchPosition(quint64 key, qint64 lo, qint64 hi) const {
  const uint64_t* p = cfg_.hostPositions;
  while (lo < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    if (p[mid] < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool LaDecodeHandler::ConvertGroup(qint64 index, int count, quint32 extraFlags, LA_DECODE_DATA* out) {
  out->text.clear();
  out->textColour = kDefaultText;
  out->background = kDefaultBack;
  out->failed = 1;
  if (count <= 0 || !library_.DataConv || !cfg_.hostValues) return false;
  // A private copy: the plug-in writes its colours into the record it gets.
  _PLUGINCFG copy = cfg_;
  copy.textColour = kDefaultText;
  copy.backColour = kDefaultBack;
  copy.flags |= extraFlags;
  char text[kPluginTextBufferSize] = {};
  bool converted = false;
  {
    QMutexLocker lock(&library_.CallLock());
    try {
      if (count == 1) {
        copy.flags &= ~PLUGIN_FLAG_VALUE_IS_LIST;
        converted = library_.DataConv(&copy, uint64_t(uint32_t(cfg_.hostValues[index])), text,
                                      kPluginTextBufferSize) != 0;
      } else {
        int32_t block[kMaxGroup + 1];
        block[0] = count;
        std::memcpy(block + 1, cfg_.hostValues + index, size_t(count) * 4);
        copy.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
        converted = library_.DataConv(&copy, uint64_t(reinterpret_cast<uintptr_t>(block)), text,
                                      kPluginTextBufferSize) != 0;
      }
    } catch (...) {
      converted = false;
    }
  }
  text[kPluginTextBufferSize - 1] = 0;
  out->text = QString::fromLatin1(text);
  out->textColour = copy.textColour;
  out->background = copy.backColour;
  out->failed = converted ? 0 : 1;
  return converted;
}

const std::vector<LA_DECODE_DATA>& LaDecodeHandler::ItemsInWindow(qint64 start, qint64 end) {
  const qint64 n = resultsReady_ ? resultCount_ : 0;
  if (n == 0) {
    ResetDisplayWindow();
    return displayItems_;
  }
  if (displayValid_ && start == displayStart_ && end == displayEnd_) return displayItems_;
  ResetDisplayWindow();
  if (!library_.DataConv || !cfg_.hostPositions) return displayItems_;
  const qint64 p = qint64(PsPerSample());
  const uint64_t* positions = cfg_.hostPositions;
  qint64 first = SearchPosition(quint64(qMax<qint64>(0, start / p)), 0, n);
  qint64 last = SearchPosition(quint64(qMax<qint64>(0, end / p)), first, n);
  // The item that began before the window reaches into it.
  if (first > 0) {
    --first;
    while (first > 0 && positions[first - 1] == positions[first]) --first;
  }
  last = qMin(last + 1, n);
  while (last < n && positions[last] == positions[last - 1]) ++last;
  for (qint64 j = first; j < last;) {
    const int size = GroupSize(j, n);
    LA_DECODE_DATA item;
    ConvertGroup(j, size, 0, &item);
    item.time = qint64(positions[j]) * p;
    displayItems_.push_back(item);
    j += size > 0 ? size : 1;
  }
  displayStart_ = start;
  displayEnd_ = end;
  displayValid_ = true;
  return displayItems_;
}

bool LaDecodeHandler::IndexRangeInWindow(qint64 start, qint64 end, int* first, int* last) const {
  const qint64 n = resultsReady_ ? resultCount_ : 0;
  if (n == 0 || !cfg_.hostPositions) return false;
  const qint64 p = qint64(PsPerSample());
  const uint64_t* positions = cfg_.hostPositions;
  qint64 a = SearchPosition(quint64(qMax<qint64>(0, start / p)), 0, n);
  qint64 b = SearchPosition(quint64(qMax<qint64>(0, end / p)), a, n);
  if (a > 0) {
    --a;
    while (a > 0 && positions[a - 1] == positions[a]) --a;
  }
  ++b;
  while (b < n && b > 0 && positions[b] == positions[b - 1]) ++b;
  if (b > n - 1) b = n - 1;
  *first = int(a);
  *last = int(b);
  return true;
}

bool LaDecodeHandler::ItemAtIndex(int index, LA_DECODE_DATA* out) {
  if (!HasResults() || index < 0 || index >= resultCount_) return false;
  const quint8 attribute = ResultAttribute(index);
  int size = attribute & kGroupSizeMask;
  if (size == 0) size = GroupSize(index, resultCount_);
  size = int(qMin<qint64>(size, resultCount_ - index));
  ConvertGroup(index, size, 0, out);
  out->time = qint64(cfg_.hostPositions[index]);
  out->failed = (attribute & kIdleFlag) ? 1 : 0;
  return true;
}

QString LaDecodeHandler::LabelTextAtIndex(int index) {
  if (!HasResults() || index < 0 || index >= resultCount_) return QString();
  int size = ResultAttribute(index) & kGroupSizeMask;
  if (size == 0) size = GroupSize(index, resultCount_);
  LA_DECODE_DATA item;
  ConvertGroup(index, int(qMin<qint64>(size, resultCount_ - index)), PLUGIN_FLAG_LABEL_IN_ROW, &item);
  return item.text;
}

QString LaDecodeHandler::TextAtIndex(int index) {
  if (!HasResults() || index < 0 || index >= resultCount_) return QString();
  LA_DECODE_DATA item;
  ConvertGroup(index, GroupSize(index, resultCount_), 0, &item);
  return item.text;
}

qint64 LaDecodeHandler::ItemTime(int index) const {
  if (!HasResults() || index < 0 || index >= resultCount_) return -1;
  return qint64(cfg_.hostPositions[index]) * qint64(PsPerSample());
}

qint64 LaDecodeHandler::FirstResultTime() const {
  return HasResults() ? qint64(cfg_.hostPositions[0]) * qint64(PsPerSample()) : 0;
}

qint64 LaDecodeHandler::FindText(qint64 time, bool forward, const QString& text, int* index, bool* valid) {
  if (!HasResults() || !index || !valid) return -1;
  const qint64 n = resultCount_;
  const qint64 p = qint64(PsPerSample());
  const uint64_t* positions = cfg_.hostPositions;
  const quint64 s = quint64(qMax<qint64>(0, time / p));
  qint64 j = *valid ? qBound<qint64>(0, *index, n - 1) : (forward ? 0 : n - 1);
  qint64 found = -1;
  if (forward) {
    while (j < n && positions[j] <= s) ++j;
    while (j < n && found < 0) {
      const int size = GroupSize(j, n);
      if (TextAtIndex(int(j)).contains(text)) found = j;
      j += size > 0 ? size : 1;
    }
  } else {
    while (j >= 0 && positions[j] >= s) --j;
    while (j >= 0 && found < 0) {
      // The first item of the group holding j: groups split a run of one
      // position every 31 items from the run's start.
      qint64 run = j;
      while (run > 0 && positions[run - 1] == positions[j]) --run;
      const qint64 groupFirst = run + (j - run) / kMaxGroup * kMaxGroup;
      if (TextAtIndex(int(groupFirst)).contains(text)) found = groupFirst;
      j = groupFirst - 1;
    }
  }
  if (found < 0) {
    *valid = false;
    return -1;
  }
  *index = int(found);
  *valid = true;
  return qint64(positions[found]) * p;
}

bool LaDecodeHandler::ReadNextResult(DecodeExportRecord* out) {
  if (!HasResults()) return false;
  if (!out) {
    exportCursor_ = 0;
    return true;
  }
  const qint64 n = resultCount_;
  if (exportCursor_ >= n) return false;
  const qint64 p = qint64(PsPerSample());
  const int size = GroupSize(exportCursor_, n);
  LA_DECODE_DATA item;
  ConvertGroup(exportCursor_, size, 0, &item);
  out->startTime = qint64(cfg_.hostPositions[exportCursor_]) * p;
  const qint64 next = exportCursor_ + qMax(size, 1);
  if (next < n) {
    out->endTime = qint64(cfg_.hostPositions[next]) * p;
  } else {
    const qint64 records = source_ ? source_->RecordCount() : 0;
    out->endTime = records > 0 ? qint64(source_->TimeStampAt(records - 1)) : out->startTime;
  }
  std::memset(out->text, 0, sizeof out->text);
  const QByteArray text = item.text.toLatin1();
  // The field holds 63 characters: a longer text is not cut but left out.
  if (text.size() < int(sizeof out->text)) std::memcpy(out->text, text.constData(), size_t(text.size()));
  exportCursor_ = next;
  return true;
}

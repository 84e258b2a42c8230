// Live decoding on the handler's side: the result lists behind the plug-in's
// callback tables, the live sample lookup, the report store, and the
// per-block bookkeeping the live capture's converter calls.
//
// Every decoder worker holds one of the run's permits while it computes and
// gives it back while it waits; the converter appends a block only when it
// holds all of them. A waiter notes the run's block generation while it
// still holds its permit and sleeps until that changes (or the run aborts),
// so a block handed over between its look and its wait is never missed.
#include "decode/LaDecodeHandler.h"

#include <QMutexLocker>
#include <QThread>
#include <cstring>

#include "decode/DecodeCaptureSource.h"

namespace {
constexpr int kMaxGroup = kPluginDataConvMaxGroup;
constexpr int kSampleOutBytes = 16;

int32_t AlwaysData(void*) { return 0; }

LaDecodeHandler* Of(void* handle) { return static_cast<LaDecodeHandler*>(handle); }
}  // namespace

void LaDecodeHandler::BuildLiveTables() {
  if (liveTablesBuilt_) return;
  for (int k = 0; k < 2; ++k) {
    PluginCallbackTable& t = liveTables_[k];
    t.handle = this;
    t.listCreate = ListCreate;
    t.listClear = ListClear;
    t.listClearChecked = ListClearChecked;
    t.listCount = ListCount;
    t.listCount2 = ListTotal;
    t.listIsEmpty = ListIsEmpty;
    t.listAppend = ListAppend;
    t.listLast = ListLast;
    t.listAt = k == 0 ? ListAt : ListAtBlocking;
    t.nothing = ListNothing;
  }
  liveTablesBuilt_ = true;
}

bool LaDecodeHandler::StartLiveDecode(int number, LiveDecodeSync* sync) {
  if (!sync) return false;
  live_ = true;
  liveSync_ = sync;
  liveNumber_ = number;
  ReleaseResults();
  cfg_.abortFlag = &sync->abortFlag;
  if (!library_.isLoaded()) return false;
  cfg_.statusWord = 0;
  std::memset(cfg_.outputName, 0, sizeof cfg_.outputName);
  std::snprintf(cfg_.outputName, sizeof cfg_.outputName, "Unused");
  if (!liveStore_) liveStore_ = std::make_unique<LiveReportStore>(liveBlockSize_);
  // A model still showing the last run's rows must not read them once freed.
  if (liveReport_) liveReport_->BeginRowRemoval();
  liveStore_->Clear();
  if (liveReport_) liveReport_->EndRowRemoval();
  liveLists_.Clear();
  liveDecoderSeen_ = 0;
  cfg_.resultValues = nullptr;
  cfg_.resultPositions = nullptr;
  std::memset(cfg_.reserved312, 0, sizeof cfg_.reserved312);
  cfg_.textColour = cfg_.backColour = cfg_.coloursGiven = 0;
  cfg_.hostWord400 = 0;
  run_.abortFlag = 0;
  run_.stopRequested = false;
  cfg_.rangePoints[kRangeLastSample] = PLUGIN_OPEN_END;
  cfg_.lastSample = PLUGIN_OPEN_END;
  cfg_.liveHandle = this;
  cfg_.progress = 0;
  cfg_.listPosition = HostListPosition;
  cfg_.reportSink = HostReportSink;
  cfg_.noData = AlwaysData;
  if (!library_.InitProc || !library_.DecodeProc || !library_.ReportProc) return false;
  emit sig_DecodeProgress(0, Decoding);
  BuildLiveTables();
  busy_ = true;
  SendMessages();
  library_.InitProc(&cfg_, &liveTables_[0]);
  return true;
}

bool LaDecodeHandler::RunDecodeProc(bool last) {
  if (!liveSync_ || !library_.DecodeProc) return false;
  liveSync_->WaitForBlock(0);
  bool ok = false;
  {
    QMutexLocker running(&liveDecodeRunning_);
    ok = library_.DecodeProc(&cfg_, &liveTables_[0]) != 0;
  }
  liveSync_->permits.release();
  if (last) busy_ = false;
  return ok;
}

bool LaDecodeHandler::RunReportProc() {
  if (!liveSync_ || !library_.ReportProc) return false;
  liveSync_->WaitForBlock(0);
  liveSync_->permits.release();
  for (;;) {
    if (LiveAborted()) break;
    {
      QMutexLocker lock(&liveLists_.lock);
      if (liveLists_.positions.count() > 0 || liveLists_.positions2.count() > 0) break;
    }
    QThread::yieldCurrentThread();
  }
  liveSync_->permits.acquire();
  _PLUGINCFG copy = cfg_;
  bool ok = false;
  if (!LiveAborted()) ok = library_.ReportProc(&copy, &liveTables_[1]) != 0;
  liveSync_->permits.release();
  // A DecodeProc still running has ended once this lock is had.
  liveDecodeRunning_.lock();
  liveDecodeRunning_.unlock();
  busy_ = false;
  return ok;
}

int64_t LaDecodeHandler::HostListPosition(void* handle, int64_t sample, void* out) {
  LaDecodeHandler* h = Of(handle);
  if (!h || !out) return -1;
  uint8_t* bytes = static_cast<uint8_t*>(out);
  std::memset(bytes, 0, kSampleOutBytes);
  const DecodeCaptureSource* source = h->source_;
  LiveDecodeSync* sync = h->liveSync_;
  if (!source || !sync) return -1;
  const qint64 p = qint64(h->PsPerSample());
  const qint64 lo = sample * p;
  for (;;) {
    const qint64 d = source->RecordCount();
    const qint64 last = d > 0 ? qint64(source->TimeStampAt(d - 1)) : 0;
    if (lo < last && last != 0) break;
    if (sync->Aborted()) return -1;
    // Noted while the permit is held: no block can be half handed over.
    const quint64 seen = sync->Generation();
    h->liveDecoderSeen_ = seen;
    sync->permits.release();
    sync->WaitForBlock(seen, &h->liveReaderWaiting_);
  }
  if (sync->Aborted()) return -1;
  if (lo < 0) return -1;
  // The last record at or before the end of the sample's window.
  const qint64 hi = lo + p - 1;
  const qint64 d = source->RecordCount();
  qint64 first = 0, count = d;
  while (count > 0) {
    const qint64 step = count / 2;
    if (qint64(source->TimeStampAt(first + step)) <= hi) {
      first += step + 1;
      count -= step + 1;
    } else {
      count = step;
    }
  }
  const qint64 g = first > 0 ? first - 1 : 0;
  const int width = qMin(source->BytesPerSample(), kSampleOutBytes);
  if (width > 0) std::memcpy(bytes, source->SampleAt(g), size_t(width));
  if (g < d - 1) return qint64(source->TimeStampAt(g + 1)) / p;
  return qint64(source->TimeStampAt(g)) / p + 1;
}

PluginBool LaDecodeHandler::HostReportSink(void* handle, int64_t id, const char* text, int32_t length) {
  LaDecodeHandler* h = Of(handle);
  if (!h || !h->liveStore_) return 0;
  if (!text || length <= 0) return 1;
  if (id == -1) {
    h->liveStore_->SetHeader(text, length);
    return 1;
  }
  return h->liveStore_->AppendRow(id, text, length) ? 1 : 0;
}

void LaDecodeHandler::ListCreate(void* handle, int32_t id, int32_t recordSize) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return;
  LiveResultLists& lists = h->liveLists_;
  QMutexLocker lock(&lists.lock);
  if (id >= 0 && id <= 4 && id != 2) {
    lists.created[id] = true;
  } else if (recordSize > 0) {
    lists.raw[id] = QByteArray();
    lists.rawSize[id] = qMin(recordSize, 1 << 20);
  }
}

void LaDecodeHandler::ListClear(void* handle, int32_t id) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return;
  LiveResultLists& lists = h->liveLists_;
  QMutexLocker lock(&lists.lock);
  switch (id) {
    case 0:
      lists.positions.Clear();
      lists.attributes.Clear();
      break;
    case 1:
      lists.values.Clear();
      break;
    case 3:
      lists.positions2.Clear();
      break;
    case 4:
      lists.values2.Clear();
      break;
    default:
      if (lists.raw.contains(id)) lists.raw[id].clear();
  }
}

PluginBool LaDecodeHandler::ListClearChecked(void* handle, int32_t id) {
  ListClear(handle, id);
  return 1;
}

int64_t LaDecodeHandler::ListCount(void* handle, int32_t id) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return 0;
  LiveResultLists& lists = h->liveLists_;
  QMutexLocker lock(&lists.lock);
  switch (id) {
    case 0:
      return lists.positions.count();
    case 1:
      return lists.values.count();
    case 3:
      return lists.positions2.count();
    case 4:
      return lists.values2.count();
    default: {
      const int size = lists.rawSize.value(id, 0);
      return size > 0 ? lists.raw.value(id).size() / size : 0;
    }
  }
}

int64_t LaDecodeHandler::ListTotal(void* handle, int32_t id) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return 0;
  const int64_t held = ListCount(handle, id);
  LiveResultLists& lists = h->liveLists_;
  QMutexLocker lock(&lists.lock);
  switch (id) {
    case 0:
      return held + lists.positions.removedTotal();
    case 1:
      return held + lists.values.removedTotal();
    case 3:
      return held + lists.positions2.removedTotal();
    case 4:
      return held + lists.values2.removedTotal();
    default:
      return held;
  }
}

PluginBool LaDecodeHandler::ListIsEmpty(void* handle, int32_t id) { return ListCount(handle, id) == 0; }

const void* LaDecodeHandler::ListAppend(void* handle, int32_t id, const void* element) {
  LaDecodeHandler* h = Of(handle);
  if (!h || !element) return nullptr;
  LiveResultLists& lists = h->liveLists_;
  QMutexLocker lock(&lists.lock);
  switch (id) {
    case 0:
      lists.positions.append(*static_cast<const quint64*>(element));
      return lists.positions.at(lists.positions.count() - 1);
    case 1:
      lists.values.append(*static_cast<const qint32*>(element));
      return lists.values.at(lists.values.count() - 1);
    case 3:
      lists.positions2.append(*static_cast<const quint64*>(element));
      return lists.positions2.at(lists.positions2.count() - 1);
    case 4:
      lists.values2.append(*static_cast<const qint32*>(element));
      return lists.values2.at(lists.values2.count() - 1);
    default: {
      const int size = lists.rawSize.value(id, 0);
      if (size <= 0) return nullptr;
      // Raw lists move when they grow: the address is good until the next
      // append, as the plug-ins use it.
      QByteArray& bytes = lists.raw[id];
      bytes.append(static_cast<const char*>(element), size);
      return bytes.constData() + bytes.size() - size;
    }
  }
}

const void* LaDecodeHandler::LiveElement(int32_t id, int64_t index) const {
  const LiveResultLists& lists = liveLists_;
  auto from = [index](const auto& list) -> const void* {
    const qint64 i = index - list.removedTotal();
    return i >= 0 && i < list.count() ? static_cast<const void*>(list.at(i)) : nullptr;
  };
  switch (id) {
    case 0:
      return from(lists.positions);
    case 1:
      return from(lists.values);
    case 3:
      return from(lists.positions2);
    case 4:
      return from(lists.values2);
    default: {
      const int size = lists.rawSize.value(id, 0);
      const QByteArray bytes = lists.raw.value(id);
      if (size <= 0 || index < 0 || (index + 1) * size > bytes.size()) return nullptr;
      return lists.raw.find(id)->constData() + index * size;
    }
  }
}

const void* LaDecodeHandler::ListLast(void* handle, int32_t id) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return nullptr;
  const int64_t total = ListTotal(handle, id);
  QMutexLocker lock(&h->liveLists_.lock);
  return total > 0 ? h->LiveElement(id, total - 1) : nullptr;
}

const void* LaDecodeHandler::ListAt(void* handle, int32_t id, int64_t index) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return nullptr;
  QMutexLocker lock(&h->liveLists_.lock);
  return h->LiveElement(id, index);
}

const void* LaDecodeHandler::ListAtBlocking(void* handle, int32_t id, int64_t index) {
  LaDecodeHandler* h = Of(handle);
  if (!h) return nullptr;
  LiveDecodeSync* sync = h->liveSync_;
  for (;;) {
    if (const void* element = ListAt(handle, id, index)) return element;
    if (!sync || sync->Aborted()) return ListLast(handle, id);
    // Noted while the permit is held: no block arrives until it is given
    // back, so a DecodeProc that waits for samples now appends nothing
    // before then.
    const quint64 seen = sync->Generation();
    if (h->liveReaderWaiting_.tryLock()) {
      // The decoder is computing, not waiting for samples: results come.
      h->liveReaderWaiting_.unlock();
      QThread::yieldCurrentThread();
      continue;
    }
    // A decoder woken by a block it has not read yet still looks as if it
    // waited: results of that block come, so this reader must not sleep
    // until the next one.
    if (h->liveDecoderSeen_.load() != seen) {
      QThread::yieldCurrentThread();
      continue;
    }
    // It may have appended the element just before it began to wait.
    if (const void* element = ListAt(handle, id, index)) return element;
    sync->permits.release();
    sync->WaitForBlock(seen, nullptr, &h->liveReportWaiting_);
  }
}

int64_t LaDecodeHandler::ListNothing(void*) { return 0; }

void LaDecodeHandler::BuildLiveAttributes() {
  if (!live_) return;
  LiveResultLists& lists = liveLists_;
  QMutexLocker lock(&lists.lock);
  const qint64 n = lists.CompleteItems();
  qint64 i = lists.attributes.count();
  if (!library_.DataConv) {
    for (; i < n; ++i) lists.attributes.append(0);
    return;
  }
  _PLUGINCFG single = cfg_;
  single.flags &= ~PLUGIN_FLAG_VALUE_IS_LIST;
  _PLUGINCFG listed = cfg_;
  listed.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
  QMutexLocker call(&library_.CallLock());
  while (i < n) {
    // The group holding i, from its first item, at most 31 items.
    qint64 first = i;
    const quint64 at = *lists.positions.at(i);
    while (first > 0 && *lists.positions.at(first - 1) == at && i - first < kMaxGroup - 1) --first;
    int size = 0;
    while (first + size < n && size < kMaxGroup && *lists.positions.at(first + size) == at) ++size;
    const int fresh = int(first + size - i);
    char text[kPluginTextBufferSize] = {};
    bool converted = false;
    try {
      if (size == 1) {
        converted = library_.DataConv(&single, uint64_t(uint32_t(*lists.values.at(first))), text,
                                      kPluginTextBufferSize) != 0;
      } else if (size > 1) {
        int32_t block[kMaxGroup + 1];
        block[0] = size;
        for (int k = 0; k < size; ++k) block[k + 1] = *lists.values.at(first + k);
        converted = library_.DataConv(&listed, uint64_t(reinterpret_cast<uintptr_t>(block)), text,
                                      kPluginTextBufferSize) != 0;
      }
    } catch (...) {
      converted = false;
    }
    for (int k = 0; k < qMax(fresh, 1); ++k) lists.attributes.append(converted ? 0 : 1);
    i += qMax(fresh, 1);
  }
}

void LaDecodeHandler::TrimLiveResults(qint64 time) {
  if (!live_) return;
  const quint64 key = quint64(qMax<qint64>(0, time / qint64(PsPerSample())));
  {
    LiveResultLists& lists = liveLists_;
    QMutexLocker lock(&lists.lock);
    auto countUpTo = [key](zQListRAM<quint64>& list) {
      qint64 lo = 0, hi = list.count();
      while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (*list.at(mid) <= key)
          lo = mid + 1;
        else
          hi = mid;
      }
      return lo;
    };
    const qint64 k = countUpTo(lists.positions);
    lists.positions.RemoveFirst(int(k));
    lists.values.RemoveFirst(int(qMin(k, lists.values.count())));
    lists.attributes.RemoveFirst(int(qMin(k, lists.attributes.count())));
    if (lists.created[3]) {
      const qint64 k3 = countUpTo(lists.positions2);
      lists.positions2.RemoveFirst(int(k3));
      lists.values2.RemoveFirst(int(qMin(k3, lists.values2.count())));
    }
  }
  if (liveStore_) {
    if (liveReport_) liveReport_->BeginRowRemoval();
    liveStore_->DropRowsBefore(qint64(key));
    if (liveReport_) liveReport_->EndRowRemoval();
  }
}

void LaDecodeHandler::AttachLiveReport(LaDecodeReport* report) {
  liveReport_ = report;
  if (!report) return;
  if (!liveStore_) liveStore_ = std::make_unique<LiveReportStore>(liveBlockSize_);
  report->LoadLiveReport(liveStore_.get(), qint64(PsPerSample()), referenceTime_);
}

bool LaDecodeHandler::IsWaitingForSamples() {
  if (!liveReaderWaiting_.tryLock()) return true;
  liveReaderWaiting_.unlock();
  return false;
}

qint64 LaDecodeHandler::LiveItemCount() const {
  QMutexLocker lock(&liveLists_.lock);
  return liveLists_.CompleteItems();
}

quint64 LaDecodeHandler::LivePosition(qint64 index) const {
  QMutexLocker lock(&liveLists_.lock);
  return index >= 0 && index < liveLists_.positions.count() ? *liveLists_.positions.at(index) : 0;
}

bool LaDecodeHandler::LiveItemFailed(qint64 index) const {
  QMutexLocker lock(&liveLists_.lock);
  return index >= 0 && index < liveLists_.attributes.count() && *liveLists_.attributes.at(index) != 0;
}

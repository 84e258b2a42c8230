// The waveform section of page files and the parked-sample block of an
// inactive page. Every count, width and size read from a file is checked
// before it sizes anything; a section that does not hold together fails
// with LastFileError() set and leaves labels, cursors and notes as they were.
#include "la/waveform/WaveformPageFileSection.h"

#include "la/waveform/WaveformArea.h"

#include "core/WorkDirectories.h"
#include "core/pagefile/zQDataStream.h"
#include "device/wfm/SWFilterFiles.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/DecoderBindingBlock.h"
#include "la/waveform/WaveformDecoder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "note records are copied as little-endian memory images");

namespace {
constexpr int kBufferBytes = 0x100000;
constexpr int kLabelRecordBytes = 96;
constexpr int kCursorBlockBytes = 240;
constexpr int kNoteRecordBytes = 136;
constexpr int kMaxNotePayload = 64 * 1024 * 1024;
constexpr int kMaxSampleBytes = 4096;
constexpr int kLegacyChunkRecords = 8192;
constexpr qint32 kHighestChannel = 8192 + 4096 - 1;
const QRect kDefaultLabelPanel(QPoint(0, 0), QPoint(99, 149));
const QRect kDefaultInfoColumn(QPoint(0, 0), QPoint(74, 149));

void PutI32(uchar* p, qint32 v) { qToLittleEndian(v, p); }
void PutI64(uchar* p, qint64 v) { qToLittleEndian(v, p); }
qint32 GetI32(const uchar* p) { return qFromLittleEndian<qint32>(p); }
qint64 GetI64(const uchar* p) { return qFromLittleEndian<qint64>(p); }

void PackLabel(const CHINFO& c, uchar* out) {
  std::memset(out, 0, kLabelRecordBytes);
  PutI32(out + 0, c.type);
  PutI32(out + 4, c.channelCount);
  PutI32(out + 8, c.colour);
  PutI32(out + 12, c.height);
  PutI32(out + 16, c.decoderIndex);
  PutI32(out + 20, c.radix);
  PutI32(out + 24, c.flags);
  PutI64(out + 32, c.analogScale);
  PutI32(out + 40, c.analogOffset);
  std::memcpy(out + 48, c.decoderName, 16);
  std::memcpy(out + 64, c.name, 32);
}

// The stored record into a zeroed label (no channel list yet); false for a
// type or channel count no label can have.
bool UnpackLabel(const uchar* in, CHINFO* c) {
  std::memset(static_cast<void*>(c), 0, sizeof(CHINFO));
  c->type = GetI32(in + 0);
  c->channelCount = GetI32(in + 4);
  c->colour = GetI32(in + 8);
  c->height = GetI32(in + 12);
  c->decoderIndex = GetI32(in + 16);
  c->radix = GetI32(in + 20);
  c->flags = GetI32(in + 24);
  c->analogScale = GetI64(in + 32);
  c->analogOffset = GetI32(in + 40);
  std::memcpy(c->decoderName, in + 48, 16);
  c->decoderName[15] = 0;
  std::memcpy(c->name, in + 64, 32);
  c->name[31] = 0;
  const bool typeOk = c->type == CHINFO::kChannel || c->type == CHINFO::kBus ||
                      c->type == CHINFO::kProtocol || c->type == CHINFO::kDso || c->type == CHINFO::kAnalog;
  return typeOk && c->channelCount >= 0 && c->channelCount <= WaveformArea::kMaxChannels;
}

void PackCursors(const CURSOR_INFO& k, uchar* out) {
  std::memset(out, 0, kCursorBlockBytes);
  for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
    out[i] = k.enabled[i] ? 1 : 0;
    PutI64(out + 32 + 8 * i, k.time[i]);
  }
}

void UnpackCursors(const uchar* in, CURSOR_INFO* k) {
  for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
    k->enabled[i] = in[i] != 0;
    k->time[i] = GetI64(in + 32 + 8 * i);
  }
}

bool ReadExactly(zQDataStream* s, void* buffer, int n) {
  return n == 0 || s->readRawData(static_cast<char*>(buffer), n) == n;
}
bool WriteExactly(zQDataStream* s, const void* buffer, int n) {
  return n == 0 || s->writeRawData(static_cast<const char*>(buffer), n) == n;
}

// Index of the first time stamp >= t, or -1 when every stamp is below t.
qint64 FirstAtOrAfter(const WfmDataStore* store, quint64 t) {
  qint64 lo = 0, hi = store->Count();
  while (lo < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    if (store->TimeStampAt(mid) < t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < store->Count() ? lo : -1;
}

QString FilterChunkName(const WfmDataStore* store, int chunk, bool withCounts) {
  return withCounts ? SWFilterFiles::FilteredBlockPath(store, chunk)
                    : SWFilterFiles::RawBlockPath(store, chunk);
}

void Advance(int* progress, int by) {
  if (progress) *progress += by;
}
}  // namespace

bool WaveformPageFileSection::UnpackLabelRecord(const uchar* in, CHINFO* label) { return UnpackLabel(in, label); }

void WaveformPageFileSection::UnpackCursorBlock(const uchar* in, CURSOR_INFO* cursors) {
  UnpackCursors(in, cursors);
}

bool WaveformPageFileSection::Fail(const QString& why) {
  a_.m_strFileError = why;
  a_.m_fStopRequest = false;
  return false;
}

bool WaveformPageFileSection::ConvertSave(zQDataStream* pDataStream, uint i32FWID, bool fMappingMode,
                                          int* piProgress) {
  Q_UNUSED(i32FWID);
  Q_UNUSED(fMappingMode);
  return Save(pDataStream, false, piProgress, 0, ~quint64(0), 0, nullptr);
}

bool WaveformPageFileSection::Save(zQDataStream* s, bool fSettingOnly, int* pFileProgress, quint64 i64StartTS,
                                   quint64 i64EndTS, int iSWFliterSize, bool* pfForceStop) {
  a_.m_strFileError.clear();
  WfmDataStore* store = a_.m_pWfmData.get();
  qint64 first = 0, last = 0, count = 0;
  if (!fSettingOnly && store->Count() > 0) {
    const qint64 n = store->Count();
    const quint64 start = i64StartTS == 0 ? store->TimeStampAt(0) : i64StartTS;
    const quint64 end = i64EndTS == 0 ? store->TimeStampAt(n - 1) : i64EndTS;
    first = qMax<qint64>(0, FirstAtOrAfter(store, start));
    if (first > 0) --first;
    last = FirstAtOrAfter(store, end);
    if (last < 0) last = n - 1;
    if (last < first) last = first;
    count = last - first + 1;
  }

  *s << WaveformArea::kSectionTag << WaveformArea::kSectionVersion << fSettingOnly << a_.m_View.start
     << a_.m_View.lastTimestamp << a_.m_View.width << qint32(a_.m_View.timeDivIdx)
     << qint32(a_.m_iSectionReserved) << qint32(a_.m_Rows.count) << a_.m_Layout.labelPanel
     << a_.m_Layout.column[0] << a_.m_i64TrigPos << a_.m_i64DsoStackDelay << a_.m_fTrigValid
     << qint32(a_.m_iVScrollPos) << qint32(a_.m_iSelReport);
  std::vector<uchar> labels(size_t(kLabelRecordBytes) * size_t(a_.m_Rows.count));
  for (int i = 0; i < a_.m_Rows.count; ++i)
    PackLabel(a_.m_Rows.labels[i], &labels[size_t(i) * kLabelRecordBytes]);
  bool ok = WriteExactly(s, labels.data(), int(labels.size()));
  for (int i = 0; ok && i < a_.m_Rows.count; ++i) {
    const CHINFO& c = a_.m_Rows.labels[i];
    std::vector<qint32> list(size_t(qMax(0, c.channelCount)));
    for (size_t k = 0; k < list.size(); ++k) list[k] = qToLittleEndian(c.channels ? c.channels[k] : 0);
    ok = WriteExactly(s, list.data(), int(list.size() * sizeof(qint32)));
  }
  uchar cursors[kCursorBlockBytes];
  PackCursors(a_.m_CursorInfo, cursors);
  ok = ok && WriteExactly(s, cursors, kCursorBlockBytes);
  Advance(pFileProgress, 1000);

  if (ok && !fSettingOnly) {
    *s << qint32(count) << qint32(store->recordBytes);
    if (count > 0 &&
        !WriteSampleRange(s, first, last, i64StartTS, i64EndTS, iSWFliterSize, pFileProgress, pfForceStop)) {
      if (a_.m_strFileError.isEmpty()) a_.m_strFileError = WaveformArea::tr("The save was stopped.");
      return false;
    }
  }

  *s << qint32(0);
  for (int i = 0; ok && i < a_.m_Rows.count; ++i) {
    if (WaveformDecoder* d = a_.m_Rows.decoders[i]) {
      *s << qint8(1);
      DecoderBindingBlock block;
      d->GetChannelSettings(&block);
      block.Write(*s);
    } else {
      *s << qint8(0);
    }
  }
  *s << qint32(a_.NoteCount());
  for (const auto& note : a_.m_Notes) {
    COMMENT_INFO record = note->record;
    record.data = nullptr;
    record.dataLength = note->payload.size();
    ok = ok && WriteExactly(s, &record, kNoteRecordBytes) &&
         WriteExactly(s, note->payload.constData(), note->payload.size());
  }
  Advance(pFileProgress, 1000);
  if (!ok || s->status() != QDataStream::Ok) {
    a_.m_strFileError = WaveformArea::tr("The waveform could not be written.");
    return false;
  }
  return true;
}

bool WaveformPageFileSection::WriteSampleRange(zQDataStream* s, qint64 first, qint64 last, quint64 startTs,
                                               quint64 endTs, int iFiltered, int* progress, bool* stop) {
  const WfmDataStore* store = a_.m_pWfmData.get();
  const qint64 count = last - first + 1;
  const int base = progress ? *progress : 0;
  const int W = store->recordBytes;
  std::vector<uchar> buffer(kBufferBytes);
  QReadLocker locker(&store->lock);

  // Time stamps, the range ends replaced by the requested times.
  const qint64 perBuffer = kBufferBytes / 8;
  for (qint64 i = first; i <= last;) {
    const qint64 n = qMin(perBuffer, last - i + 1);
    for (qint64 k = 0; k < n; ++k) {
      quint64 t = store->TimeStampAt(i + k);
      // An end of 0 stands for the last sample: it keeps its own stamp
      // rather than ending the range at time 0.
      if (i + k == last && endTs != ~quint64(0) && endTs != 0) t = endTs;
      if (i + k == first && startTs != ~quint64(0)) t = startTs;
      qToLittleEndian(t, &buffer[size_t(k) * 8]);
    }
    if (!WriteExactly(s, buffer.data(), int(n * 8))) return false;
    i += n;
    if (progress) *progress = base + int(1500 * (i - first) / count);
    if (stop && *stop) return false;
  }

  if (iFiltered == 0) {
    const qint64 samplesPerBuffer = kBufferBytes / W;
    for (qint64 i = first; i <= last;) {
      const qint64 n = qMin(samplesPerBuffer, last - i + 1);
      for (qint64 k = 0; k < n; ++k) std::memcpy(&buffer[size_t(k * W)], store->SampleAt(i + k), size_t(W));
      if (!WriteExactly(s, buffer.data(), int(n * W))) return false;
      i += n;
      if (progress) *progress = base + 1500 + int(1500 * (i - first) / count);
      if (stop && *stop) return false;
    }
    return true;
  }

  // Samples from the glitch filter's chunk files.
  const qint64 perChunk = 0x100000 / W;
  for (qint64 k = 0; k * perChunk < iFiltered; ++k) {
    const qint64 chunkFirst = k * perChunk;
    const qint64 chunkEnd = qMin<qint64>(chunkFirst + perChunk, iFiltered);
    const qint64 from = qMax(first, chunkFirst), to = qMin(last + 1, chunkEnd);
    if (from < to) {
      QFile file(FilterChunkName(a_.m_pWfmData.get(), int(k), false));
      if (file.open(QIODevice::ReadOnly) && file.seek((from - chunkFirst) * W)) {
        const QByteArray bytes = file.read((to - from) * W);
        if (!WriteExactly(s, bytes.constData(), bytes.size())) return false;
      }
    }
    if (progress) *progress = base + 1500 + int(1500 * chunkEnd / iFiltered);
  }
  return true;
}

bool WaveformPageFileSection::Load(zQDataStream* s, int* pFileLoadProgress, bool* pfForceStop) {
  a_.m_strFileError.clear();
  bool noStop = false;
  bool* stop = pfForceStop ? pfForceStop : &noStop;
  a_.WaitWhilePainting();
  Advance(pFileLoadProgress, 500);

  qint32 tag = 0, version = 0, timeDiv = 25, reserved = 0, labelCount = 0, vScroll = a_.m_iVScrollPos,
         selReport = -1;
  bool settingOnly = false, trigValid = false;
  qint64 displayStart = 0, dataEnd = 0, span = 0, trigPos = 0, dsoDelay = 0;
  QRect labelPanel, infoColumn;
  *s >> tag >> version;
  if (s->status() != QDataStream::Ok) return Fail(WaveformArea::tr("The waveform section is missing."));
  if (version < WaveformArea::kOldestSectionVersion || version > WaveformArea::kSectionVersion)
    return Fail(WaveformArea::tr("The waveform section has the unknown version %1.").arg(version));
  *s >> settingOnly >> displayStart >> dataEnd >> span >> timeDiv >> reserved >> labelCount >> labelPanel >>
      infoColumn >> trigPos >> dsoDelay;
  if (version >= 101) *s >> trigValid;
  if (version >= 103) *s >> vScroll;
  if (version >= 107) *s >> selReport;
  if (s->status() != QDataStream::Ok) return Fail(WaveformArea::tr("The waveform section ends early."));
  if (labelCount < 0 || labelCount > WaveformArea::kMaxLabels)
    return Fail(WaveformArea::tr("The waveform section holds %1 labels; at most %2 fit.")
                    .arg(labelCount)
                    .arg(WaveformArea::kMaxLabels));

  // Labels and their channel lists, checked whole before anything changes.
  std::vector<uchar> records(size_t(kLabelRecordBytes) * size_t(labelCount));
  if (!ReadExactly(s, records.data(), int(records.size())))
    return Fail(WaveformArea::tr("The label records end early."));
  std::vector<CHINFO> labels(static_cast<size_t>(labelCount));
  std::vector<std::vector<qint32>> lists(static_cast<size_t>(labelCount));
  for (int i = 0; i < labelCount; ++i) {
    if (!UnpackLabel(&records[size_t(i) * kLabelRecordBytes], &labels[size_t(i)]))
      return Fail(WaveformArea::tr("Label %1 of the waveform section is damaged.").arg(i + 1));
  }
  for (int i = 0; i < labelCount; ++i) {
    std::vector<qint32>& list = lists[size_t(i)];
    list.resize(size_t(labels[size_t(i)].channelCount));
    if (!ReadExactly(s, list.data(), int(list.size() * sizeof(qint32))))
      return Fail(WaveformArea::tr("The channel list of label %1 ends early.").arg(i + 1));
    for (qint32& c : list) {
      c = qFromLittleEndian(c);
      if (c < 0 || c > kHighestChannel)
        return Fail(WaveformArea::tr("Label %1 names the unknown channel %2.").arg(i + 1).arg(c));
    }
  }
  uchar cursorBytes[kCursorBlockBytes];
  if (!ReadExactly(s, cursorBytes, kCursorBlockBytes))
    return Fail(WaveformArea::tr("The cursor block ends early."));
  Advance(pFileLoadProgress, 500);

  if (!settingOnly) {
    qint32 sampleCount = 0, width = 8;
    *s >> sampleCount;
    if (version >= 106) *s >> width;
    if (s->status() != QDataStream::Ok)
      return Fail(WaveformArea::tr("The waveform section ends before its samples."));
    if (sampleCount < 0) return Fail(WaveformArea::tr("The waveform section gives a negative sample count."));
    if (width < 1 || width > kMaxSampleBytes || WfmDataStore::RoundedSampleBits(8 * width) != 8 * width)
      return Fail(WaveformArea::tr("The waveform section gives the impossible sample width %1.").arg(width));
    if (!ReadSampleBlock(s, sampleCount, version >= 106 ? width : -1, pFileLoadProgress, stop)) {
      if (a_.m_strFileError.isEmpty()) a_.m_strFileError = WaveformArea::tr("The load was stopped.");
      a_.m_fStopRequest = false;
      return false;
    }
  }
  Advance(pFileLoadProgress, 500);

  // Decoder bindings and notes.
  qint32 unused = 0;
  *s >> unused;
  std::vector<int> boundRows;
  std::vector<DecoderBindingBlock> blocks;
  for (int i = 0; i < labelCount; ++i) {
    qint8 bound = 0;
    *s >> bound;
    if (s->status() != QDataStream::Ok) return Fail(WaveformArea::tr("The decoder bindings end early."));
    if (bound != 0 && bound != 1)
      return Fail(WaveformArea::tr("The decoder binding of label %1 is damaged.").arg(i + 1));
    if (bound == 1) {
      DecoderBindingBlock block;
      if (!block.Read(*s, version))
        return Fail(WaveformArea::tr("The decoder binding of label %1 ends early.").arg(i + 1));
      boundRows.push_back(i);
      blocks.push_back(block);
    }
  }
  std::vector<std::unique_ptr<WaveformNote>> notes;
  if (version >= 104) {
    qint32 noteCount = 0;
    *s >> noteCount;
    if (s->status() != QDataStream::Ok) return Fail(WaveformArea::tr("The note list is missing."));
    if (noteCount < 0 || noteCount > WaveformArea::kMaxComments)
      return Fail(WaveformArea::tr("The waveform section holds %1 notes; at most %2 fit.")
                      .arg(noteCount)
                      .arg(WaveformArea::kMaxComments));
    for (int i = 0; i < noteCount; ++i) {
      auto note = std::make_unique<WaveformNote>();
      if (!ReadExactly(s, &note->record, kNoteRecordBytes))
        return Fail(WaveformArea::tr("Note %1 ends early.").arg(i + 1));
      note->record.data = nullptr;
      const qint32 size = note->record.dataLength;
      if (size < 0 || size > kMaxNotePayload)
        return Fail(WaveformArea::tr("Note %1 gives the impossible size %2.").arg(i + 1).arg(size));
      note->payload.resize(size);
      if (!ReadExactly(s, note->payload.data(), size))
        return Fail(WaveformArea::tr("The text or picture of note %1 ends early.").arg(i + 1));
      notes.push_back(std::move(note));
    }
  }

  // Everything read: replace the area's state.
  while (a_.m_Rows.count > 0) a_.DeleteLabel(0);
  a_.m_fBulkLabelChange = true;
  for (int i = 0; i < labelCount; ++i) {
    CHINFO& c = a_.m_Rows.labels[i];
    std::memcpy(static_cast<void*>(&c), &labels[size_t(i)], sizeof(CHINFO));
    c.channels = nullptr;
    c.channelCount = 0;
    c.SetChannels(lists[size_t(i)].data(), int(lists[size_t(i)].size()));
    c.decoderIndex =
        c.decoderName[0] ? a_.m_Catalogue.FindDecoderIndex(QString::fromLatin1(c.decoderName)) : -1;
  }
  a_.m_Rows.count = labelCount;
  a_.m_fBulkLabelChange = false;
  for (size_t k = 0; k < boundRows.size(); ++k) {
    if (WaveformDecoder* d = a_.EnsureDecoder(boundRows[k])) d->SetChannelSettings(blocks[k]);
  }
  a_.m_iSelReport = selReport;
  UnpackCursors(cursorBytes, &a_.m_CursorInfo);
  if (version >= 104) {
    // Windows of the old notes may still show them (a load can run on a
    // file job's thread): their records stay until the windows are made anew.
    for (auto& old : a_.m_Notes)
      if (old->widget) a_.m_RetiredNotes.push_back(std::move(old));
    a_.m_Notes = std::move(notes);
  }

  a_.m_View.start = displayStart;
  a_.m_View.lastTimestamp = dataEnd;
  a_.m_View.width = span == 0 ? 1 : span;
  a_.m_View.timeDivIdx = timeDiv;
  a_.m_iSectionReserved = reserved;
  a_.m_i64TrigPos = trigPos;
  a_.m_i64DsoStackDelay = dsoDelay;
  a_.m_fTrigValid = trigValid;
  a_.m_iVScrollPos = vScroll;
  if (labelPanel.width() < 75) labelPanel = kDefaultLabelPanel;
  labelPanel.setWidth(qBound(35, labelPanel.width(), 250));
  infoColumn.setWidth(qBound(35, infoColumn.width(), 250));
  a_.m_Layout.labelPanel = labelPanel;
  a_.m_Layout.column[0] = infoColumn;

  a_.m_fStopRequest = false;
  a_.UpdateMaxTimeDivIdx();
  if (a_.m_pWfmData->Count() > 0) {
    if (a_.m_View.maxTimeDivIdx > 0 && a_.m_View.timeDivIdx > a_.m_View.maxTimeDivIdx)
      a_.m_View.timeDivIdx = a_.m_View.maxTimeDivIdx;
    if (quint64(a_.m_View.start) > quint64(a_.m_View.lastTimestamp)) {
      a_.m_View.start = quint64(a_.m_View.width) > quint64(a_.m_View.lastTimestamp)
                            ? 0
                            : a_.m_View.lastTimestamp - a_.m_View.width;
    }
  }
  a_.UpdateChannelMask();
  a_.m_fRedrawAll = true;
  Advance(pFileLoadProgress, 500);
  a_.update();
  return true;
}

// Replaces the store's content by count records read from the stream:
// width > 0 time stamps then samples, width -1 the 16-byte legacy records.
bool WaveformPageFileSection::ReadSampleBlock(zQDataStream* s, qint64 count, int width, int* progress,
                                              bool* stop) {
  WfmDataStore* store = a_.m_pWfmData.get();
  {
    QWriteLocker locker(&store->lock);
    if (!store->timeStamps || !store->samples) store->Create();
    store->timeStamps->Clear();
    store->samples->Clear();
    store->lastTimeStamp = WfmDataStore::kNoTimeStamp;
    store->SetSampleBits(8 * (width > 0 ? width : 8));
  }
  a_.m_ColumnSample.clear();
  const int base = progress ? *progress : 0;
  std::vector<uchar> buffer(kBufferBytes);
  quint64 previous = 0;
  auto appendStamps = [&](const uchar* bytes, qint64 n) {
    std::vector<quint64> stamps(static_cast<size_t>(n));
    for (qint64 k = 0; k < n; ++k) {
      stamps[size_t(k)] = qFromLittleEndian<quint64>(bytes + 8 * k);
      if (stamps[size_t(k)] < previous) return false;
      previous = stamps[size_t(k)];
    }
    store->timeStamps->appendN(stamps.data(), int(n));
    return true;
  };

  if (width > 0) {
    for (qint64 done = 0; done < count;) {
      if (*stop) return false;
      const qint64 n = qMin<qint64>(count - done, kBufferBytes / 8);
      if (!ReadExactly(s, buffer.data(), int(n * 8)))
        return Fail(WaveformArea::tr("The time stamps end early."));
      if (!appendStamps(buffer.data(), n)) return Fail(WaveformArea::tr("The time stamps are out of order."));
      done += n;
      if (progress) *progress = base + int(1500 * done / count);
    }
    const qint64 perBuffer = kBufferBytes / width;
    for (qint64 done = 0; done < count;) {
      if (*stop) return false;
      const qint64 n = qMin(count - done, perBuffer);
      if (!ReadExactly(s, buffer.data(), int(n * width)))
        return Fail(WaveformArea::tr("The samples end early."));
      store->samples->appendN(buffer.data(), int(n * width));
      done += n;
      if (progress) *progress = base + 1500 + int(1500 * done / count);
    }
  } else {
    std::vector<uchar> samples;
    for (qint64 done = 0; done < count;) {
      if (*stop) return false;
      const qint64 n = qMin<qint64>(count - done, kLegacyChunkRecords);
      if (!ReadExactly(s, buffer.data(), int(n * 16)))
        return Fail(WaveformArea::tr("The sample records end early."));
      samples.resize(size_t(n * 8));
      for (qint64 k = 0; k < n; ++k) {
        const quint64 t = qFromLittleEndian<quint64>(&buffer[size_t(k * 16)]);
        if (t < previous) return Fail(WaveformArea::tr("The time stamps are out of order."));
        previous = t;
        store->timeStamps->append(t);
        std::memcpy(&samples[size_t(k * 8)], &buffer[size_t(k * 16 + 8)], 8);
      }
      store->samples->appendN(samples.data(), int(samples.size()));
      done += n;
      if (progress) *progress = base + int(3000 * done / count);
    }
  }
  if (count > 0) store->lastTimeStamp = store->TimeStampAt(count - 1);
  return !*stop;
}

bool WaveformPageFileSection::SaveFilteredSamples(zQDataStream* s, bool fClear, int* progress,
                                                  bool fFromFilterFiles) {
  a_.m_strFileError.clear();
  WfmDataStore* store = a_.m_pWfmData.get();
  bool ok = true;
  {
    QReadLocker locker(&store->lock);
    const qint64 n = store->Count();
    const int W = store->recordBytes;
    *s << qint32(n) << qint32(W);
    const int base = progress ? *progress : 0;
    std::vector<uchar> buffer(kBufferBytes);
    const qint64 perBuffer = kBufferBytes / 8;
    for (qint64 i = 0; ok && i < n;) {
      const qint64 m = qMin(perBuffer, n - i);
      for (qint64 k = 0; k < m; ++k) qToLittleEndian(store->TimeStampAt(i + k), &buffer[size_t(k * 8)]);
      ok = WriteExactly(s, buffer.data(), int(m * 8));
      i += m;
      if (progress) *progress = base + int(1500 * i / n);
    }
    if (!fFromFilterFiles) {
      const qint64 samplesPerBuffer = kBufferBytes / W;
      for (qint64 i = 0; ok && i < n;) {
        const qint64 m = qMin(samplesPerBuffer, n - i);
        for (qint64 k = 0; k < m; ++k) std::memcpy(&buffer[size_t(k * W)], store->SampleAt(i + k), size_t(W));
        ok = WriteExactly(s, buffer.data(), int(m * W));
        i += m;
        if (progress) *progress = base + 1500 + int(1500 * i / n);
      }
    } else {
      const qint64 files = n / (0x100000 / W) + 1;
      for (qint64 k = 0; ok && k < files; ++k) {
        QFile file(FilterChunkName(a_.m_pWfmData.get(), int(k), true));
        if (!file.open(QIODevice::ReadOnly)) break;
        qint32 m = 0;
        if (file.read(reinterpret_cast<char*>(&m), 4) != 4) break;
        m = qFromLittleEndian(m);
        if (m < 0 || m > 0x100000 || !file.seek(4 + qint64(m) * 8)) break;
        const QByteArray bytes = file.read(qint64(m) * W);
        ok = WriteExactly(s, bytes.constData(), bytes.size());
        if (progress) *progress = base + 1500 + int(1500 * (k + 1) / files);
      }
    }
  }
  ok = ok && s->status() == QDataStream::Ok;
  if (!ok) {
    // Nothing is released when the copy is not safe.
    a_.m_strFileError = WaveformArea::tr("The waveform could not be written.");
    return false;
  }
  if (fClear) {
    a_.WaitWhilePainting();
    for (WaveformDecoder* d : a_.m_Rows.decoders) {
      if (d) d->Abort();
    }
    store->Clear();
    a_.m_ColumnSample.clear();
  }
  Advance(progress, 1000);
  return true;
}

bool WaveformPageFileSection::LoadSamples(zQDataStream* s, int* progress) {
  a_.m_strFileError.clear();
  a_.WaitWhilePainting();
  if (s->atEnd()) {
    a_.m_fStopRequest = false;
    return true;
  }
  qint32 count = 0, width = 0;
  *s >> count >> width;
  if (s->status() != QDataStream::Ok) return Fail(WaveformArea::tr("The parked samples are missing."));
  if (count < 0 || width < 1 || width > kMaxSampleBytes ||
      WfmDataStore::RoundedSampleBits(8 * width) != 8 * width)
    return Fail(WaveformArea::tr("The parked sample block is damaged."));
  bool noStop = false;
  if (!ReadSampleBlock(s, count, width, progress, &noStop)) {
    a_.m_fStopRequest = false;
    return false;
  }
  a_.m_fRedrawAll = true;
  a_.m_fStopRequest = false;
  a_.m_pWfmData->IsValid();
  a_.update();
  return true;
}

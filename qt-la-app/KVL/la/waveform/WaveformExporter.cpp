#include "la/waveform/WaveformExporter.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/ExportFileBuffer.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/VCDInfo.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformDecoder.h"

#include <QCoreApplication>
#include <QReadLocker>
#include <QtEndian>

#include <cstring>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("WaveformExporter", text); }

// Decimal digits of v appended without going through QString: the text
// exports write one or two numbers per line of captures of 10^8 records.
void AppendInt(QByteArray* out, qint64 v) {
  char digits[24];
  int n = 0;
  quint64 m = v < 0 ? quint64(0) - quint64(v) : quint64(v);
  do {
    digits[n++] = char('0' + m % 10);
    m /= 10;
  } while (m);
  if (v < 0) out->append('-');
  while (n) out->append(digits[--n]);
}

void AppendInt(ExportFileBuffer& out, qint64 v) {
  char digits[24];
  char text[24];
  int n = 0, k = 0;
  quint64 m = v < 0 ? quint64(0) - quint64(v) : quint64(v);
  do {
    digits[n++] = char('0' + m % 10);
    m /= 10;
  } while (m);
  if (v < 0) text[k++] = '-';
  while (n) text[k++] = digits[--n];
  out.Append(text, k);
}

inline int Level(const uchar* sample, int bytes, int channel) {
  return channel >= 0 && channel < bytes * 8 ? (sample[channel / 8] >> (channel % 8)) & 1 : 0;
}

bool IsLogicRow(const CHINFO& c) { return c.type == CHINFO::kChannel || c.type == CHINFO::kBus; }

// Bus value of the first 64 listed channels (bit j = j-th listed channel).
quint64 BusValue(const CHINFO& c, const uchar* sample, int bytes) {
  quint64 v = 0;
  for (int j = 0; j < c.channelCount && j < 64 && c.channels; ++j)
    if (Level(sample, bytes, c.channels[j])) v |= quint64(1) << j;
  return v;
}

}  // namespace

// The result of one decode row as the text exports walk it: the current
// item's end time and text; an inactive row gives an empty column.
struct WaveformExporter::DecodeCursor {
  WaveformDecoder* decoder = nullptr;
  int row = -1;
  const uchar* format = nullptr;
  uint count = 0;
  uint pos = 0;
  bool active = false;
  quint64 itemEnd = 0;
  QByteArray text;

  bool ReadNext() {
    if (!decoder || !format || pos >= count || (format[pos] & 0x1F) == 0) return false;
    const uint next = pos + (format[pos] & 0x1F);
    const quint64 start = decoder->ResultTime(pos);
    itemEnd = next < count && (format[next] & 0x1F) ? decoder->ResultTime(next) : start;
    text = (format[pos] & 0x20) ? QByteArray() : decoder->ResultDisplay(pos).text.toUtf8().left(64);
    // The column separator must stay a separator.
    text.replace(',', ' ');
    pos = next;
    return true;
  }
};

WaveformExporter::WaveformExporter(WaveformArea* area, int* progress, const std::atomic<bool>* stop)
    : area_(area), store_(area->DataStore()), progress_(progress), stop_(stop) {}

quint64 WaveformExporter::PeriodPs(quint64 rate) {
  if (rate == 0) rate = kDefaultRate;
  const quint64 period = quint64(1e12 / double(rate));
  return period ? period : 1;
}

QByteArray WaveformExporter::SecondsText(qint64 ps) {
  QByteArray digits;
  AppendInt(&digits, ps < 0 ? -ps : ps);
  if (digits.size() < 13) digits.prepend(QByteArray(13 - digits.size(), '0'));
  digits.insert(digits.size() - 12, '.');
  while (digits.endsWith('0')) digits.chop(1);
  if (ps < 0) digits.prepend('-');
  digits.append(',');
  return digits;
}

QByteArray WaveformExporter::VcdTimescale(quint64 rate) {
  if (rate == 0) rate = kDefaultRate;
  const double r = double(rate);
  if (r >= 1e9) return QByteArray::number(qint64(1e12 / r)) + " ps";
  if (r >= 1e6) return QByteArray::number(qint64(1e9 / r)) + " ns";
  if (r >= 1e3) return QByteArray::number(qint64(1e6 / r)) + " us";
  return QByteArray::number(qint64(1e3 / r)) + " ms";
}

int WaveformExporter::BinaryRecordBytes(int sampleBits) {
  if (sampleBits < 16) return 1;
  if (sampleBits < 32) return 2;
  if (sampleBits < 64) return 4;
  if (sampleBits < 128) return 8;
  return 16;
}

bool WaveformExporter::Range(quint64 start, quint64 end, qint64* first, qint64* last) {
  error_.clear();
  if (!store_ || store_->Count() == 0) {
    error_ = Tr("There is no captured data to save.");
    return false;
  }
  qint64 firstTime = 0, count = 0;
  area_->GetSampleRange(start == kNoTime ? 0 : qint64(start), end == kNoTime ? 0 : qint64(end), &firstTime,
                        first, last, &count);
  return true;
}

void WaveformExporter::SetProgress(qint64 done, qint64 total) {
  if (progress_) *progress_ = total > 0 ? int(qMin<qint64>(10000, 10000 * done / total)) : 10000;
}

bool WaveformExporter::Finish(ExportFileBuffer& out, bool stopped) {
  if (stopped) {
    if (keepPartial_)
      out.Close();
    else
      out.Discard();
    error_ = Tr("The save was stopped.");
    return false;
  }
  if (out.Failed() || !out.Close()) {
    error_ = Tr("The file could not be written: %1").arg(out.ErrorText());
    out.Discard();
    return false;
  }
  if (progress_) *progress_ = 10000;
  return true;
}

std::vector<WaveformExporter::DecodeCursor> WaveformExporter::PrepareDecoders(qint64 first) const {
  std::vector<DecodeCursor> cursors;
  const quint64 t0 = store_->TimeStampAt(first);
  for (int row = 0; row < area_->LabelCount(); ++row) {
    if (area_->Label(row)->type != CHINFO::kProtocol) continue;
    DecodeCursor c;
    c.row = row;
    c.decoder = area_->DecoderAt(row);
    if (c.decoder && c.decoder->HasResults()) {
      c.format = c.decoder->ResultFormatBytes(&c.count);
      if (c.format && c.count > 0 && (c.format[0] & 0x1F)) {
        c.active = true;
        c.itemEnd = c.decoder->ResultTime(0) - 1;
        while (c.active && c.itemEnd < t0) c.active = c.ReadNext();
      }
    }
    cursors.push_back(c);
  }
  return cursors;
}

void WaveformExporter::AppendColumns(QByteArray* line, const uchar* sample,
                                     const std::vector<DecodeCursor>& decoders) const {
  const int bytes = store_->recordBytes;
  size_t d = 0;
  for (int row = 0; row < area_->LabelCount(); ++row) {
    const CHINFO& c = *area_->Label(row);
    if (row > 0) line->append(',');
    if (c.type == CHINFO::kChannel) {
      line->append(c.channelCount > 0 && c.channels && Level(sample, bytes, c.channels[0]) ? '1' : '0');
    } else if (c.type == CHINFO::kBus) {
      line->append(
          LogicRowPainter::ValueText(BusValue(c, sample, bytes), c.radix, c.channelCount).toLatin1());
    } else if (c.type == CHINFO::kProtocol) {
      while (d < decoders.size() && decoders[d].row < row) ++d;
      if (d < decoders.size() && decoders[d].row == row && decoders[d].active) line->append(decoders[d].text);
    }
  }
}

void WaveformExporter::AppendTime(ExportFileBuffer& out, qint64 t, int flags) const {
  if (!(flags & kFlagTimeColumn)) return;
  if (flags & kFlagSeconds) {
    out.Append(SecondsText(t));
  } else {
    AppendInt(out, t);
    out.AppendChar(',');
  }
}

bool WaveformExporter::WriteText(TextKind kind, const QString& path, quint64 start, quint64 end, quint64 rate,
                                 int flags) {
  QReadLocker locker(&store_->lock);
  qint64 first = 0, last = 0;
  if (!Range(start, end, &first, &last)) return false;
  ExportFileBuffer out(path);
  if (!out.Open()) {
    error_ = Tr("The file could not be opened for writing: %1").arg(out.ErrorText());
    return false;
  }
  const qint64 trig = qint64(area_->TriggerTimestamp());
  const quint64 period = PeriodPs(rate);
  const int bytes = store_->recordBytes;
  const int labels = area_->LabelCount();

  if (flags & kFlagHeader) {
    if (flags & kFlagTimeColumn) out.Append("Timestamp,", 10);
    for (int row = 0; row < labels; ++row) {
      const CHINFO& c = *area_->Label(row);
      if (row > 0 && kind != kStateText) out.AppendChar(',');
      out.Append(c.name, int(strnlen(c.name, sizeof c.name)));
      if (kind == kStateText) out.AppendChar(',');
    }
    out.Append("\r\n", 2);
  }

  std::vector<DecodeCursor> decoders = PrepareDecoders(first);
  auto anyActive = [&decoders] {
    for (const DecodeCursor& c : decoders)
      if (c.active) return true;
    return false;
  };
  // Reads the next item of every decode row whose current one ended by t.
  auto advanceDecoders = [&decoders](quint64 t) {
    bool read = false;
    for (DecodeCursor& c : decoders) {
      if (!c.active || t < c.itemEnd) continue;
      if (c.ReadNext())
        read = true;
      else
        c.active = false;
    }
    return read;
  };
  // Only the channels of channel and bus rows decide a transition.
  std::vector<uchar> mask(size_t(bytes), 0);
  for (int row = 0; row < labels; ++row) {
    const CHINFO& c = *area_->Label(row);
    if (!IsLogicRow(c) || !c.channels) continue;
    for (int j = 0; j < c.channelCount; ++j)
      if (c.channels[j] >= 0 && c.channels[j] < bytes * 8)
        mask[size_t(c.channels[j] / 8)] |= uchar(1u << (c.channels[j] % 8));
  }
  std::vector<uchar> masked(static_cast<size_t>(bytes)), written(static_cast<size_t>(bytes));
  auto loadMasked = [&](qint64 i, std::vector<uchar>* into) {
    const uchar* s = store_->SampleAt(i);
    for (int b = 0; b < bytes; ++b) (*into)[size_t(b)] = s[b] & mask[size_t(b)];
  };
  QByteArray line;
  auto writeLine = [&](qint64 t, qint64 sampleIndex) {
    out.FlushIfFull();
    AppendTime(out, t - trig, flags);
    line.clear();
    AppendColumns(&line, store_->SampleAt(sampleIndex), decoders);
    out.Append(line);
    out.Append("\r\n", 2);
  };
  const qint64 total = qMax<qint64>(1, last - first);
  bool stopped = false;

  if (kind == kStateText) {
    for (qint64 i = first; i <= last && !out.Failed(); ++i) {
      if (Stopped()) {
        stopped = true;
        break;
      }
      advanceDecoders(store_->TimeStampAt(i));
      writeLine(qint64(store_->TimeStampAt(i)), i);
      if ((i & 0xFFF) == 0) SetProgress(i - first, total);
    }
    return Finish(out, stopped);
  }

  if (kind == kSampleText) {
    quint64 t = qMax<quint64>(start == kNoTime ? 0 : start, store_->TimeStampAt(first));
    const quint64 limit = end == kNoTime ? store_->TimeStampAt(last) : end;
    qint64 cur = first;
    qint64 lines = 0;
    QByteArray columns;
    bool fresh = true;
    while (t < limit && !out.Failed()) {
      if (Stopped()) {
        stopped = true;
        break;
      }
      while (cur < last && store_->TimeStampAt(cur + 1) <= t) {
        ++cur;
        fresh = true;
      }
      if (advanceDecoders(t)) fresh = true;
      if (fresh) {
        columns.clear();
        AppendColumns(&columns, store_->SampleAt(cur), decoders);
        fresh = false;
      }
      out.FlushIfFull();
      AppendTime(out, qint64(t) - trig, flags);
      out.Append(columns);
      out.Append("\r\n", 2);
      t += period;
      if ((++lines & 0xFFF) == 0) SetProgress(cur - first, total);
    }
    return Finish(out, stopped);
  }

  // Transition text.
  loadMasked(first, &written);
  qint64 cur = first;
  if (anyActive()) {
    quint64 t = store_->TimeStampAt(first);
    bool firstStep = true;
    while (anyActive() && !out.Failed()) {
      if (Stopped()) {
        stopped = true;
        break;
      }
      const bool read = advanceDecoders(t);
      bool changed = false;
      while (cur < last && store_->TimeStampAt(cur + 1) <= t) ++cur;
      loadMasked(cur, &masked);
      if (masked != written) {
        changed = true;
        written = masked;
      }
      if (firstStep || changed || read) writeLine(qint64(t), cur);
      firstStep = false;
      t += period;
      if ((end != kNoTime && t >= end) || (cur >= last && t > store_->TimeStampAt(last))) {
        return Finish(out, false);
      }
      if ((cur & 0xFFF) == 0) SetProgress(cur - first, total);
    }
    if (stopped || out.Failed()) return Finish(out, stopped);
  } else {
    writeLine(qint64(store_->TimeStampAt(first)), first);
  }
  // No decode row (left) to follow: one line per change of the samples.
  for (qint64 i = cur + 1; i <= last && !out.Failed(); ++i) {
    if (Stopped()) {
      stopped = true;
      break;
    }
    const quint64 t = store_->TimeStampAt(i);
    if (end != kNoTime && t > end) break;
    loadMasked(i, &masked);
    if (masked != written) {
      written = masked;
      writeLine(qint64(t), i);
    }
    if ((i & 0xFFF) == 0) SetProgress(i - first, total);
  }
  return Finish(out, stopped);
}

bool WaveformExporter::WriteMatlab(const QString& path, quint64 start, quint64 end, quint64 rate,
                                   bool stateMode) {
  QReadLocker locker(&store_->lock);
  qint64 first = 0, last = 0;
  if (!Range(start, end, &first, &last)) return false;
  ExportFileBuffer out(path);
  if (!out.Open()) {
    error_ = Tr("The file could not be opened for writing: %1").arg(out.ErrorText());
    return false;
  }
  const quint64 period = PeriodPs(rate);
  const int bytes = store_->recordBytes;
  const int labels = qMax(1, area_->LabelCount());
  bool stopped = false;
  QByteArray value;
  for (int row = 0; row < area_->LabelCount() && !stopped && !out.Failed(); ++row) {
    const CHINFO& c = *area_->Label(row);
    out.FlushIfFull();
    out.Append(c.name, int(strnlen(c.name, sizeof c.name)));
    if (!IsLogicRow(c)) {
      out.Append("=[];\r\n", 6);
      continue;
    }
    out.Append("=[", 2);
    const qint64 span = qMax<qint64>(1, last - first);
    for (qint64 i = first + 1; i < last; ++i) {
      if (Stopped()) {
        stopped = true;
        break;
      }
      const qint64 k = stateMode ? 1 : qint64((store_->TimeStampAt(i) - store_->TimeStampAt(i - 1)) / period);
      const uchar* s = store_->SampleAt(i - 1);
      if (c.type == CHINFO::kChannel) {
        value = c.channelCount > 0 && c.channels && Level(s, bytes, c.channels[0]) ? "1, " : "0, ";
      } else {
        // Bus values as unsigned decimals: a Matlab array takes numbers,
        // not the hex or ASCII texts the waveform shows.
        value.clear();
        AppendInt(&value, qint64(BusValue(c, s, bytes)));
        value.append(", ");
      }
      for (qint64 r = 0; r < k && !out.Failed(); ++r) {
        out.FlushIfFull();
        out.Append(value);
      }
      if (((i - first) & 0xFFF) == 0) SetProgress(qint64(row) * span + (i - first), qint64(labels) * span);
    }
    out.Append("];\r\n", 4);
  }
  return Finish(out, stopped);
}

bool WaveformExporter::WriteBinary(const QString& path, quint64 start, quint64 end, quint64 rate,
                                   bool stateMode) {
  QReadLocker locker(&store_->lock);
  qint64 first = 0, last = 0;
  if (!Range(start, end, &first, &last)) return false;
  ExportFileBuffer out(path);
  if (!out.Open()) {
    error_ = Tr("The file could not be opened for writing: %1").arg(out.ErrorText());
    return false;
  }
  const quint64 period = PeriodPs(rate);
  const int bytes = store_->recordBytes;
  const int record = BinaryRecordBytes(bytes * 8);
  char padded[16] = {};
  bool stopped = false;
  for (qint64 i = first + 1; i <= last && !out.Failed(); ++i) {
    if (Stopped()) {
      stopped = true;
      break;
    }
    const qint64 k = stateMode ? 1 : qint64((store_->TimeStampAt(i) - store_->TimeStampAt(i - 1)) / period);
    std::memcpy(padded, store_->SampleAt(i - 1), size_t(qMin(record, bytes)));
    for (qint64 r = 0; r < k && !out.Failed(); ++r) {
      out.FlushIfFull();
      out.Append(padded, record);
    }
    if ((i & 0xFFF) == 0) SetProgress(i - first, last - first);
  }
  return Finish(out, stopped);
}

bool WaveformExporter::WriteTransitionBinary(const QString& path, quint64 start, quint64 end,
                                             quint64 dataBits) {
  QReadLocker locker(&store_->lock);
  qint64 first = 0, last = 0;
  if (!Range(start, end, &first, &last)) return false;
  const int dataBytes = int(qBound<quint64>(1, dataBits / 8, 16));
  ExportFileBuffer out(path);
  if (!out.Open()) {
    error_ = Tr("The file could not be opened for writing: %1").arg(out.ErrorText());
    return false;
  }
  const qint64 trig = qint64(area_->TriggerTimestamp());
  const int bytes = store_->recordBytes;
  char record[8 + 16] = {};
  bool stopped = false;
  for (qint64 i = first; i <= last && !out.Failed(); ++i) {
    if (Stopped()) {
      stopped = true;
      break;
    }
    qToLittleEndian<qint64>(qint64(store_->TimeStampAt(i)) - trig, record);
    std::memcpy(record + 8, store_->SampleAt(i), size_t(qMin(dataBytes, bytes)));
    out.FlushIfFull();
    out.Append(record, 8 + dataBytes);
    if ((i & 0xFFF) == 0) SetProgress(i - first, qMax<qint64>(1, last - first));
  }
  return Finish(out, stopped);
}

void WaveformExporter::WriteVCDChData(ExportFileBuffer& out, const uchar* sample, int sampleBytes,
                                      bool diffCheck, VCDInfo* list, int count, bool& wrote) {
  char text[VCDInfo::kMaxChannels + 32];
  for (int v = 0; v < count; ++v) {
    VCDInfo& info = list[v];
    quint64 now[VCDInfo::kMaxChannels / 64] = {};
    for (int j = 0; j < info.channelCount; ++j)
      if (Level(sample, sampleBytes, info.channels[j])) now[j / 64] |= quint64(1) << (j % 64);
    if (diffCheck && std::memcmp(now, info.lastValue, sizeof now) == 0) continue;
    std::memcpy(info.lastValue, now, sizeof now);
    int n = 0;
    if (!info.bus) {
      text[n++] = (now[0] & 1) ? '1' : '0';
    } else {
      text[n++] = 'b';
      // The last listed channel is the most significant character.
      for (int j = info.channelCount - 1; j >= 0; --j) text[n++] = (now[j / 64] >> (j % 64)) & 1 ? '1' : '0';
      text[n++] = ' ';
    }
    text[n++] = 'L';
    out.Append(text, n);
    AppendInt(out, info.row);
    out.Append("\r\n", 2);
    wrote = true;
  }
}

bool WaveformExporter::WriteVcd(const QString& path, quint64 start, quint64 end, quint64 rate) {
  QReadLocker locker(&store_->lock);
  qint64 first = 0, last = 0;
  if (!Range(start, end, &first, &last)) return false;
  // The variables first: a bus too wide for a variable is refused before
  // any file is made.
  std::vector<VCDInfo> vars;
  for (int row = 0; row < area_->LabelCount(); ++row) {
    const CHINFO& c = *area_->Label(row);
    if (c.type != CHINFO::kChannel && c.type != CHINFO::kBus && c.type != CHINFO::kProtocol) continue;
    const int* list = c.channels;
    int n = c.channels ? c.channelCount : 0;
    if (c.type == CHINFO::kProtocol) {
      if (WaveformDecoder* d = area_->DecoderAt(row)) {
        int mapped = 0;
        if (const int* map = d->GetChannelMap(&mapped)) {
          list = map;
          n = mapped;
        }
      }
    }
    if (c.type == CHINFO::kChannel) n = qMin(n, 1);
    // A decode row without channels has nothing to show (a zero-width
    // variable is not valid VCD).
    if (n <= 0 || !list) continue;
    if (n > VCDInfo::kMaxChannels) {
      error_ = Tr("The label %1 has %2 channels; a VCD variable holds at most %3.")
                   .arg(QString::fromUtf8(c.name, int(strnlen(c.name, sizeof c.name))))
                   .arg(n)
                   .arg(VCDInfo::kMaxChannels);
      return false;
    }
    VCDInfo info;
    info.row = row;
    info.bus = c.type != CHINFO::kChannel;
    info.channelCount = n;
    for (int j = 0; j < n; ++j) info.channels[j] = list[j];
    vars.push_back(info);
  }
  ExportFileBuffer out(path);
  if (!out.Open()) {
    error_ = Tr("The file could not be opened for writing: %1").arg(out.ErrorText());
    return false;
  }
  out.Append(QByteArray("$version\r\n\tTelvo LA\r\n$end\r\n\r\n"));
  out.Append("$timescale " + VcdTimescale(rate) + " $end\r\n\r\n");
  out.Append(QByteArray("$scope module TelvoLA $end\r\n"));
  for (const VCDInfo& v : vars) {
    if (Stopped()) return Finish(out, true);
    const CHINFO& c = *area_->Label(v.row);
    QByteArray line =
        "$var reg " + QByteArray::number(v.bus ? v.channelCount : 1) + " L" + QByteArray::number(v.row) + ' ';
    // A blank would end the reference early.
    line += QByteArray(c.name, int(strnlen(c.name, sizeof c.name))).replace(' ', '_');
    line += " $end\r\n";
    out.Append(line);
  }
  out.Append(QByteArray("$upscope $end\r\n\r\n$enddefinitions $end\r\n#0\r\n"));
  const int bytes = store_->recordBytes;
  bool wrote = false;
  WriteVCDChData(out, store_->SampleAt(first), bytes, false, vars.data(), int(vars.size()), wrote);
  const quint64 period = PeriodPs(rate);
  const qint64 origin = qint64((start == kNoTime ? 0 : start) / period);
  qint64 lastTime = 0;
  bool stopped = false;
  for (qint64 i = first + 1; i < last && !out.Failed(); ++i) {
    if (Stopped()) {
      stopped = true;
      break;
    }
    out.FlushIfFull();
    const qint64 t = qint64(store_->TimeStampAt(i) / period) - origin;
    const int mark = out.Mark();
    // Two records within one period share their time line.
    if (t != lastTime) {
      out.AppendChar('#');
      AppendInt(out, t);
      out.Append("\r\n", 2);
    }
    wrote = false;
    WriteVCDChData(out, store_->SampleAt(i), bytes, true, vars.data(), int(vars.size()), wrote);
    if (wrote)
      lastTime = t;
    else
      out.Rewind(mark);
    if ((i & 0xFFF) == 0) SetProgress(i - first, last - first);
  }
  // The end of the data as a last time line: without it a reader cannot
  // tell how long the last values lasted (and some show nothing at all).
  if (!stopped && last > first) {
    const qint64 t = qint64(store_->TimeStampAt(last) / period) - origin;
    if (t > lastTime) {
      out.AppendChar('#');
      AppendInt(out, t);
      out.Append("\r\n", 2);
    }
  }
  return Finish(out, stopped);
}

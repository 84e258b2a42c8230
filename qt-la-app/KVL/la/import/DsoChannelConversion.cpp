#include "la/import/DsoChannelConversion.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/WorkDirectories.h"
#include "device/wfm/WfmDataStore.h"
#include "la/import/DsoChannelSetting.h"
#include "la/import/DsoConvertState.h"
#include "la/import/ImportLineReader.h"
#include "la/import/cImportConverter.h"

namespace {

constexpr int kSlots = 12;
constexpr std::array<qint64, 12> kRangeSteps{10000000, 5000000, 2000000, 1000000, 500000, 200000,
                                             100000,   50000,   20000,   10000,   5000,   2000};

struct FreeDeleter {
  void operator()(quint64* p) const { std::free(p); }
};

// Reads up to n doubles; the count read.
qint64 ReadValues(QFile& file, std::vector<double>& block, qint64 n) {
  block.resize(size_t(n));
  const qint64 got = file.read(reinterpret_cast<char*>(block.data()), n * 8);
  const qint64 values = got > 0 ? got / 8 : 0;
  block.resize(size_t(values));
  return values;
}

// a * b, held at the largest value of its sign when it does not fit.
qint64 SaturatedProduct(qint64 a, qint64 b) {
  qint64 r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

QString WithoutSpaces(const QString& name) {
  QString text = name;
  text.remove(QLatin1Char(' '));
  return text;
}

}  // namespace

qint64 DsoChannelConversion::AnalogRangeUv(double peak, double unitDivisor) {
  for (int i = int(kRangeSteps.size()) - 1; i >= 1; --i) {
    if (4.0 * double(kRangeSteps[size_t(i)]) / unitDivisor > peak) return kRangeSteps[size_t(i)];
  }
  return kRangeSteps[0];
}

bool DsoChannelConversion::ExtractDsoColumn(const cImportConverter& converter, const DsoChannelSetting& s,
                                            qint64 baseIntervalPs, DsoConvertState& state) {
  QFile values(MakeWorkTempFileName());
  if (!values.open(QIODevice::WriteOnly)) return false;
  state.valueFile = values.fileName();
  ImportLineReader source(s.sourcePath);
  if (!source.IsOpen()) return false;
  const qint64 repeat = s.intervalPs / baseIntervalPs;
  const qint64 ownOffset = qMax<qint64>(0, SaturatedProduct(qint64(s.triggerRow) - s.startRow, repeat));
  for (qint64 i = 1; i < s.startRow; ++i)
    if (!source.Next()) break;
  std::vector<double> block;
  block.reserve(size_t(kBlockValues));
  double lo = 1e12, hi = -1e12;
  qint64 count = 0;
  const char sep = s.separator;
  const int column = qMax(1, s.dataColumn);
  auto flush = [&] {
    const qint64 bytes = qint64(block.size()) * 8;
    const bool ok = values.write(reinterpret_cast<const char*>(block.data()), bytes) == bytes;
    block.clear();
    return ok;
  };
  while (source.Next()) {
    const char* p = source.Line();
    for (int f = 1; f < column && *p; ++f) {
      while (*p && *p != sep) ++p;
      if (*p)
        ++p;
      else
        p = nullptr;
      if (!p) break;
    }
    if (!p) continue;  // fewer fields than the data column
    const double x = std::atof(p);
    if (!std::isfinite(x)) continue;
    lo = qMin(lo, x);
    hi = qMax(hi, x);
    block.push_back(x);
    ++count;
    if (qint64(block.size()) == kBlockValues && !flush()) return false;
  }
  if (!flush()) return false;
  values.close();
  state.unitDivisor = s.voltUnit == 1 ? 1000 : s.voltUnit == 2 ? 1 : 1000000;
  const double centre = s.inputType == 0 ? s.thresholdUv / state.unitDivisor : (lo + hi) / 2;
  const double half = (hi - lo) * 0.01;
  state.highLevel = centre + half;
  state.lowLevel = centre - half;
  state.maxValue = hi;
  state.minValue = lo;
  state.readPos = 0;
  state.hasMore = true;
  state.leadPad = converter.m_nDsoTrigger - ownOffset;
  state.repeat = repeat;
  state.valueCount = count;
  return true;
}

bool DsoChannelConversion::ThresholdSingleEnded(int bit, quint64* buffer, DsoConvertState& s, qint64* words) {
  QFile file(s.valueFile);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(s.readPos)) return false;
  const quint64 mask = quint64(1) << bit;
  qint64 i = qBound<qint64>(0, s.leadPad, kBufferWords);
  for (qint64 k = 0; k < i; ++k) buffer[k] &= ~mask;
  std::vector<double> block;
  if (ReadValues(file, block, kBlockValues) == 0) return false;
  bool state = block[0] > (s.highLevel + s.lowLevel) / 2;
  bool full = false;
  while (!block.empty() && !full) {
    for (size_t v = 0; v < block.size(); ++v) {
      const double x = block[v];
      if (x > s.highLevel)
        state = true;
      else if (x < s.lowLevel)
        state = false;
      // The buffer bounds every channel, whatever its repeat or lead.
      if (i + s.repeat > kBufferWords) {
        full = true;
        break;
      }
      if (state)
        for (qint64 r = 0; r < s.repeat; ++r) buffer[i + r] |= mask;
      i += s.repeat;
    }
    if (!full) ReadValues(file, block, kBlockValues);
  }
  s.hasMore = full;
  s.readPos = file.pos();
  s.leadPad = 0;
  *words = i;
  return true;
}

bool DsoChannelConversion::ThresholdDifferentialPair(int a, int b, quint64* buffer, DsoConvertState& plus,
                                                     DsoConvertState& minus, qint64* words) {
  QFile fp(plus.valueFile), fm(minus.valueFile);
  if (!fp.open(QIODevice::ReadOnly) || !fm.open(QIODevice::ReadOnly)) return false;
  if (!fp.seek(plus.readPos) || !fm.seek(minus.readPos)) return false;
  std::vector<double> bp, bm;
  const qint64 np = ReadValues(fp, bp, kBlockValues);
  const qint64 nm = ReadValues(fm, bm, kBlockValues);
  if (np == 0 || np != nm) return false;
  double dmin = 1e12, dmax = -1e12;
  for (size_t n = bp.size(); n > 0;) {
    for (size_t v = 0; v < n; ++v) {
      const double d = bp[v] - bm[v];
      dmin = qMin(dmin, d);
      dmax = qMax(dmax, d);
    }
    ReadValues(fp, bp, kBlockValues);
    ReadValues(fm, bm, kBlockValues);
    n = qMin(bp.size(), bm.size());
  }
  if (!fp.seek(plus.readPos) || !fm.seek(minus.readPos)) return false;
  ReadValues(fp, bp, kBlockValues);
  ReadValues(fm, bm, kBlockValues);
  const double c = (dmin + dmax) / 2, h = (dmax - dmin) * 0.01;
  const quint64 mask = (quint64(1) << a) | (quint64(1) << b);
  qint64 i = qBound<qint64>(0, plus.leadPad, kBufferWords);
  for (qint64 k = 0; k < i; ++k) buffer[k] &= ~mask;
  bool state = bp[0] - bm[0] > c;
  bool full = false;
  for (size_t n = bp.size(); n > 0 && !full;) {
    for (size_t v = 0; v < n; ++v) {
      const double d = bp[v] - bm[v];
      if (d > c + h)
        state = true;
      else if (d < c - h)
        state = false;
      if (i + plus.repeat > kBufferWords) {
        full = true;
        break;
      }
      if (state)
        for (qint64 r = 0; r < plus.repeat; ++r) buffer[i + r] |= mask;
      i += plus.repeat;
    }
    if (full) break;
    ReadValues(fp, bp, kBlockValues);
    ReadValues(fm, bm, kBlockValues);
    n = qMin(bp.size(), bm.size());
  }
  plus.hasMore = minus.hasMore = full;
  plus.readPos = fp.pos();
  minus.readPos = fm.pos();
  plus.leadPad = minus.leadPad = 0;
  *words = i;
  return true;
}

bool DsoChannelConversion::ConvertDsoChannels(cImportConverter& converter, const QString& output,
                                              const DsoChannelSetting* settings, int count, QString* reason) {
  const QString generic =
      tr("Encounter error while processing file, please check the file format and try again!");
  auto fail = [&](const QString& text) {
    if (reason) *reason = text;
    return false;
  };
  count = qBound(0, count, kSlots);
  converter.StartRead();
  converter.m_bOk = 0;
  if (count == 0 || !settings[0].InUse()) return fail(generic);
  const qint64 base = settings[0].intervalPs;
  // A rate above 1 THz rounds the interval to 0 ps.
  for (int i = 0; i < count; ++i)
    if (settings[i].InUse() && settings[i].intervalPs <= 0)
      return fail(
          tr("The sampling interval of channel %1 is below 1 ps, please check its sample rate.").arg(i));
  converter.m_dSampleRate = 1e12 / double(base);
  std::array<DsoConvertState, kSlots> states;

  qint64 trigger = -1;
  for (int i = 0; i < count; ++i) {
    const DsoChannelSetting& s = settings[i];
    if (!s.InUse()) continue;
    const qint64 lead = SaturatedProduct(qint64(s.triggerRow) - s.startRow, s.intervalPs) / base;
    trigger = qMax(trigger, qMin<qint64>(qMax<qint64>(0, lead), kBufferWords));
  }
  if (trigger >= kBufferWords)
    return fail(
        tr("The trigger position lies beyond the %1 samples a conversion can hold.").arg(kBufferWords));
  converter.m_nDsoTrigger = trigger;

  for (int i = 0; i < count; ++i) {
    const DsoChannelSetting& s = settings[i];
    if (!s.InUse()) continue;
    if (!ExtractDsoColumn(converter, s, base, states[size_t(i)])) return fail(generic);
    if (s.inputType != 2) converter.AddChannelLabel(WithoutSpaces(s.name).right(32), 1, s.slot);
  }
  int analog = 0;
  for (int i = 0; i < count; ++i) {
    const DsoChannelSetting& s = settings[i];
    if (!s.InUse() || !s.showAnalog) continue;
    DsoConvertState& st = states[size_t(i)];
    const double peak = qMax(std::fabs(st.maxValue), std::fabs(st.minValue));
    converter.AddBusLabel((WithoutSpaces(s.name) + QStringLiteral("DSO")).right(32), 1,
                          cImportConverter::kAnalogChannelBase + analog, AnalogRangeUv(peak, st.unitDivisor));
    st.analogShown = true;
    ++analog;
  }

  std::unique_ptr<quint64, FreeDeleter> buffer(
      static_cast<quint64*>(std::calloc(size_t(kBufferWords), sizeof(quint64))));
  if (!buffer) return fail(generic);
  int remembered = -1;
  qint64 n = 0;
  for (int i = 0; i < count; ++i) {
    const DsoChannelSetting& s = settings[i];
    if (!s.InUse() || !states[size_t(i)].hasMore) continue;
    qint64 words = 0;
    bool ok = true;
    if (s.inputType == 0) {
      ok = ThresholdSingleEnded(s.slot, buffer.get(), states[size_t(i)], &words);
    } else if (remembered < 0) {
      remembered = i;
      continue;
    } else {
      const bool thisPlus = s.inputType == 1;
      DsoConvertState& plus = states[size_t(thisPlus ? i : remembered)];
      DsoConvertState& minus = states[size_t(thisPlus ? remembered : i)];
      ok = ThresholdDifferentialPair(s.slot, settings[remembered].slot, buffer.get(), plus, minus, &words);
      remembered = -1;
    }
    if (!ok) return fail(generic);
    n = qMax(n, words);
  }

  WfmDataStore* store = converter.Store();
  store->Clear();
  store->lastTimeStamp = WfmDataStore::kNoTimeStamp;
  const quint64* words = buffer.get();
  uchar bytes[8];
  quint64 last = words[0];
  qToLittleEndian<quint64>(last, bytes);
  store->AppendSample(0, bytes, 8);
  for (qint64 k = 1; k < n; ++k) {
    if (words[k] == last) continue;
    last = words[k];
    qToLittleEndian<quint64>(last, bytes);
    store->AppendSample(quint64(k) * quint64(base), bytes, 8);
  }
  const quint64 end = n > 1 ? quint64(n - 1) * quint64(base) : 0;
  if (end > store->lastTimeStamp) {
    qToLittleEndian<quint64>(last, bytes);
    store->AppendSample(end, bytes, 8);
  }
  buffer.reset();
  converter.m_nTriggerIndex = converter.m_nDsoTrigger;
  if (!converter.WritePageFileEx(output, base, end, states.data(), kSlots))
    return fail(tr("The page file %1 could not be written.").arg(output));
  converter.m_bOk = 1;
  return true;
}

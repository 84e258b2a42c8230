#include "decode/LaMeasThread.h"

#include "core/ValueFormat.h"
#include "decode/DecodeCaptureSource.h"

#include <cstring>

namespace {

constexpr int kMaxRuleChannel = 4095;

QString Dashes() { return QStringLiteral("---"); }

QString TimeText(double ps) { return FormatTimeValue(ps, 3, false); }

// Polarities (A, B) of the qualified-edge types within a group of four.
int PolarityA(quint32 type, quint32 base) { return (type - base) < 2 ? 1 : 0; }
int PolarityB(quint32 type, quint32 base) { return ((type - base) & 1) == 0 ? 1 : 0; }

}  // namespace

LaMeasThread::LaMeasThread() : QThread(nullptr) {}

LaMeasThread::~LaMeasThread() = default;

qint64 LaMeasThread::FindSampleIndex(quint64 t, qint64 lo, qint64 hi) const {
  while (hi > lo + 1) {
    const qint64 mid = lo + (hi - lo) / 2;
    const quint64 at = source_->TimeStampAt(mid);
    if (at > t)
      hi = mid;
    else if (at == t)
      return mid;
    else
      lo = mid;
  }
  return source_->TimeStampAt(lo) >= t ? lo : hi;
}

qint64 LaMeasThread::CorrectedIndex(quint64 t) const {
  qint64 i = FindSampleIndex(t, 0, samples_ - 1);
  if (source_->TimeStampAt(i) != t && i > 0) --i;
  return i;
}

bool LaMeasThread::SeekRange(quint64 start, quint64 end) {
  t0_ = start;
  rangeEnd_ = end;
  if (samples_ <= 0) return false;
  index_ = CorrectedIndex(start);
  t0_ = source_->TimeStampAt(index_);
  return true;
}

quint64 LaMeasThread::LoadSampleAt(quint64 t) {
  index_ = CorrectedIndex(t);
  std::memcpy(current_.data(), source_->SampleAt(index_), size_t(width_));
  return source_->TimeStampAt(index_);
}

void LaMeasThread::LoadPreviousSample() {
  if (index_ > 0) std::memcpy(current_.data(), source_->SampleAt(index_ - 1), size_t(width_));
}

bool LaMeasThread::NextChange(quint64* t) {
  const uchar* here = source_->SampleAt(index_);
  for (int k = 0; k < width_; ++k) compareA_[size_t(k)] = here[k] & mask_[size_t(k)];
  for (qint64 j = index_ + 1; j < samples_; ++j) {
    const quint64 at = source_->TimeStampAt(j);
    if (at > rangeEnd_ || stop_.load(std::memory_order_relaxed)) return false;
    const uchar* s = source_->SampleAt(j);
    bool differs = false;
    for (int k = 0; k < width_; ++k) {
      if ((s[k] & mask_[size_t(k)]) != compareA_[size_t(k)]) {
        differs = true;
        break;
      }
    }
    if (differs) {
      index_ = j;
      *t = at;
      std::memcpy(current_.data(), s, size_t(width_));
      return true;
    }
  }
  return false;
}

int LaMeasThread::Level(int channel) const {
  if (channel < 0 || channel >= 8 * width_) return 0;
  return (current_[size_t(channel / 8)] >> (channel % 8)) & 1;
}

void LaMeasThread::ClearMask() { std::fill(mask_.begin(), mask_.end(), uchar(0)); }

void LaMeasThread::AddToMask(int channel) {
  if (channel < 0 || channel >= 8 * width_) return;
  mask_[size_t(channel / 8)] |= uchar(1u << (channel % 8));
}

bool LaMeasThread::Begin(LA_RUNTIME_MEAS_VAR* rec, int channelA, int channelB) {
  std::fill(current_.begin(), current_.end(), uchar(0));
  const quint64 start = quint64(qMax<qint64>(0, rec->rangeStart));
  const quint64 end = quint64(qMax<qint64>(0, rec->rangeEnd));
  if (!SeekRange(start, end)) return false;
  ClearMask();
  AddToMask(channelA);
  AddToMask(channelB);
  LoadSampleAt(t0_);
  rec->minPosition = quint64(rec->rangeStart);
  rec->maxPosition = quint64(rec->rangeStart);
  return true;
}

void LaMeasThread::run() {
  samples_ = source_ ? source_->RecordCount() : 0;
  width_ = source_ ? source_->BytesPerSample() : 0;
  for (auto* buffer : {&mask_, &compareA_, &compareB_, &current_}) buffer->assign(size_t(qMax(width_, 1)), 0);
  if (source_) source_->BeginAccess();
  bool stopped = false;
  for (int i = 0; i < count_ && records_; ++i) {
    Compute(&records_[i]);
    if (stop_.load()) {
      stopped = true;
      break;
    }
  }
  if (source_) source_->EndAccess();
  emit Done(records_, stopped ? 0 : count_);
}

void LaMeasThread::Compute(LA_RUNTIME_MEAS_VAR* rec) {
  const quint32 type = rec->type;
  const bool ruleChannelsOk = rec->channelA <= kMaxRuleChannel && rec->channelB <= kMaxRuleChannel;
  switch (type) {
    case 1:
    case 2:
      Period(rec, type == 2);
      return;
    case 3:
    case 266:
      EdgeCount(rec);
      return;
    case 4:
      CycleCount(rec);
      return;
    case 5:
    case 262:
      PulseCount(rec, 1);
      return;
    case 6:
    case 263:
      PulseCount(rec, 0);
      return;
    case 7:
    case 8:
      DutyCycle(rec, type == 7 ? 1 : 0);
      return;
    case 9:
    case 10:
      PulseWidth(rec, type == 9 ? 1 : 0);
      return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      Delay(rec, type == 15);
      return;
    case 260:
    case 261:
      if (ruleChannelsOk) LevelTime(rec, type == 260 ? 1 : 0);
      return;
    case 264:
    case 265:
      EdgeCountByDirection(rec, type == 264 ? 1 : 0);
      return;
    default:
      break;
  }
  if (type >= 256 && type <= 259) {
    if (ruleChannelsOk) EdgeToEdge(rec);
  } else if (type >= 277 && type <= 288) {
    if (!ruleChannelsOk) return;
    if (!EdgeToOtherEdge(rec) && type <= 284 && rec->occurrenceB == 0) {
      // No edge of B on this side: the other side is tried once.
      rec->type = type <= 280 ? type + 4 : type - 4;
      EdgeToOtherEdge(rec);
      rec->type = type;
    }
  } else if (type >= 512 && type <= 517) {
    if (ruleChannelsOk) LevelAtEvent(rec);
  }
}

void LaMeasThread::EdgeCount(LA_RUNTIME_MEAS_VAR* rec) {
  rec->valid = false;
  if (!Begin(rec, rec->channelA, -1)) return;
  const int start = Level(rec->channelA);
  qint64 count = 0;
  if (quint64(qMax<qint64>(0, rec->rangeStart)) == t0_) {
    LoadPreviousSample();
    if (Level(rec->channelA) != start) ++count;
  }
  quint64 t = 0;
  while (NextChange(&t)) ++count;
  if (count == 0) return;
  rec->valid = true;
  rec->minText = rec->maxText = rec->avgText = Dashes();
  rec->totalText = QString::number(count);
  rec->value = double(count);
}

void LaMeasThread::CycleCount(LA_RUNTIME_MEAS_VAR* rec) {
  rec->valid = false;
  if (!Begin(rec, rec->channelA, -1)) return;
  const int initial = Level(rec->channelA);
  qint64 count = 0;
  quint64 t = 0;
  while (NextChange(&t))
    if (Level(rec->channelA) == initial) ++count;
  if (count == 0) return;
  rec->valid = true;
  rec->minText = rec->maxText = rec->avgText = Dashes();
  rec->totalText = QString::number(count);
}

void LaMeasThread::PulseCount(LA_RUNTIME_MEAS_VAR* rec, int polarity) {
  rec->valid = false;
  if (!Begin(rec, rec->channelA, -1)) return;
  bool armed = false;
  if (quint64(qMax<qint64>(0, rec->rangeStart)) == t0_) {
    const int start = Level(rec->channelA);
    LoadPreviousSample();
    armed = Level(rec->channelA) != start;
  }
  qint64 count = 0;
  quint64 t = 0;
  while (NextChange(&t)) {
    const int level = Level(rec->channelA);
    if (!armed) {
      if (level == polarity) armed = true;
    } else if (level != polarity) {
      ++count;
    }
  }
  if (count == 0) return;
  rec->valid = true;
  rec->value = double(count);
  rec->minText = rec->maxText = rec->avgText = Dashes();
  rec->totalText = QString::number(count);
}

void LaMeasThread::Period(LA_RUNTIME_MEAS_VAR* rec, bool frequency) {
  rec->valid = false;
  if (!Begin(rec, rec->channelA, -1)) return;
  const quint64 span = quint64(rec->rangeEnd - rec->rangeStart);
  quint64 edges[3] = {0, 0, 0};  // two edges back, one edge back, this edge
  qint64 n = 0;
  quint64 maximum = 0, minimum = span, sum = 0;
  quint64 t = 0;
  while (NextChange(&t)) {
    edges[0] = edges[1];
    edges[1] = edges[2];
    edges[2] = t;
    if (++n < 3) continue;
    const quint64 period = edges[2] - edges[0];
    if (period > maximum) {
      maximum = period;
      rec->maxPosition = edges[0];
    }
    if (period < minimum) {
      minimum = period;
      rec->minPosition = edges[0];
    }
    sum += period;
  }
  if (n < 3) return;
  const double average = double(sum) / double(n - 2);
  rec->valid = true;
  if (!frequency) {
    rec->avgText = TimeText(average);
    rec->maxText = TimeText(double(maximum));
    rec->minText = TimeText(double(minimum));
    rec->totalText = TimeText(double(span));
  } else {
    auto hz = [](double ps) { return FormatFrequency(ps > 0 ? 1e12 / ps : 0.0, 3); };
    rec->avgText = hz(average);
    rec->maxText = hz(double(minimum));
    rec->minText = hz(double(maximum));
    rec->totalText = Dashes();
  }
}

void LaMeasThread::DutyCycle(LA_RUNTIME_MEAS_VAR* rec, int polarity) {
  rec->valid = false;
  if (!Begin(rec, rec->channelA, -1)) return;
  quint64 edges[3] = {0, 0, 0};
  qint64 n = 0;
  double maximum = 0, minimum = 1e12, sum = 0;
  quint64 t = 0;
  while (NextChange(&t)) {
    edges[0] = edges[1];
    edges[1] = edges[2];
    edges[2] = t;
    if (++n < 3) continue;
    const quint64 pulse = Level(rec->channelA) == polarity ? edges[1] - edges[0] : edges[2] - edges[1];
    const double ratio = double(pulse) / double(edges[2] - edges[0]);
    if (ratio > maximum) {
      maximum = ratio;
      rec->maxPosition = edges[1];
    }
    if (ratio < minimum) {
      minimum = ratio;
      rec->minPosition = edges[1];
    }
    sum += ratio;
  }
  if (n < 3) return;
  auto percent = [](double ratio) { return QString::number(ratio * 100, 'g', 6) + "%"; };
  rec->valid = true;
  rec->avgText = percent(sum / double(n - 2));
  rec->maxText = percent(maximum);
  rec->minText = percent(minimum);
  rec->totalText = Dashes();
}

void LaMeasThread::PulseWidth(LA_RUNTIME_MEAS_VAR* rec, int polarity) {
  rec->valid = false;
  if (!Begin(rec, rec->channelA, -1)) return;
  quint64 maximum = 0, minimum = quint64(rec->rangeEnd - rec->rangeStart), sum = 0, start = 0;
  qint64 count = 0;
  bool inPulse = false;
  quint64 t = 0;
  while (NextChange(&t)) {
    if (Level(rec->channelA) == polarity) {
      start = t;
      inPulse = true;
    } else if (inPulse) {
      const quint64 width = t - start;
      if (width > maximum) {
        maximum = width;
        rec->maxPosition = start;
      }
      if (width < minimum) {
        minimum = width;
        rec->minPosition = start;
      }
      sum += width;
      ++count;
      inPulse = false;
    }
  }
  if (count == 0) return;
  rec->valid = true;
  rec->avgText = TimeText(double(sum) / double(count));
  rec->maxText = TimeText(double(maximum));
  rec->minText = TimeText(double(minimum));
  rec->totalText = TimeText(double(sum));
}

void LaMeasThread::Delay(LA_RUNTIME_MEAS_VAR* rec, bool phase) {
  rec->valid = false;
  const int a = rec->channelA, b = rec->channelB;
  if (!Begin(rec, a, b)) return;
  const quint32 type = phase ? 11 : rec->type;
  // The edges of the type: A rises for 11 and 13, B rises for 11 and 14.
  const int aTo = (type == 11 || type == 13) ? 1 : 0;
  const int bTo = (type == 11 || type == 14) ? 1 : 0;
  int prevA = Level(a), prevB = Level(b);
  bool haveRef = false;
  quint64 ref = 0, maximum = 0, minimum = quint64(rec->rangeEnd - rec->rangeStart), sum = 0;
  qint64 count = 0, rises = 0;
  quint64 firstRise = 0, lastRise = 0;
  quint64 t = 0;
  while (NextChange(&t)) {
    const int nowA = Level(a), nowB = Level(b);
    const bool edgeA = prevA != aTo && nowA == aTo;
    const bool edgeB = prevB != bTo && nowB == bTo;
    if (edgeA && edgeB) {
      ++count;
      if (minimum != 0) {
        minimum = 0;
        rec->minPosition = t;
      }
      haveRef = false;
    } else if (haveRef && edgeB) {
      const quint64 delay = t - ref;
      if (delay > maximum) {
        maximum = delay;
        rec->maxPosition = t;
      }
      if (delay < minimum) {
        minimum = delay;
        rec->minPosition = t;
      }
      sum += delay;
      ++count;
      haveRef = false;
    } else if (edgeA) {
      ref = t;
      haveRef = true;
      if (phase) {
        if (rises++ == 0) firstRise = t;
        lastRise = t;
      }
    }
    prevA = nowA;
    prevB = nowB;
  }
  if (count == 0) return;
  if (!phase) {
    rec->valid = true;
    rec->avgText = TimeText(double(sum / quint64(count)));
    rec->maxText = TimeText(double(maximum));
    rec->minText = TimeText(double(minimum));
    rec->totalText = Dashes();
    return;
  }
  if (firstRise == lastRise) return;
  const double period = double(lastRise - firstRise) / double(rises);
  auto percent = [period](double delay) { return QString::asprintf("%.3f%%", delay / period * 100); };
  rec->valid = true;
  rec->avgText = percent(double(sum) / double(count));
  rec->maxText = percent(double(maximum));
  rec->minText = percent(double(minimum));
  rec->totalText = Dashes();
}

void LaMeasThread::EdgeCountByDirection(LA_RUNTIME_MEAS_VAR* rec, int direction) {
  rec->valid = true;
  qint64 count = 0;
  if (Begin(rec, rec->channelA, -1)) {
    quint64 t = 0;
    while (NextChange(&t))
      if (Level(rec->channelA) == direction) ++count;
  }
  rec->minText = rec->maxText = rec->avgText = rec->totalText = QString::number(count);
  rec->value = double(count);
}

void LaMeasThread::LevelTime(LA_RUNTIME_MEAS_VAR* rec, int level) {
  rec->valid = true;
  quint64 high = 0, low = 0;
  if (Begin(rec, rec->channelA, -1)) {
    quint64 previous = t0_;
    int before = Level(rec->channelA);
    quint64 t = 0;
    while (NextChange(&t)) {
      (before ? high : low) += t - previous;
      previous = t;
      before = Level(rec->channelA);
    }
  }
  rec->value = double(level ? high : low);
  rec->minText = rec->maxText = TimeText(rec->value);
  rec->avgText.clear();
  rec->totalText.clear();
}

bool LaMeasThread::QualifiedEdge(int channel, int polarity, int occurrence, quint64* at) {
  ClearMask();
  AddToMask(channel);
  LoadSampleAt(t0_);
  quint64 previous = t0_;
  int before = Level(channel);
  bool changed = false;
  quint64 t = 0;
  while (NextChange(&t)) {
    const int level = Level(channel);
    if (before == polarity && t - previous > minStable_ && changed) {
      if (occurrence < 1) {
        *at = previous;
        return true;
      }
      --occurrence;
    }
    if (level != before) changed = true;
    previous = t;
    before = level;
  }
  if (occurrence < 1 && before == polarity && changed) {
    *at = previous;
    return true;
  }
  return false;
}

void LaMeasThread::EdgeToEdge(LA_RUNTIME_MEAS_VAR* rec) {
  rec->valid = false;
  std::fill(current_.begin(), current_.end(), uchar(0));
  if (!SeekRange(quint64(qMax<qint64>(0, rec->rangeStart)), quint64(qMax<qint64>(0, rec->rangeEnd)))) return;
  quint64 tA = 0, tB = 0;
  if (!QualifiedEdge(rec->channelA, PolarityA(rec->type, 256), rec->occurrenceA, &tA)) return;
  if (!QualifiedEdge(rec->channelB, PolarityB(rec->type, 256), rec->occurrenceB, &tB)) return;
  const qint64 diff = qint64(tB - tA);
  rec->valid = true;
  rec->value = double(diff);
  rec->minText = TimeText(double(diff));
  rec->minPosition = tA;
  rec->maxPosition = tB;
}

bool LaMeasThread::EdgeToOtherEdge(LA_RUNTIME_MEAS_VAR* rec) {
  rec->valid = false;
  std::fill(current_.begin(), current_.end(), uchar(0));
  if (!SeekRange(quint64(qMax<qint64>(0, rec->rangeStart)), quint64(qMax<qint64>(0, rec->rangeEnd))))
    return false;
  const quint32 base = rec->type <= 280 ? 277 : (rec->type <= 284 ? 281 : 285);
  const bool previousSide = base == 281;
  quint64 tA = 0;
  if (!QualifiedEdge(rec->channelA, PolarityA(rec->type, base), rec->occurrenceA, &tA)) return false;
  const int b = rec->channelB;
  const int polarity = PolarityB(rec->type, base);
  ClearMask();
  AddToMask(b);
  LoadSampleAt(t0_);
  quint64 previous = t0_;
  int before = Level(b);
  bool changed = false;
  std::vector<quint64> candidates;
  quint64 t = 0;
  while (NextChange(&t)) {
    if (!previousSide && t < tA) continue;  // passed over unseen
    if (previousSide && t > tA) break;
    const int level = Level(b);
    if (before == polarity && t - previous > minStable_ && changed) candidates.push_back(previous);
    if (level != before) changed = true;
    previous = t;
    before = level;
  }
  if (candidates.empty() && before == polarity && changed) candidates.push_back(previous);
  if (rec->occurrenceB > 0) candidates.clear();
  if (candidates.empty()) return false;
  const quint64 tB = base == 277 ? candidates.front() : candidates.back();
  const qint64 diff = qint64(tB - tA);
  rec->valid = true;
  rec->value = double(diff);
  rec->minText = TimeText(double(diff));
  rec->minPosition = tA;
  rec->maxPosition = tB;
  return true;
}

void LaMeasThread::LevelAtEvent(LA_RUNTIME_MEAS_VAR* rec) {
  rec->valid = false;
  const int a = rec->channelA, b = rec->channelB;
  if (!Begin(rec, b, -1)) return;
  int before = Level(b);
  quint64 t = t0_;
  for (;;) {
    const int now = Level(b);
    bool hit = false;
    switch (rec->type) {
      case 512:
        hit = now == 0;
        break;
      case 513:
        hit = now == 1;
        break;
      case 514:
        hit = true;
        break;
      case 515:
        hit = before == 0 && now == 1;
        break;
      case 516:
        hit = before == 1 && now == 0;
        break;
      default:
        hit = before != now;
        break;
    }
    if (hit) {
      AddToMask(a);
      LoadSampleAt(t);
      rec->valid = true;
      rec->value = Level(a);
      rec->avgText = QString::number(Level(a));
      rec->minPosition = rec->maxPosition = t;
      return;
    }
    before = now;
    if (!NextChange(&t)) return;
  }
}

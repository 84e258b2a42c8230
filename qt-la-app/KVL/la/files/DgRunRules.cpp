#include "la/files/DgRunRules.h"

#include "device/wfm/WfmDataStore.h"

#include <cmath>
#include <utility>

DgRunRules::DgRunRules(const DG_EXPORT_OPTION& option, std::atomic<double>* progress,
                       const std::atomic<bool>* abortFlag)
    : option_(option), progress_(progress), abort_(abortFlag), period_(OutputPeriod(option)) {}

quint64 DgRunRules::ToU64(double value) {
  if (!(value > 0)) return 0;
  constexpr double kTwo63 = 9223372036854775808.0;
  if (value >= 2 * kTwo63) return ~quint64(0);
  if (value >= kTwo63) return quint64(value - kTwo63) + (quint64(1) << 63);
  return quint64(value);
}

quint64 DgRunRules::OutputPeriod(const DG_EXPORT_OPTION& option) {
  if (option.workFrequency == 0 || !(option.speedRatio > 0)) return 0;
  return ToU64(1e12 / double(option.workFrequency) / option.speedRatio);
}

quint64 DgRunRules::RunLength(quint64 t, quint64 T, quint64 period) {
  if (T <= t || period == 0) return 0;
  return ToU64(double(T - t) / double(period) + 0.5);
}

void DgRunRules::ClampRange(DG_EXPORT_OPTION& option, const WfmDataStore& store) {
  if (option.endTime < option.startTime) std::swap(option.startTime, option.endTime);
  if (store.Count() == 0) return;
  const quint64 first = store.TimeStampAt(0);
  const quint64 last = store.TimeStampAt(store.Count() - 1);
  option.startTime = qBound(first, option.startTime, last);
  option.endTime = qBound(first, option.endTime, last);
}

qint64 DgRunRules::RecordInForce(const WfmDataStore& store, quint64 startTime) {
  const qint64 count = store.Count();
  if (count == 0) return 0;
  if (startTime > store.TimeStampAt(count - 1)) return count;
  // The first record after startTime, by bisection.
  qint64 lo = 0, hi = count;
  while (lo < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    if (store.TimeStampAt(mid) <= startTime)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo > 0 ? lo - 1 : 0;
}

qint64 DgRunRules::FirstRecordFrom(const WfmDataStore& store, quint64 startTime) {
  qint64 lo = 0, hi = store.Count();
  while (lo < hi) {
    const qint64 mid = lo + (hi - lo) / 2;
    if (store.TimeStampAt(mid) < startTime)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

double DgRunRules::Room(quint64 counter) const {
  if (!HasLimit()) return 1e300;
  return 0.95 * double(option_.resourceLimit) - double(counter);
}

bool DgRunRules::MustStop(quint64 counter) const {
  if (abort_ && abort_->load(std::memory_order_relaxed)) return true;
  // Plain runs are cut to the limit, so a counter that reached it exactly
  // has no room left either.
  return HasLimit() && double(counter) >= 0.95 * double(option_.resourceLimit);
}

quint64 DgRunRules::CutToLimit(quint64 n, quint64 counter) const {
  if (!HasLimit()) return n;
  const double room = Room(counter);
  if (room <= 0) return 0;
  return qMin(n, ToU64(room));
}

void DgRunRules::StepProgress() {
  done_ += step_;
  if (progress_) progress_->store(done_, std::memory_order_relaxed);
}

void DgRunRules::FinishProgress() {
  if (progress_) progress_->store(1.0, std::memory_order_relaxed);
}

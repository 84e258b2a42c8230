#pragma once

#include "la/files/DG_EXPORT_OPTION.h"

#include <QtGlobal>

#include <atomic>

class WfmDataStore;

// The rules the three generator writers share for turning time-stamped
// runs into vectors at one fixed output period: the period, the rounding
// of a run, the resource limit and the progress. Each writer keeps its own
// counter of what the target spends resources on.
class DgRunRules {
 public:
  DgRunRules(const DG_EXPORT_OPTION& option, std::atomic<double>* progress,
             const std::atomic<bool>* abortFlag);

  // Truncates toward zero; values from 2^63 up are taken as unsigned and
  // negative or NaN values as 0.
  static quint64 ToU64(double value);
  // 10^12 / workFrequency / speedRatio ps, truncated; 0 when the frequency
  // or the ratio cannot give a period.
  static quint64 OutputPeriod(const DG_EXPORT_OPTION& option);
  // Vectors of a run from t to T: (T - t) / P rounded half up; 0 when T is
  // not after t.
  static quint64 RunLength(quint64 t, quint64 T, quint64 period);
  // Orders the two range ends and clamps them into the store's time span.
  static void ClampRange(DG_EXPORT_OPTION& option, const WfmDataStore& store);
  // The record in force at startTime: the last record whose time stamp is
  // not after it, record 0 when every record is later, and the record
  // count when startTime lies beyond the last record.
  static qint64 RecordInForce(const WfmDataStore& store, quint64 startTime);
  // The first record at or after startTime; the record count when none.
  static qint64 FirstRecordFrom(const WfmDataStore& store, quint64 startTime);

  quint64 Period() const { return period_; }
  // True when the writer must stop before the next record: the limit is
  // exceeded or a stop was asked for.
  bool MustStop(quint64 counter) const;
  // A plain run of n vectors cut so that the counter stays within 95 % of
  // the limit.
  quint64 CutToLimit(quint64 n, quint64 counter) const;
  // Room left below 95 % of the limit (huge without a limit).
  double Room(quint64 counter) const;
  bool HasLimit() const { return option_.resourceLimit != 0; }
  void BeginProgress(qint64 records) { step_ = records > 0 ? 1.0 / double(records) : 0; }
  void StepProgress();
  void FinishProgress();

 private:
  const DG_EXPORT_OPTION& option_;
  std::atomic<double>* progress_;
  const std::atomic<bool>* abort_;
  quint64 period_;
  double step_ = 0;
  double done_ = 0;
};

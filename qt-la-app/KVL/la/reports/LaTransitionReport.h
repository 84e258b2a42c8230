#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QReadWriteLock>
#include <QStringList>

#include <vector>

#include "core/lists/zQListRAM.h"
#include "decode/LaDataValue.h"
#include "decode/SearchSource.h"

struct CHINFO;
struct CURSOR_INFO;
struct ReportRange;
class WfmDataStore;

// The transition report of a logic-analyzer page: one row per sample at
// which any of the chosen labels changes (every sample in state capture),
// one column per label with its value in the label's radix, the time first.
// Only the sample index of each row is kept (64-bit); every cell is
// computed from the samples when asked. The table's lock is held for
// writing while the rows are rebuilt, so the advanced search can read it
// from its thread.
class LaTransitionReport : public QAbstractTableModel, public SearchSource {
  Q_OBJECT
 public:
  enum SaveStatus { Saved = 0, CannotOpen = 1, NothingToSave = 2 };
  static constexpr int kTimestampOption = 16;

  explicit LaTransitionReport(QObject* parent = nullptr);
  ~LaTransitionReport() override;

  void Clear();
  // labelList ends with -1.
  void ResetData(WfmDataStore* data, CHINFO* labels, const int* labelList, qint64 referenceTime,
                 bool everySample);
  void UpdateTimestampMode(const qint64* captureStartMs, qint64 sampleRate);
  bool IsResetting() const { return resetting_ != 0; }
  // 0 for a letter outside "A" to "Z".
  qint64 FindRowNearestTime(const CURSOR_INFO* cursors, QChar letter) const;
  bool SaveText(const QString& path, const ReportRange* range, double* progress);
  bool SaveCsv(const QString& path, const ReportRange* range, double* progress);
  int SaveStatusWord() const { return saveStatus_; }
  qint64 StoredRowCount() const { return rowCount_; }
  qint64 RowSample(qint64 row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The report as the advanced search reads it, with ReadLock() held.
  qint64 RowCount() const override { return rowCount_; }
  int ColumnCount() const override { return columnCount_; }
  bool CellText(qint64 row, int column, QString* text) const override;
  QString ColumnTitle(int column) const override { return headers_.value(column); }
  bool RowTime(qint64 row, quint64* ps) const override;
  QReadWriteLock* ReadLock() const override { return &lock_; }

 private:
  bool Usable() const;
  QString TimeText(qint64 row, qint64 sample) const;
  QString LabelValueText(int column, qint64 sample) const;
  bool Save(const QString& path, const ReportRange* range, double* progress, bool csv);
  bool MaskedDiffers(qint64 a, const LaDataValue& reference) const;
  void MaskedSample(qint64 sample, LaDataValue* out) const;

  mutable QReadWriteLock lock_;
  int saveStatus_ = Saved;
  zQListRAM<qint64> rows_;
  WfmDataStore* data_ = nullptr;
  CHINFO* labels_ = nullptr;
  QStringList headers_;
  int columnCount_ = 0;
  qint64 rowCount_ = 0;
  std::vector<int> columnLabels_;
  LaDataValue mask_;
  qint64 referenceTime_ = 0;
  bool everySample_ = false;
  bool dateTimeDisplay_ = false;
  bool sampleCountDisplay_ = false;
  QDateTime captureStart_;
  qint64 sampleRate_ = 200000000;
  int resetting_ = 0;
};

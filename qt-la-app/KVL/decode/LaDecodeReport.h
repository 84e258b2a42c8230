#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QReadWriteLock>
#include <QStringList>
#include <vector>

#include "decode/SearchSource.h"

class LiveReportStore;
struct ReportRange;

// A decoder's report as a table: it indexes the report text the plug-in
// wrote (the colour header, a line of column names, one line per row with
// its own colour prefix and quoted cells) without copying it, and parses a
// row's cells only when they are shown or saved. Column 0 is the row's time
// in one of the timestamp modes of the Options ("Display Report Timestamp
// Information"): relative to the reference time, as date and time of day,
// or as a sample count. The text must stay valid until the next LoadReport
// or ClearReport.
class LaDecodeReport : public QAbstractTableModel, public SearchSource {
  Q_OBJECT

 public:
  static constexpr int kPositionRole = Qt::UserRole + 1;         // 257: sample position
  static constexpr int kTimeRole = Qt::UserRole + 2;             // 258: picoseconds
  static constexpr int kFirstRowOffsetRole = Qt::UserRole + 10;  // 266: rows dropped from the head
  static constexpr int kLockRole = Qt::UserRole + 11;            // 267: address of the table's lock
  // The Options entry that chooses the timestamp mode.
  static constexpr int kTimestampOption = 16;
  // Save status words.
  enum SaveStatus { Saved = 0, CannotOpen = 1, NothingToSave = 2 };

  explicit LaDecodeReport(QObject* parent = nullptr);

  void LoadReport(const QByteArray& text, bool colourHeader, qint64 psPerSample, qint64 referenceTime);
  void ClearReport();
  // Shows the rows of a live decode's store (live mode); called again on
  // every progress update of the live run.
  void LoadLiveReport(LiveReportStore* store, qint64 psPerSample, qint64 referenceTime);
  // Around trimming the live store (on the converter's thread): the model
  // is write-locked between the two and takes the remaining rows at the end.
  void BeginRowRemoval();
  void EndRowRemoval();
  // Re-reads the timestamp option; a non-null non-zero start (ms since the
  // epoch) and a non-zero rate replace the kept ones. All cells change when
  // the mode changed.
  void UpdateTimestampMode(const qint64* captureStartMs, qint64 sampleRate);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  int FindRowAtTime(qint64 time) const;
  void ExportRowRange(const ReportRange* range, int* first, int* last) const;
  bool SaveText(const QString& path, const ReportRange* range, double* progress);
  bool SaveCsv(const QString& path, const ReportRange* range, double* progress);
  int SaveStatus() const { return saveStatus_; }

  // The report as the advanced search reads it, with ReadLock() held.
  qint64 RowCount() const override { return qint64(rows_.size()); }
  int ColumnCount() const override { return columns_.size(); }
  bool CellText(qint64 row, int column, QString* text) const override;
  QString ColumnTitle(int column) const override;
  bool RowTime(qint64 row, quint64* ps) const override;
  qint64 FirstRowOffset() const override;
  QReadWriteLock* ReadLock() const override { return &lock_; }

 private:
  struct Line {
    const char* begin;
    const char* end;  // before "\r\n"
  };
  struct Cell {
    const char* begin;
    const char* end;
  };
  // The cells of a row after its colour prefix, quotes kept.
  static void SplitCells(const Line& row, std::vector<Cell>* cells);
  bool CellColours(const Line& row, int column, QColor* text, QColor* background) const;
  qint64 PositionOf(int row) const;
  QString TimeText(int row) const;
  // Column 0 is the time; without the lock.
  QString DisplayText(int row, int column) const;
  QString Title(int section) const;
  // The time as a save writes it.
  QByteArray SavedTime(int row, quint32 options) const;
  bool Save(const QString& path, const ReportRange* range, double* progress, bool csv);
  // Under the write lock: the store's rows and header (the store's mutex
  // is taken here).
  void IndexLiveStore();
  void ReadPalette(const char* begin, const char* end);

  mutable QReadWriteLock lock_;
  QByteArray text_;
  std::vector<Line> rows_;
  QStringList columns_;
  QString headerLine_;
  QColor palette_[32];
  qint64 psPerSample_ = 1000;
  qint64 referenceTime_ = 0;
  qint64 sampleRate_ = 200000000;
  bool dateTimeMode_ = false;
  bool sampleCountMode_ = false;
  QDateTime captureStart_;
  int saveStatus_ = Saved;
  bool live_ = false;
  LiveReportStore* store_ = nullptr;
};

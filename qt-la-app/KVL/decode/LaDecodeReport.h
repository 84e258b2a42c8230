#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QReadWriteLock>
#include <QStringList>
#include <vector>

// A decoder's report as a table: it indexes the report text the plug-in
// wrote (the colour header, a line of column names, one line per row with
// its own colour prefix and quoted cells) without copying it, and parses a
// row's cells only when they are shown. Column 0 is the row's time, shown
// relative to the reference time. The text must stay valid until the next
// LoadReport or ClearReport.
class LaDecodeReport : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kPositionRole = Qt::UserRole + 1;  // 257: sample position
  static constexpr int kTimeRole = Qt::UserRole + 2;      // 258: picoseconds

  explicit LaDecodeReport(QObject* parent = nullptr);

  void LoadReport(const QByteArray& text, bool colourHeader, qint64 psPerSample, qint64 referenceTime);
  void ClearReport();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct Line {
    const char* begin;
    const char* end;  // before "\r\n"
  };
  // The cells of a row after its colour prefix, quotes kept.
  std::vector<QByteArray> Cells(const Line& row) const;
  bool CellColours(const Line& row, int column, QColor* text, QColor* background) const;

  mutable QReadWriteLock lock_;
  QByteArray text_;
  std::vector<Line> rows_;
  QStringList columns_;
  QString headerLine_;
  QColor palette_[32];
  qint64 psPerSample_ = 1000;
  qint64 referenceTime_ = 0;
};

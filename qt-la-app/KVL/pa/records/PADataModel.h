#pragma once

#include <atomic>

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QPixmap>
#include <QStringList>

#include <array>
#include <memory>
#include <mutex>

class PAColumnRegistry;
class PAFilterModel;
class PAProtocolContext;
struct PABookmark;

// The table model over one report list of a protocol-analyzer page. It
// turns each row into the texts, colours, icons and alignments of the
// table: the time column in one of four time forms, every other column
// from its cell by the column's match kind and value format. The decoding
// thread appends rows to the list; the page's display timer emits UpdateUI
// and the model announces the new rows in one batch.
//
// Custom roles: 257 the raw time number or raw data text, 258 the row's
// detail text, 259 the full text without byte truncation.
class PADataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kRawRole = Qt::UserRole + 1;
  static constexpr int kDetailRole = Qt::UserRole + 2;
  static constexpr int kFullTextRole = Qt::UserRole + 3;

  // list: a list the page owns and shares; null makes the model its own.
  PADataModel(PAProtocolContext* context, QObject* parent, zQListFileExt<PAReportRecord>* list, int listId);
  ~PADataModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void SetReportList(zQListFileExt<PAReportRecord>* list);
  zQListFileExt<PAReportRecord>* ReportList() const { return reportList_; }
  bool OwnsList() const { return !listIsShared_; }
  void Reset();
  void ClearShownRows() { shownRows_ = 0; }
  int LockedRowCount() const;
  void SetColumns(const QStringList& titles, const QList<int>& valueFormats);
  // The column lists; registers the context's table of this model's list
  // id with the page's registry (when one is set).
  int ColumnLists(QStringList** titlesOut, QList<int>** formatsOut);
  void SetColumnRegistry(PAColumnRegistry* registry) { registry_ = registry; }
  // The search's hit flags (by table row), the table's filter model and the
  // flags' mutex; all null to detach.
  void SetSearchMarks(QList<char>* hitFlags, PAFilterModel* filterModel, std::mutex* hitMutex);
  // The bookmark list in use of the table; a row it names gets the mark.
  void SetBookmarkList(const QList<PABookmark*>* list) { bookmarkList_ = list; }
  PAProtocolContext* Context() const { return context_; }
  // The row's flags with the search-hit (0x40) and bookmark (0x20) marks
  // the row's icons show.
  int RowMarks(int row, const PAReportRecord& record) const;
  int ListId() const { return listId_; }
  void SetStartTime(const QDateTime& t);
  void SetReferenceTime(const QDateTime& t) { referenceTime_ = t; }
  void SetTotalTime(quint64 totalPs);
  QDateTime StartTime() const { return startTime_; }
  void RefreshTimestampMode();
  // The last row at or before t (-1 before the first); the list is not empty.
  int FindRowByTime(quint64 t) const;
  quint64 RowTime(int row) const;
  void LoadRowIcons(bool load);

  int maxBytesShown = 8;  // data bytes per byte cell in the display text; 0 all
  bool breakAt32Bytes = true;
  bool liveUpdates = true;
  // The view follows the newest row; a capture's decode worker and the
  // page's scroll bar change it from their threads.
  std::atomic<bool> followNewestRow{true};
  quint64 waveformCount = 0;
  quint64 decodeCount = 0;

 signals:
  void UpdateUI();
  void UpdateDisplayUI(int iCurrIdx, int iUpdateCnt);

 public slots:
  void BeginDataChange();
  void doUpdateUI();
  void doUpdateDisplayUI(int iCurrIdx, int iUpdateCnt);
  void GetWfmDecodeCnt(quint64* i64WfmCnt, quint64* i64DecodeCnt);

 private:
  void ReadTimeMode();
  QVariant TimeText(int row, quint64 stamp, int role) const;
  QVariant CellText(const PAReportRecord& row, int column, int role) const;
  QString ByteText(const QByteArray& bytes, const PAReportRecord& row, int rowIndex, int role) const;
  QVariant Decoration(int row, const PAReportRecord& record) const;
  // The record of a report row, through the filter while one is applied;
  // false for a row the filter does not show.
  bool LookUpRow(int row, PAReportRecord* out) const;
  // The protocol's own detail text of a row's byte cell; empty when the
  // protocol has none.
  QString ProtocolDetail(int row) const;
  quint64 PreviousTime(int row) const;
  void MakeOwnList();

  PAProtocolContext* context_;
  zQListFileExt<PAReportRecord>* reportList_ = nullptr;
  bool listIsShared_ = false;
  int listId_;
  mutable std::mutex mutex_;
  int shownRows_ = 0;
  quint64 lastTime_ = 0;
  int numColumns_ = 0;
  QStringList titles_;
  QList<int> valueFormats_;
  QList<char>* hitFlags_ = nullptr;
  std::mutex* hitMutex_ = nullptr;
  PAFilterModel* filterModel_ = nullptr;
  const QList<PABookmark*>* bookmarkList_ = nullptr;
  PAColumnRegistry* registry_ = nullptr;
  QDateTime startTime_;
  QDateTime referenceTime_;
  bool dateMode_ = false;
  bool rawMode_ = false;
  bool relativeMode_ = false;
  std::array<std::unique_ptr<QPixmap>, 4> rowIcons_;
  bool iconsLoaded_ = false;
};

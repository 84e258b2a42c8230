#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>
#include <vector>

#include "la/reports/MeasReportRow.h"
#include "la/waveform/CURSOR_INFO.h"

struct CHINFO;
struct LA_RUNTIME_MEAS_VAR;
class LaMeasRptItemDelegate;
class LaMeasThread;
class QIODevice;
class WaveformArea;
class WfmDataStore;
class zQDataStream;

// The measurement report of a logic-analyzer page: 200 rows, each a
// measurement type, one or two labels and a range from the capture start
// or a cursor to the capture end or a cursor. The rows become measurement
// records that LaMeasThread computes on a worker thread; results are
// cached per row and recomputed after a debounce when a row, the labels,
// the cursors or the capture change. Edited in place through the delegate's
// combo boxes; each row has a free "User Info" text.
class LaMeasReport : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kRows = 200;
  static constexpr int kColumns = 10;
  static constexpr int kTimeRole = Qt::UserRole + 2;     // 258
  static constexpr int kEditorRole = Qt::UserRole + 10;  // 266
  static constexpr int kPlainRole = Qt::UserRole + 11;   // 267
  static constexpr qint32 kFormatLegacy = 0x160419;
  static constexpr qint32 kFormatNoUserInfo = 0x220629;
  static constexpr qint32 kFormat = 0x230620;
  enum SaveStatus { Saved = 0, CannotOpen = 1, NothingToSave = 2 };

  // The items of one cell editor, as parallel lists.
  struct EditorItemList {
    QStringList texts;
    QList<int> values;
    QList<QIcon> icons;
  };

  explicit LaMeasReport(QObject* parent = nullptr);
  ~LaMeasReport() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  void SetWaveSource(CHINFO* labels, int count, CURSOR_INFO* cursors);
  void SetDataStore(WfmDataStore* store, WaveformArea* area);
  void StartRefreshTimer() { refresh_.start(1000); }
  void InvalidateAll();
  void InvalidateCursorRows();
  void RefreshOrStop(bool stop);
  bool IsBusy() const { return busy_; }
  bool IsRefreshPending() const { return refresh_.isActive(); }
  bool ResultReady(int row) const;
  QString UserInfoText(int row) const { return userInfo_.value(row); }
  // Opens the description dialog (modal) for the row's User Info.
  void EditUserInfo(int row, const QString& text);
  bool SaveCsv(const QString& path, double* progress);
  bool SaveText(const QString& path, double* progress) { return SaveCsv(path, progress); }
  int SaveStatusWord() const { return saveStatus_; }
  void SaveToStream(zQDataStream* stream) const;
  void LoadFromStream(zQDataStream* stream);
  void LoadUserInfo(zQDataStream* stream);
  qint32 FormatWord() const { return formatWord_; }
  void RetranslateHeaders();
  EditorItemList EditorItems(int row, int column) const;
  LaMeasRptItemDelegate* Delegate() const { return delegate_; }
  void SetEditingCell(int row, int column) {
    editRow_ = row;
    editColumn_ = column;
  }
  int StoredRowCount() const { return rowCountR_; }
  const MeasReportRow& Row(int i) const { return rows_[size_t(i)]; }

  static bool IsTwoLabelType(int type);
  static bool IsAnalogType(int type) { return type >= 1280 && type <= 1308; }
  static QStringList TypeNames();

 public slots:
  void StartCalcThread();
  void onCalcFinished(LA_RUNTIME_MEAS_VAR* records, int complete);

 signals:
  void sigForceStop();
  void sig_UserInfoBtnChange(QString text, int row);
  void sig_UserInfoEnable(bool enable, int row);

 private:
  int FindLabel(const QString& name) const;
  int MemberChannel(int label, int member) const;
  QString LabelText(int row, int which) const;
  QString CursorText(int k, bool end) const;
  QString ResultText(int row, int column) const;
  bool HasResult(int row) const;
  EditorItemList LabelItems(bool analog) const;
  EditorItemList RangeItems(bool end) const;
  QVariant CellText(int row, int column, bool plain) const;
  quint64 CursorTime(int k, bool end) const;
  void ClearAllCached();
  // A fingerprint of what the rows are computed from (labels and cursors).
  QByteArray SourceFingerprint(CHINFO* labels, int count, CURSOR_INFO* cursors) const;

  WaveformArea* area_ = nullptr;
  WfmDataStore* store_ = nullptr;
  QStringList headers_;
  LaMeasRptItemDelegate* delegate_;
  bool busy_ = false;
  QTimer refresh_;
  CHINFO* labels_ = nullptr;
  int labelCount_ = 0;
  CURSOR_INFO* cursors_ = nullptr;
  QByteArray sourcePrint_;
  const void* storeTimeList_ = nullptr;
  std::vector<MeasReportRow> rows_;
  qint32 formatWord_ = kFormat;
  int rowCountR_ = kRows;
  QStringList userInfo_;
  LA_RUNTIME_MEAS_VAR* results_ = nullptr;
  int resultCount_ = 0;
  QIcon measIcon_;
  QIcon analogIcon_;
  int editRow_ = -1;
  int editColumn_ = -1;
  int saveStatus_ = Saved;
  QPointer<LaMeasThread> thread_;
  LA_RUNTIME_MEAS_VAR* pending_ = nullptr;
};

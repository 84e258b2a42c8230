#pragma once

#include "decode/LaDecodeReport.h"
#include "la/reports/CustRptColumn.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class LaCustRptThread;
class LaWaveformDecoder;
class QAbstractTableModel;
class QTimer;
class WaveformArea;

// The customized report of one LA page: the user's choice of label and
// decoder-report columns, the run that merges them into one report by
// time, and the choice saved with the page.
class LaCustomizeRptHandler : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kReportName = "Customized Report";

  explicit LaCustomizeRptHandler(QObject* page);
  ~LaCustomizeRptHandler() override;

  bool ShowSettings(WaveformArea* area, QWidget* parent);
  void StartReport(WaveformArea* area);
  void ForceStop();
  bool HasSelection() const { return !selection_.isEmpty(); }
  bool IsRunning() const { return thread_ != nullptr; }
  const QList<CustRptColumn>& Selection() const { return selection_; }
  void SetSelection(const QList<CustRptColumn>& columns);
  void SetUserColumnWidths(const QList<int>& widths);
  const QList<int>& UserColumnWidths() const { return userWidths_; }
  // Generated widths, or the user's / 1.1 when there are as many; ends with 0.
  int* BuildWidthArray();
  LaDecodeReport* Report() { return &report_; }

  // The page-file section: count, record size, records, user widths.
  QByteArray SaveBlock() const;
  // Reads a section written by SaveBlock (or by another record size);
  // false, nothing changed, when it is cut short.
  bool LoadBlock(const QByteArray& block, qint64 pageFormat);

  // Every column a user could choose, as the settings dialog lists them.
  static QList<CustRptColumn> ListAvailableColumns(WaveformArea* area);

 signals:
  void sig_ForceStop();
  void sig_UpdateDecodeReport(QString strReportName, QAbstractTableModel* pTable, int* pInfo);
  void sig_UpdateDecodeProgress(double dbProgress, int iFlag);
  void sig_SetToolbarDisable(bool fDisable);

 public slots:
  void onCustReportReady();
  void onCustReportProgressTimer();

 private:
  QList<CustRptColumn> selection_;
  QList<int> generatedWidths_;
  QList<int> userWidths_;
  LaDecodeReport report_;
  QByteArray text_;  // what the report model indexes
  std::vector<int> widthArray_;
  bool stopRequested_ = false;
  QTimer* timer_ = nullptr;
  qint64 captureStart_ = 0;
  QObject* page_ = nullptr;
  QPointer<WaveformArea> area_;
  LaCustRptThread* thread_ = nullptr;
  std::vector<std::unique_ptr<LaWaveformDecoder>> decoders_;
};

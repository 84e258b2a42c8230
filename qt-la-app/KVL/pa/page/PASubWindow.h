#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>

#include "ethernet/analysis/EthRptSession.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "pages/VirtualSubWindow.h"

#include <functional>

class QLabel;
class QStandardItemModel;
class QTableView;
class EthernetReportDlg;

// The protocol-analyzer page in its least form (kind 2, or 3 for a
// ziziderov page): the selected protocol with its parameter record and two
// record lists (the main report and a second list), stored in and loaded
// from its page-file body and shown in a table.
class PASubWindow : public VirtualSubWindow {
  Q_OBJECT
 public:
  explicit PASubWindow(QWidget* parent, int kind = KindPa);

  bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                    std::atomic<bool>* forceStop) override;
  bool SaveSettingsToStream(zQDataStream* stream) override;
  bool LoadFromStream(zQDataStream* stream, int mode) override;
  QString IconPath() const override;
  bool InitPage() override;
  bool EndFileLoad() override;
  // Refused with the model's reason when IsPaSupported is false.
  bool CheckPageSupported(QString* title, QString* text) override;
  // SelectProtocol of the page's protocol, then SetModel for a new page.
  bool InitProtocolBus(bool fromFile) override;
  void BreakBackgroundThread() override;
  // The longer of the two record lists.
  int SaveRangeRecordCount() const override;

  // paGetInfo item 1 of the page's first slot is positive.
  bool IsPaSupported();
  bool SelectProtocol(QByteArray* context, quint32 protocolId);
  void ReapplyFilterSettings() override;

  // Row counts of the two record lists (the range of a Save As).
  int MainRecordCount() const;
  int SecondRecordCount() const;
  void AddRecord(int list, const QStringList& cells);

  QByteArray ProtocolContext;

  // The Ethernet frames of the main report list for the Ethernet report: a
  // row gives a frame when the cells (1, 2, 3, 4) or (0, 1, 2, 7) hold
  // destination, source, EtherType and hexadecimal payload; frames are
  // numbered by their row.
  void CollectReportPackets(EthernetReportPacketList& out, const std::function<void(int, int)>& progress);
  // "list|second|count|first|last|page file"; empty without rows.
  QString ReportDataKey() const;
  EthernetReportDlg* EthernetReport() const;

 public slots:
  void SetModel();
  // Opens the page's Ethernet report window, or raises the open one.
  void onEthernetReport();

 private:
  bool WriteBody(zQDataStream* stream, bool withRecords, int first, int last);
  void RefreshView();
  // Refreshes the view when called on the GUI thread.
  void ScheduleRefresh();

  mutable QMutex dataLock_;
  QList<QStringList> records_[2];
  bool loaded_ = false;
  QStandardItemModel* model_;
  QTableView* table_;
  QLabel* info_;
  EthRptSession ethSession_;
  QPointer<EthernetReportDlg> ethReport_;
};

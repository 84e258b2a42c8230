#pragma once

#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "ethernet/report/EthReportRowIndex.h"
#include "ethernet/window/EthRptViewEntry.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class EthRptAnalysisJob;
class EthRptSession;
class EthernetReportForm;
class EthernetReportTableModel;
class QTableView;
class QTreeWidgetItem;

// The Ethernet report window of one protocol-analyzer page: the page's
// Ethernet frames are collected here, analysed by a background job of the
// engine and shown as the packet list, statistics and analysis pages. The
// page keeps the last analysis in its report session, so that a window
// opened again for the same report shows it at once.
class EthernetReportDlg : public QDialog {
  Q_OBJECT
 public:
  using ProgressFunction = std::function<void(int, int)>;
  using PacketSource = std::function<void(EthernetReportPacketList&, const ProgressFunction&)>;

  static const char* const kFamilyNames[5];

  EthernetReportDlg(PacketSource packet_source, QWidget* parent = nullptr);
  ~EthernetReportDlg() override;

  void SetShowFrameHandler(std::function<void(int)> handler);
  void SetKeptFolder(const QString& folder);
  void AttachSession(EthRptSession* session, std::function<QString()> report_key);

  EthernetReportTableModel* AttachTableView(QTableView* view);
  const EthRptViewEntry* FindViewEntry(const QTableView* view) const;
  void TakeOverResults();
  // Writes the page on screen to the file (the export button asks for the
  // name first); a file that cannot be written is reported in a warning.
  bool ExportCurrentPage(const QString& file_name);

  // The first 12 hexadecimal digits of the text as 6 bytes, zero-filled.
  static QByteArray MacTextToBytes(const QString& text);
  // The text of an HTML fragment: tags dropped, the common entities read.
  static QString HtmlToPlainText(const QString& html);
  // amount x 10^12 / span with 1 decimal; "N/A" for an empty span.
  static QString RateText(double amount, uint64_t span_ps);
  static QString PropertiesRow(const QString& label, const QString& captured, const QString& displayed);
  // The document of the Capture File Properties page as it was built.
  const QString& PropertiesHtml() const { return m_propertiesHtml; }

  EthernetReportForm* Form() const { return m_ui; }
  const EthRptResults& Results() const { return m_results; }
  const EthReportRowIndex& FrameIndex() const { return m_frameIndex; }
  // True while an analysis job runs or waits to be taken over.
  bool IsAnalysing() const { return m_job != nullptr; }

 public slots:
  void OnAnalyzeClicked();
  void OnExportClicked();
  void OnFilterChanged();
  void OnNavSelectionChanged();
  void OnViewDoubleClicked(const QModelIndex& index);
  void OnTreeDoubleClicked(QTreeWidgetItem* item, int column);
  void OnPacketCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
  void OnPacketFilterApply();
  void OnPacketFilterClear();
  void OnTpCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
  void OnIoSettingsChanged();
  void OnIoIntervalClicked(int interval);
  void OnAnalysisTimer();

 public:
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildNavigationTree();
  void BuildPacketView();
  void BuildConversationAndEndpointViews();
  void BuildConversationView(QTableView* view, int family);
  void BuildEndpointView(QTableView* view, int family);
  void BuildAnalysisViews();
  void ShowPacketDetail(int row);
  void FillCaptureProperties();
  void StartJob(const std::shared_ptr<EthRptAnalysisJob>& job);
  void RefreshAllViews();
  void FillProtocolHierarchy();
  void FillExpertTree();
  void UpdateSummaryLine();
  void UpdateNavCounts();
  void ShowPage(QWidget* page);
  void GoToPacket(int frame);
  void ReleaseCurrentData();
  QList<QTableView*> ExportableViews(QWidget* page) const;
  bool WriteExport(QIODevice* file, QWidget* page);
  void SetInfoText(const QString& text);

  EthernetReportForm* m_ui = nullptr;
  PacketSource m_packetSource;
  std::function<void(int)> m_showFrame;
  EthRptResults m_results;
  EthernetReportPacketList m_packets;
  EthReportRowIndex m_frameIndex;
  QVector<int> m_convRows[5];
  QVector<int> m_endpointRows[5];
  QList<EthRptViewEntry> m_views;
  EthDisplayFilterExpr m_displayFilter;
  int32_t m_packetFilterMode = 0;
  QString m_packetSearchText;
  EthRptSession* m_session = nullptr;
  std::function<QString()> m_reportKey;
  std::shared_ptr<EthRptAnalysisJob> m_job;
  QTimer* m_analysisTimer = nullptr;
  QString m_keptFolder;
  // A close while the frames are collected waits for the collection to
  // return; the window is deleted then, and no job is started.
  bool m_collecting = false;
  bool m_closeRequested = false;
  QString m_propertiesHtml;
};

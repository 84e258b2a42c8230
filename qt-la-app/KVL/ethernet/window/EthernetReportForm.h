#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
class EthRptIoGraphWidget;

// The widget tree of the Ethernet report window, in the designer's manner:
// SetupUi builds it on the window, RetranslateUi sets every text.
class EthernetReportForm {
 public:
  void SetupUi(QDialog* window);
  // May run again; leaves the packet filter status empty.
  void RetranslateUi(QDialog* window);

  QVBoxLayout* m_pMainLayout = nullptr;
  QHBoxLayout* m_pAnalyzeLayout = nullptr;
  QLabel* m_pInfoLabel = nullptr;
  QProgressBar* m_pProgressBar = nullptr;
  QPushButton* m_pAnalyzeBtn = nullptr;
  QHBoxLayout* m_pFilterLayout = nullptr;
  QLabel* m_pFilterLabel = nullptr;
  QLineEdit* m_pFilterEdit = nullptr;
  QCheckBox* m_pIssuesOnlyCheck = nullptr;
  QSplitter* m_pMainSplitter = nullptr;
  QTreeWidget* m_pNavTree = nullptr;
  QStackedWidget* m_pStack = nullptr;

  QWidget* m_pPacketsPage = nullptr;
  QVBoxLayout* m_pPacketsPageLayout = nullptr;
  QHBoxLayout* m_pPacketFilterLayout = nullptr;
  QLabel* m_pPacketFilterLabel = nullptr;
  QLineEdit* m_pPacketFilterEdit = nullptr;
  QPushButton* m_pPacketFilterApplyBtn = nullptr;
  QPushButton* m_pPacketFilterClearBtn = nullptr;
  QLabel* m_pPacketFilterStatus = nullptr;
  QSplitter* m_pPacketSplitter = nullptr;
  QTableView* m_pPacketView = nullptr;
  QTreeWidget* m_pPacketDetailTree = nullptr;
  QPlainTextEdit* m_pPacketBytesEdit = nullptr;

  QWidget* m_pPropertiesPage = nullptr;
  QVBoxLayout* m_pPropertiesPageLayout = nullptr;
  QTextBrowser* m_pPropertiesBrowser = nullptr;

  QWidget* m_pProtoPage = nullptr;
  QVBoxLayout* m_pProtoPageLayout = nullptr;
  QTreeWidget* m_pProtoTree = nullptr;

  QWidget* m_pConvPage = nullptr;
  QVBoxLayout* m_pConvPageLayout = nullptr;
  QTabWidget* m_pConvTabs = nullptr;
  QWidget* m_pConvTab[5] = {};
  QVBoxLayout* m_pConvTabLayout[5] = {};
  QTableView* m_pConvEthView = nullptr;
  QTableView* m_pConvIp4View = nullptr;
  QTableView* m_pConvIp6View = nullptr;
  QTableView* m_pConvTcpView = nullptr;
  QTableView* m_pConvUdpView = nullptr;

  QWidget* m_pEndpointPage = nullptr;
  QVBoxLayout* m_pEndpointPageLayout = nullptr;
  QTabWidget* m_pEpTabs = nullptr;
  QWidget* m_pEpTab[5] = {};
  QVBoxLayout* m_pEpTabLayout[5] = {};
  QTableView* m_pEpEthView = nullptr;
  QTableView* m_pEpIp4View = nullptr;
  QTableView* m_pEpIp6View = nullptr;
  QTableView* m_pEpTcpView = nullptr;
  QTableView* m_pEpUdpView = nullptr;

  QWidget* m_pIoPage = nullptr;
  QVBoxLayout* m_pIoPageLayout = nullptr;
  QHBoxLayout* m_pIoBarLayout = nullptr;
  QLabel* m_pIoIntervalLabel = nullptr;
  QComboBox* m_pIoIntervalCombo = nullptr;
  QLabel* m_pIoUnitLabel = nullptr;
  QComboBox* m_pIoUnitCombo = nullptr;
  EthRptIoGraphWidget* m_pIoGraph = nullptr;

  QWidget* m_pExpertPage = nullptr;
  QVBoxLayout* m_pExpertPageLayout = nullptr;
  QTreeWidget* m_pExpertTree = nullptr;
  QWidget* m_pTransPage = nullptr;
  QVBoxLayout* m_pTransPageLayout = nullptr;
  QTableView* m_pTransView = nullptr;
  QWidget* m_pFragPage = nullptr;
  QVBoxLayout* m_pFragPageLayout = nullptr;
  QTableView* m_pFragView = nullptr;
  QWidget* m_pTcpPage = nullptr;
  QVBoxLayout* m_pTcpPageLayout = nullptr;
  QTableView* m_pTcpView = nullptr;
  QWidget* m_pSomeIpPage = nullptr;
  QVBoxLayout* m_pSomeIpPageLayout = nullptr;
  QTableView* m_pSomeIpView = nullptr;
  QWidget* m_pSdPage = nullptr;
  QVBoxLayout* m_pSdPageLayout = nullptr;
  QSplitter* m_pSdSplitter = nullptr;
  QTableView* m_pSdServiceView = nullptr;
  QTableView* m_pSdSubView = nullptr;
  QWidget* m_pTpPage = nullptr;
  QVBoxLayout* m_pTpPageLayout = nullptr;
  QSplitter* m_pTpSplitter = nullptr;
  QTableView* m_pTpView = nullptr;
  QPlainTextEdit* m_pTpPayloadEdit = nullptr;
  QWidget* m_pAvtpPage = nullptr;
  QVBoxLayout* m_pAvtpPageLayout = nullptr;
  QTableView* m_pAvtpView = nullptr;

  QHBoxLayout* m_pButtonLayout = nullptr;
  QPushButton* m_pExportBtn = nullptr;
  QPushButton* m_pCloseBtn = nullptr;
};

#include "ethernet/window/EthernetReportForm.h"

#include "ethernet/window/EthRptIoGraphWidget.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const kFamilyKeys[5] = {"Eth", "Ip4", "Ip6", "Tcp", "Udp"};

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

QTableView* MakeTableView(QWidget* parent, const QString& name) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSortingEnabled(true);
  view->setWordWrap(false);
  view->horizontalHeader()->setStretchLastSection(true);
  view->verticalHeader()->setVisible(false);
  view->verticalHeader()->setMinimumSectionSize(20);
  view->verticalHeader()->setDefaultSectionSize(20);
  return view;
}

QTreeWidget* MakeTree(QWidget* parent, const char* name, bool header_hidden) {
  auto* tree = Named(new QTreeWidget(parent), name);
  tree->setHeaderHidden(header_hidden);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setAlternatingRowColors(true);
  return tree;
}

QPlainTextEdit* MakeBytesEdit(QWidget* parent, const char* name) {
  auto* edit = Named(new QPlainTextEdit(parent), name);
  QFont font = edit->font();
  font.setFamily(QStringLiteral("Courier New"));
  edit->setFont(font);
  edit->setReadOnly(true);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  return edit;
}

QSpacerItem* Stretch() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// A page of the stack with its zero-margin vertical layout.
QWidget* MakePage(QStackedWidget* stack, const char* name, QVBoxLayout** layout) {
  auto* page = Named(new QWidget(stack), name);
  *layout = new QVBoxLayout(page);
  (*layout)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Layout"));
  (*layout)->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(page);
  return page;
}

void MakeFamilyTabs(QTabWidget* tabs, const char* prefix, QWidget** tab, QVBoxLayout** layout,
                    QTableView** views[5]) {
  for (int f = 0; f < 5; ++f) {
    const QString base = QString::fromLatin1(prefix) + QString::fromLatin1(kFamilyKeys[f]);
    tab[f] = new QWidget(tabs);
    tab[f]->setObjectName(base + QStringLiteral("Tab"));
    layout[f] = new QVBoxLayout(tab[f]);
    layout[f]->setObjectName(base + QStringLiteral("TabLayout"));
    *views[f] = MakeTableView(tab[f], base + QStringLiteral("View"));
    layout[f]->addWidget(*views[f]);
    tabs->addTab(tab[f], QString());
  }
}

}  // namespace

void EthernetReportForm::SetupUi(QDialog* window) {
  window->setObjectName(QStringLiteral("EthernetReportDlg"));
  window->resize(1180, 720);
  QFont font = window->font();
  font.setFamily(QStringLiteral("Arial"));
  window->setFont(font);
  window->setWindowIcon(QIcon(QStringLiteral(":/icon/res/XWT_PARpt.png")));

  m_pMainLayout = Named(new QVBoxLayout(window), "m_pMainLayout");
  m_pAnalyzeLayout = Named(new QHBoxLayout(), "m_pAnalyzeLayout");
  m_pInfoLabel = Named(new QLabel(window), "m_pInfoLabel");
  m_pInfoLabel->setWordWrap(true);
  QSizePolicy info_policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  info_policy.setHorizontalStretch(1);
  m_pInfoLabel->setSizePolicy(info_policy);
  m_pAnalyzeLayout->addWidget(m_pInfoLabel);
  m_pProgressBar = Named(new QProgressBar(window), "m_pProgressBar");
  m_pProgressBar->setMinimumWidth(160);
  m_pProgressBar->setValue(0);
  m_pProgressBar->setVisible(false);
  m_pAnalyzeLayout->addWidget(m_pProgressBar);
  m_pAnalyzeBtn = Named(new QPushButton(window), "m_pAnalyzeBtn");
  m_pAnalyzeBtn->setMinimumWidth(150);
  m_pAnalyzeBtn->setIcon(QIcon(QStringLiteral(":/icon/res/RptIcon_Find.png")));
  m_pAnalyzeLayout->addWidget(m_pAnalyzeBtn);
  m_pMainLayout->addLayout(m_pAnalyzeLayout);

  m_pFilterLayout = Named(new QHBoxLayout(), "m_pFilterLayout");
  m_pFilterLabel = Named(new QLabel(window), "m_pFilterLabel");
  m_pFilterLayout->addWidget(m_pFilterLabel);
  m_pFilterEdit = Named(new QLineEdit(window), "m_pFilterEdit");
  m_pFilterLayout->addWidget(m_pFilterEdit);
  m_pIssuesOnlyCheck = Named(new QCheckBox(window), "m_pIssuesOnlyCheck");
  m_pFilterLayout->addWidget(m_pIssuesOnlyCheck);
  m_pMainLayout->addLayout(m_pFilterLayout);

  m_pMainSplitter = Named(new QSplitter(Qt::Horizontal, window), "m_pMainSplitter");
  m_pNavTree = MakeTree(m_pMainSplitter, "m_pNavTree", true);
  m_pMainSplitter->addWidget(m_pNavTree);
  m_pStack = Named(new QStackedWidget(m_pMainSplitter), "m_pStack");
  m_pMainSplitter->addWidget(m_pStack);
  m_pMainLayout->addWidget(m_pMainSplitter);

  // 1. Packets
  m_pPacketsPage = MakePage(m_pStack, "m_pPacketsPage", &m_pPacketsPageLayout);
  m_pPacketFilterLayout = Named(new QHBoxLayout(), "m_pPacketFilterLayout");
  m_pPacketFilterLabel = Named(new QLabel(m_pPacketsPage), "m_pPacketFilterLabel");
  m_pPacketFilterEdit = Named(new QLineEdit(m_pPacketsPage), "m_pPacketFilterEdit");
  m_pPacketFilterApplyBtn = Named(new QPushButton(m_pPacketsPage), "m_pPacketFilterApplyBtn");
  m_pPacketFilterApplyBtn->setIcon(QIcon(QStringLiteral(":/icon/res/RptIcon_Find.png")));
  m_pPacketFilterClearBtn = Named(new QPushButton(m_pPacketsPage), "m_pPacketFilterClearBtn");
  m_pPacketFilterClearBtn->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Clear.png")));
  m_pPacketFilterStatus = Named(new QLabel(m_pPacketsPage), "m_pPacketFilterStatus");
  m_pPacketFilterLayout->addWidget(m_pPacketFilterLabel);
  m_pPacketFilterLayout->addWidget(m_pPacketFilterEdit);
  m_pPacketFilterLayout->addWidget(m_pPacketFilterApplyBtn);
  m_pPacketFilterLayout->addWidget(m_pPacketFilterClearBtn);
  m_pPacketFilterLayout->addWidget(m_pPacketFilterStatus);
  m_pPacketsPageLayout->addLayout(m_pPacketFilterLayout);
  m_pPacketSplitter = Named(new QSplitter(Qt::Vertical, m_pPacketsPage), "m_pPacketSplitter");
  m_pPacketView = MakeTableView(m_pPacketSplitter, QStringLiteral("m_pPacketView"));
  m_pPacketSplitter->addWidget(m_pPacketView);
  m_pPacketDetailTree = MakeTree(m_pPacketSplitter, "m_pPacketDetailTree", true);
  m_pPacketSplitter->addWidget(m_pPacketDetailTree);
  m_pPacketBytesEdit = MakeBytesEdit(m_pPacketSplitter, "m_pPacketBytesEdit");
  m_pPacketSplitter->addWidget(m_pPacketBytesEdit);
  m_pPacketsPageLayout->addWidget(m_pPacketSplitter);

  // 2. Capture File Properties
  m_pPropertiesPage = MakePage(m_pStack, "m_pPropertiesPage", &m_pPropertiesPageLayout);
  m_pPropertiesBrowser = Named(new QTextBrowser(m_pPropertiesPage), "m_pPropertiesBrowser");
  m_pPropertiesPageLayout->addWidget(m_pPropertiesBrowser);

  // 3. Protocol Hierarchy
  m_pProtoPage = MakePage(m_pStack, "m_pProtoPage", &m_pProtoPageLayout);
  m_pProtoTree = MakeTree(m_pProtoPage, "m_pProtoTree", false);
  m_pProtoPageLayout->addWidget(m_pProtoTree);

  // 4. Conversations, 5. Endpoints
  m_pConvPage = MakePage(m_pStack, "m_pConvPage", &m_pConvPageLayout);
  m_pConvTabs = Named(new QTabWidget(m_pConvPage), "m_pConvTabs");
  QTableView** conv_views[5] = {&m_pConvEthView, &m_pConvIp4View, &m_pConvIp6View, &m_pConvTcpView,
                                &m_pConvUdpView};
  MakeFamilyTabs(m_pConvTabs, "m_pConv", m_pConvTab, m_pConvTabLayout, conv_views);
  m_pConvPageLayout->addWidget(m_pConvTabs);
  m_pEndpointPage = MakePage(m_pStack, "m_pEndpointPage", &m_pEndpointPageLayout);
  m_pEpTabs = Named(new QTabWidget(m_pEndpointPage), "m_pEpTabs");
  QTableView** ep_views[5] = {&m_pEpEthView, &m_pEpIp4View, &m_pEpIp6View, &m_pEpTcpView, &m_pEpUdpView};
  MakeFamilyTabs(m_pEpTabs, "m_pEp", m_pEpTab, m_pEpTabLayout, ep_views);
  m_pEndpointPageLayout->addWidget(m_pEpTabs);

  // 6. I/O Graph
  m_pIoPage = MakePage(m_pStack, "m_pIoPage", &m_pIoPageLayout);
  m_pIoBarLayout = Named(new QHBoxLayout(), "m_pIoBarLayout");
  m_pIoIntervalLabel = Named(new QLabel(m_pIoPage), "m_pIoIntervalLabel");
  m_pIoIntervalCombo = Named(new QComboBox(m_pIoPage), "m_pIoIntervalCombo");
  m_pIoUnitLabel = Named(new QLabel(m_pIoPage), "m_pIoUnitLabel");
  m_pIoUnitCombo = Named(new QComboBox(m_pIoPage), "m_pIoUnitCombo");
  m_pIoBarLayout->addWidget(m_pIoIntervalLabel);
  m_pIoBarLayout->addWidget(m_pIoIntervalCombo);
  m_pIoBarLayout->addWidget(m_pIoUnitLabel);
  m_pIoBarLayout->addWidget(m_pIoUnitCombo);
  m_pIoBarLayout->addItem(Stretch());
  m_pIoPageLayout->addLayout(m_pIoBarLayout);
  m_pIoGraph = Named(new EthRptIoGraphWidget(m_pIoPage), "m_pIoGraph");
  m_pIoPageLayout->addWidget(m_pIoGraph);

  // 7 to 14. Analysis pages
  m_pExpertPage = MakePage(m_pStack, "m_pExpertPage", &m_pExpertPageLayout);
  m_pExpertTree = MakeTree(m_pExpertPage, "m_pExpertTree", false);
  m_pExpertPageLayout->addWidget(m_pExpertTree);
  m_pTransPage = MakePage(m_pStack, "m_pTransPage", &m_pTransPageLayout);
  m_pTransView = MakeTableView(m_pTransPage, QStringLiteral("m_pTransView"));
  m_pTransPageLayout->addWidget(m_pTransView);
  m_pFragPage = MakePage(m_pStack, "m_pFragPage", &m_pFragPageLayout);
  m_pFragView = MakeTableView(m_pFragPage, QStringLiteral("m_pFragView"));
  m_pFragPageLayout->addWidget(m_pFragView);
  m_pTcpPage = MakePage(m_pStack, "m_pTcpPage", &m_pTcpPageLayout);
  m_pTcpView = MakeTableView(m_pTcpPage, QStringLiteral("m_pTcpView"));
  m_pTcpPageLayout->addWidget(m_pTcpView);
  m_pSomeIpPage = MakePage(m_pStack, "m_pSomeIpPage", &m_pSomeIpPageLayout);
  m_pSomeIpView = MakeTableView(m_pSomeIpPage, QStringLiteral("m_pSomeIpView"));
  m_pSomeIpPageLayout->addWidget(m_pSomeIpView);
  m_pSdPage = MakePage(m_pStack, "m_pSdPage", &m_pSdPageLayout);
  m_pSdSplitter = Named(new QSplitter(Qt::Vertical, m_pSdPage), "m_pSdSplitter");
  m_pSdServiceView = MakeTableView(m_pSdSplitter, QStringLiteral("m_pSdServiceView"));
  m_pSdSplitter->addWidget(m_pSdServiceView);
  m_pSdSubView = MakeTableView(m_pSdSplitter, QStringLiteral("m_pSdSubView"));
  m_pSdSplitter->addWidget(m_pSdSubView);
  m_pSdPageLayout->addWidget(m_pSdSplitter);
  m_pTpPage = MakePage(m_pStack, "m_pTpPage", &m_pTpPageLayout);
  m_pTpSplitter = Named(new QSplitter(Qt::Vertical, m_pTpPage), "m_pTpSplitter");
  m_pTpView = MakeTableView(m_pTpSplitter, QStringLiteral("m_pTpView"));
  m_pTpSplitter->addWidget(m_pTpView);
  m_pTpPayloadEdit = MakeBytesEdit(m_pTpSplitter, "m_pTpPayloadEdit");
  m_pTpSplitter->addWidget(m_pTpPayloadEdit);
  m_pTpPageLayout->addWidget(m_pTpSplitter);
  m_pAvtpPage = MakePage(m_pStack, "m_pAvtpPage", &m_pAvtpPageLayout);
  m_pAvtpView = MakeTableView(m_pAvtpPage, QStringLiteral("m_pAvtpView"));
  m_pAvtpPageLayout->addWidget(m_pAvtpView);

  m_pButtonLayout = Named(new QHBoxLayout(), "m_pButtonLayout");
  m_pButtonLayout->addItem(Stretch());
  m_pExportBtn = Named(new QPushButton(window), "m_pExportBtn");
  m_pExportBtn->setMinimumWidth(130);
  m_pExportBtn->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_Saveas.png")));
  m_pButtonLayout->addWidget(m_pExportBtn);
  m_pCloseBtn = Named(new QPushButton(window), "m_pCloseBtn");
  m_pCloseBtn->setMinimumWidth(110);
  m_pCloseBtn->setIcon(QIcon(QStringLiteral(":/icon/res/BtnCancel.png")));
  m_pButtonLayout->addWidget(m_pCloseBtn);
  m_pMainLayout->addLayout(m_pButtonLayout);

  RetranslateUi(window);
}

void EthernetReportForm::RetranslateUi(QDialog* window) {
  window->setWindowTitle(QDialog::tr("Ethernet Report"));
  m_pInfoLabel->setText(QDialog::tr("Click \"Analysis\" to load the report's packets."));
  m_pAnalyzeBtn->setText(QDialog::tr("Analysis"));
  m_pFilterLabel->setText(QDialog::tr("Filter statistics (text in any column):"));
  m_pIssuesOnlyCheck->setText(QDialog::tr("Issues only"));
  m_pPacketFilterLabel->setText(QDialog::tr("Display filter:"));
  m_pPacketFilterApplyBtn->setText(QDialog::tr("Apply"));
  m_pPacketFilterClearBtn->setText(QDialog::tr("Clear"));
  m_pPacketFilterStatus->setText(QString());
  static const char* const kFamilies[5] = {"Ethernet", "IPv4", "IPv6", "TCP", "UDP"};
  for (int f = 0; f < 5; ++f) {
    m_pConvTabs->setTabText(f, QDialog::tr(kFamilies[f]));
    m_pEpTabs->setTabText(f, QDialog::tr(kFamilies[f]));
  }
  m_pIoIntervalLabel->setText(QDialog::tr("Interval:"));
  m_pIoUnitLabel->setText(QDialog::tr("Y axis:"));
  m_pExportBtn->setText(QDialog::tr("Export CSV..."));
  m_pCloseBtn->setText(QDialog::tr("Close"));
}

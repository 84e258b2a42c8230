// The report window's widget tree: object names, parents, texts and the
// settings every table view shares.

#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthRptIoGraphWidget.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(EthernetReportForm, WidgetTree) {
  QDialog window;
  EthernetReportForm form;
  form.SetupUi(&window);
  EXPECT_EQ(window.objectName(), "EthernetReportDlg");
  EXPECT_EQ(window.windowTitle(), "Ethernet Report");
  EXPECT_EQ(window.size(), QSize(1180, 720));
  EXPECT_EQ(window.font().family(), "Arial");

  const struct {
    const char* name;
    const char* text;
  } texts[] = {
      {"m_pInfoLabel", "Click \"Analysis\" to load the report's packets."},
      {"m_pAnalyzeBtn", "Analysis"},
      {"m_pFilterLabel", "Filter statistics (text in any column):"},
      {"m_pIssuesOnlyCheck", "Issues only"},
      {"m_pPacketFilterLabel", "Display filter:"},
      {"m_pPacketFilterApplyBtn", "Apply"},
      {"m_pPacketFilterClearBtn", "Clear"},
      {"m_pPacketFilterStatus", ""},
      {"m_pIoIntervalLabel", "Interval:"},
      {"m_pIoUnitLabel", "Y axis:"},
      {"m_pExportBtn", "Export CSV..."},
      {"m_pCloseBtn", "Close"},
  };
  for (const auto& t : texts) {
    QWidget* widget = window.findChild<QWidget*>(QLatin1String(t.name));
    ASSERT_NE(widget, nullptr) << t.name;
    const QString shown = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                        : qobject_cast<QAbstractButton*>(widget)->text();
    EXPECT_EQ(shown, QString::fromLatin1(t.text)) << t.name;
  }

  const char* const pages[] = {"m_pPacketsPage",  "m_pPropertiesPage", "m_pProtoPage",  "m_pConvPage",
                               "m_pEndpointPage", "m_pIoPage",         "m_pExpertPage", "m_pTransPage",
                               "m_pFragPage",     "m_pTcpPage",        "m_pSomeIpPage", "m_pSdPage",
                               "m_pTpPage",       "m_pAvtpPage"};
  ASSERT_EQ(form.m_pStack->count(), 14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(form.m_pStack->widget(i)->objectName(), QString::fromLatin1(pages[i]));
    EXPECT_EQ(form.m_pStack->widget(i)->layout()->contentsMargins(), QMargins()) << pages[i];
    EXPECT_EQ(form.m_pStack->widget(i)->layout()->objectName(), QString::fromLatin1(pages[i]) + "Layout");
  }

  const char* const families[] = {"Ethernet", "IPv4", "IPv6", "TCP", "UDP"};
  const char* const keys[] = {"Eth", "Ip4", "Ip6", "Tcp", "Udp"};
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(form.m_pConvTabs->tabText(f), families[f]);
    EXPECT_EQ(form.m_pEpTabs->tabText(f), families[f]);
    for (const char* prefix : {"m_pConv", "m_pEp"}) {
      const QString base = QString::fromLatin1(prefix) + QLatin1String(keys[f]);
      auto* view = window.findChild<QTableView*>(base + "View");
      ASSERT_NE(view, nullptr) << base.toStdString();
      EXPECT_EQ(view->parentWidget()->objectName(), base + "Tab");
      EXPECT_EQ(view->parentWidget()->layout()->objectName(), base + "TabLayout");
    }
  }

  const QList<QTableView*> views = window.findChildren<QTableView*>();
  EXPECT_EQ(views.size(), 1 + 10 + 8);
  for (QTableView* view : views) {
    SCOPED_TRACE(view->objectName().toStdString());
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(view->alternatingRowColors());
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(view->isSortingEnabled());
    EXPECT_FALSE(view->wordWrap());
    EXPECT_TRUE(view->horizontalHeader()->stretchLastSection());
    EXPECT_TRUE(view->verticalHeader()->isHidden());
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), 20);
  }
  EXPECT_EQ(form.m_pIoGraph->objectName(), "m_pIoGraph");
  EXPECT_TRUE(form.m_pProgressBar->isHidden());
  EXPECT_EQ(form.m_pProgressBar->minimumWidth(), 160);
  EXPECT_EQ(form.m_pPacketBytesEdit->font().family(), "Courier New");
  EXPECT_TRUE(form.m_pNavTree->isHeaderHidden());

  form.m_pPacketFilterStatus->setText(QStringLiteral("x"));
  form.RetranslateUi(&window);
  EXPECT_EQ(form.m_pPacketFilterStatus->text(), "");
}

}  // namespace

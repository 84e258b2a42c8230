#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "widgets/Ui_HYPERBUS_Trigger.h"

namespace {

// Stands in for the trigger page: its slots are joined by object name.
class HyperBusPage : public QWidget {
  Q_OBJECT

 public:
  int okClicks = 0;
  int x16Clicks = 0;

 public slots:
  void on_bnOK_clicked() { ++okClicks; }
  void on_raDataX16_clicked() { ++x16Clicks; }
};

TEST(HyperBusTriggerForm, ModeListLatencyRangeAndFixedClauseBox) {
  HyperBusPage page;
  Ui_HYPERBUS_Trigger ui;
  ui.setupUi(&page);
  EXPECT_EQ(page.objectName(), "HYPERBUS_Trigger");
  ASSERT_EQ(ui.cbMode->count(), 2);
  EXPECT_EQ(ui.cbMode->itemText(0), "Hyper Flash");
  EXPECT_EQ(ui.cbMode->itemText(1), "Hyper RAM");
  EXPECT_EQ(ui.spLatency->minimum(), 0);
  EXPECT_EQ(ui.spLatency->maximum(), 10);
  ui.spLatency->setValue(11);
  EXPECT_EQ(ui.spLatency->value(), 10);

  for (QSize size : {QSize(983, 665), QSize(1500, 900)}) {
    page.resize(size);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(ui.gbClauseTrig->size(), QSize(736, 605)) << size.width();
  }
  // The right column takes the extra width: the clause box moves right.
  EXPECT_GT(ui.gbClauseTrig->x(), ui.groupBox_3->x() + ui.groupBox_3->width());
}

TEST(HyperBusTriggerForm, EveryNamedObjectIsThereAndSlotsJoinByName) {
  HyperBusPage page;
  page.setObjectName("AlreadyNamed");
  Ui_HYPERBUS_Trigger ui;
  ui.setupUi(&page);
  EXPECT_EQ(page.objectName(), "AlreadyNamed") << "a named form keeps its name";
  const char* names[] = {"gridLayout",
                         "horizontalLayout_2",
                         "verticalLayout_2",
                         "groupBox_3",
                         "verticalLayout_9",
                         "hlCs",
                         "lbCs",
                         "hlClk",
                         "lbClk",
                         "ckCLKSelect",
                         "hlRwds1",
                         "lbTx_6",
                         "groupBox",
                         "gridLayout_3",
                         "raUserDef",
                         "bnUserDef",
                         "raDataX8",
                         "raQuickSet",
                         "hlD0",
                         "lbDATA0",
                         "raDataX16",
                         "pbArrangement",
                         "hlRwds2",
                         "lbTx_7",
                         "ckInvertCLK",
                         "ckInvertRWDS",
                         "gridLayout_7",
                         "label",
                         "cbMode",
                         "label_2",
                         "spLatency",
                         "gbDelayC",
                         "gridLayout_2",
                         "slClkDelay",
                         "gbDelayR",
                         "gridLayout_4",
                         "slRwdsDelay",
                         "groupBox_5",
                         "gridLayout_5",
                         "ckTrigStart",
                         "verticalLayout",
                         "gbClauseTrig",
                         "horizontalLayout",
                         "bnDefault",
                         "bnOK",
                         "bnCancel"};
  for (const char* name : names) EXPECT_NE(page.findChild<QObject*>(name), nullptr) << name;

  EXPECT_EQ(ui.ckCLKSelect->text(), "Using CLK to latch Read Data ");
  EXPECT_EQ(ui.ckInvertRWDS->text(), "Invert RWDS1/2 Respectively ");
  EXPECT_EQ(ui.gbDelayC->title(), "CMD/Write CLK Delay = 0ns");
  EXPECT_FALSE(ui.bnOK->icon().isNull());
  EXPECT_FALSE(ui.bnUserDef->icon().isNull());
  EXPECT_EQ(ui.bnOK->iconSize(), QSize(12, 12));

  page.show();
  QTest::mouseClick(ui.bnOK, Qt::LeftButton);
  ui.raDataX16->click();
  EXPECT_EQ(page.okClicks, 1);
  EXPECT_EQ(page.x16Clicks, 1);
}

}  // namespace

#include "Ui_HYPERBUS_Trigger_test.moc"

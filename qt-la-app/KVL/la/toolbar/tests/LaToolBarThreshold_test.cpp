// The threshold button of the LA tool bar: the dialog's ranges per probe
// and what an accepted dialog sends.
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

#include <QApplication>
#include <QPair>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(LaToolBarThreshold, ProbeTypesGiveTheDialogsRanges) {
  struct Case {
    QList<int> types;
    bool answers;
    int pod;
    int minimum, maximum;
  };
  const Case cases[] = {
      {{18, 0, 16, 21}, true, 0, -15000, 15000}, {{18, 0, 16, 21}, true, 1, -500, 4500},
      {{18, 0, 16, 21}, true, 2, -15000, 15000}, {{18, 0, 16, 21}, true, 3, -500, 4500},
      {{18, 18, 18, 18}, false, 0, -500, 4500},  // the device could not tell
  };
  for (const Case& c : cases) {
    LaToolBar bar;
    bar.SetProbeQuery([&c](QList<int>* types, QStringList* names) {
      *types = c.types;
      *names = QStringList{"P1", "P2", "P3", "P4"};
      return c.answers;
    });
    const QList<PodThresholdRange> ranges = bar.ThresholdRanges();
    ASSERT_EQ(ranges.size(), 4);
    EXPECT_EQ(ranges[c.pod].minimum, c.minimum) << c.pod;
    EXPECT_EQ(ranges[c.pod].maximum, c.maximum) << c.pod;
    EXPECT_EQ(ranges[c.pod].step, 10);
    EXPECT_EQ(ranges[c.pod].probeName, c.answers ? QString("P%1").arg(c.pod + 1) : QString());
  }
}

// Accepting the dialog sends every pod's threshold, then the end mark, then
// the Schmitt choice; cancelling sends nothing.
TEST(LaToolBarThreshold, AcceptedDialogSendsSixteenThresholdsAndTheEndMark) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  QStringList order;
  QList<QPair<int, int>> thresholds;
  QObject::connect(&bar, &LaToolBar::sig_ThresholdChanged, [&](int mv, int pod) {
    order << "threshold";
    thresholds << qMakePair(mv, pod);
  });
  QObject::connect(&bar, &LaToolBar::sig_UpdateSchmitt, [&](bool, bool) { order << "schmitt"; });
  for (const char* button : {"cancel", "ok"}) {
    QTimer::singleShot(0, [button] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      QMetaObject::invokeMethod(modal,
                                QByteArray(button) == "ok" ? "on_pbOK_clicked" : "on_pbCancel_clicked");
    });
    bar.on_bnLaThreshold_clicked();
    if (QByteArray(button) == "cancel") {
      EXPECT_TRUE(order.isEmpty());
    }
  }
  ASSERT_EQ(order.size(), 18);
  EXPECT_EQ(order.last(), "schmitt");
  ASSERT_EQ(thresholds.size(), 17);
  for (int pod = 0; pod < 16; ++pod) EXPECT_EQ(thresholds[pod].second, pod);
  EXPECT_EQ(thresholds[16], qMakePair(0, -1));
  EXPECT_EQ(bar.Form()->bnLaThreshold->text(), "Threshold");
}

}  // namespace

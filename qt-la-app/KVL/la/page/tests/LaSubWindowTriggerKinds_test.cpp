// The timeout, width, multi-level and setup/hold dialogs run on the LA page
// from the capture controller: the dialog of each kind with its title, and
// what the accepted dialog leaves in the record and the command image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "ModalDriver.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/page/WaveformTrigLabels.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/level/LaTrigTimeout.h"
#include "trigger/level/LaTrigWidth.h"
#include "trigger/level/MultiTrigDlg.h"
#include "trigger/simple/SetupHold_Trigger.h"

namespace {

struct KindCase {
  int kind;
  const char* title;
  int imageLength;
};

}  // namespace

TEST(LaSubWindowTriggerKinds, EachKindRunsItsDialog) {
  const KindCase cases[] = {{6, "Timeout Trigger Settings", 304},
                            {5, "Width Trigger Settings", 1180},
                            {3, "Multi-Level Trigger Settings", 1180},
                            {42, "Setup / Hold Violation", 116}};
  for (const KindCase& c : cases) {
    LaSubWindow page;
    XRN_LaCapture* capture = page.Capture();
    QString title;
    QStringList labels;
    WhenModalShown([&](QWidget* modal) {
      title = modal->windowTitle();
      if (auto* box = modal->findChild<QComboBox*>("cbChLabelSel"))
        for (int i = 0; i < box->count(); ++i) labels << box->itemText(i);
      FindButton(modal, "bnOK")->click();
    });
    capture->TriggerSettingFrom(c.kind, true);
    EXPECT_EQ(title, c.title) << c.kind;
    EXPECT_EQ(capture->TriggerRecord().triggerType(), c.kind);
    EXPECT_EQ(int(capture->TriggerCommandLength()), c.imageLength) << c.kind;
    if (c.kind == 6 || c.kind == 5) {
      // The page's own label rows are offered.
      WaveformTrigLabels source(page.Waveform());
      ASSERT_EQ(labels.size(), source.TrigLabelCount()) << c.kind;
      if (!labels.isEmpty()) {
        EXPECT_EQ(labels[0], source.TrigLabelAt(0).name);
      }
    }
  }
}

TEST(LaSubWindowTriggerKinds, CancelledSetupHoldKeepsTheOldKind) {
  LaSubWindow page;
  XRN_LaCapture* capture = page.Capture();
  ClickWhenModalShown("bnCancel");
  capture->TriggerSettingFrom(42, true);
  EXPECT_EQ(capture->TriggerRecord().triggerType(), 0);
}

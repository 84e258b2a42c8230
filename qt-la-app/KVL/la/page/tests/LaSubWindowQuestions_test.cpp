// What the capture controller asks the LA page's person, answered in the
// page's real message boxes and trigger dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QSpinBox>

#include "ModalDriver.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "trigger/level/LaTrigSingle.h"

namespace {

QList<QMessageBox*> OpenBoxes(const QString& title) {
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box && box->isVisible() && box->windowTitle() == title) boxes << box;
  }
  return boxes;
}

TEST(LaSubWindowQuestions, ManualTriggerBoxMovesThePositionOnlyOnYes) {
  for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
    LaSubWindow page;
    XRN_LaCapture* capture = page.Capture();
    QString title;
    WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
      box->button(answer)->click();
    });
    capture->TriggerSettingFrom(1, true);
    EXPECT_EQ(title, "Manual Trigger");
    EXPECT_EQ(capture->TriggerRecord().triggerType(), 1);
    EXPECT_EQ(capture->TriggerRecord().triggerPosition(), answer == QMessageBox::Yes ? 99u : 50u);
  }
}

// The single-level dialog runs on the page: OK takes its pass count,
// Cancel of a new kind brings the old kind back.
TEST(LaSubWindowQuestions, SingleLevelDialogAcceptedOrCancelled) {
  struct Case {
    bool accept;
    int kindAfter;
  };
  for (const Case& c : {Case{true, 2}, Case{false, 0}}) {
    LaSubWindow page;
    XRN_LaCapture* capture = page.Capture();
    QString title;
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<LaTrigSingle*>(modal);
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      if (!c.accept) {
        FindButton(dialog, "bnCancel")->click();
        return;
      }
      dialog->findChild<QSpinBox*>("spPassCount")->setValue(5);
      FindButton(dialog, "bnOK")->click();
    });
    capture->TriggerSettingFrom(2, true);
    EXPECT_EQ(title, "Single Level Trigger Settings");
    EXPECT_EQ(capture->TriggerRecord().triggerType(), c.kindAfter) << c.accept;
    if (c.accept) {
      EXPECT_EQ(capture->TriggerRecord().passCount(), 5);
    }
  }
}

TEST(LaSubWindowQuestions, ImportedTriggerJsonIsDiscardedOnlyOnOk) {
  for (QMessageBox::StandardButton answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
    LaSubWindow page;
    QString title;
    WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
      box->button(answer)->click();
    });
    EXPECT_EQ(page.AskDiscardImportedTrigger(), answer == QMessageBox::Ok);
    EXPECT_EQ(title, "Trigger JSON");
  }
}

// The message does not wait for an answer, and a second one while the
// first is open would only bury the page.
TEST(LaSubWindowQuestions, DeviceFailedMessageOpensOnceWhileOpen) {
  LaSubWindow page;
  page.ShowDeviceFailed();
  page.ShowDeviceFailed();
  const QList<QMessageBox*> boxes = OpenBoxes("Device failed");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0]->text(),
            "Detecting device memory status failed, please contact your sales for detail information!");
  boxes[0]->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  page.ShowDeviceFailed();
  EXPECT_EQ(OpenBoxes("Device failed").size(), 1);
}

}  // namespace

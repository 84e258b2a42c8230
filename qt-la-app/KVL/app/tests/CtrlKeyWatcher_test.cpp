#include "app/CtrlKeyWatcher.h"

#include "device/records/FwTrigInfoDump.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(CtrlKeyWatcher, FollowsTheCtrlKeyForTheDump) {
  CtrlKeyWatcher watcher;
  qApp->installEventFilter(&watcher);
  QLineEdit edit;
  edit.show();
  SetFwTrigInfoDumpKeyHeld(false);
  QTest::keyPress(&edit, Qt::Key_Control);
  EXPECT_TRUE(FwTrigInfoDumpKeyHeld());
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_FALSE(FwTrigInfoDumpKeyHeld()) << "a key without Ctrl";
  QTest::keyPress(&edit, Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(FwTrigInfoDumpKeyHeld());
  QTest::keyRelease(&edit, Qt::Key_Control);
  EXPECT_FALSE(FwTrigInfoDumpKeyHeld());
  qApp->removeEventFilter(&watcher);
}

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "widgets/WindowUtil.h"

namespace {

TEST(WindowUtil, FindMainWindowWalksUpToTheNamedAncestor) {
  QWidget main;
  main.setAccessibleName("KVLMainWindow");
  QWidget page(&main);
  QLabel label(&page);
  EXPECT_EQ(FindMainWindow(&label), &main);
  EXPECT_EQ(FindMainWindow(&main), &main);
  QDialog orphan;
  QLabel inDialog(&orphan);
  EXPECT_EQ(FindMainWindow(&inDialog), nullptr);
  EXPECT_EQ(FindMainWindow(nullptr), nullptr);
}

TEST(WindowUtil, CenterOnScreenKeepsTheWindowInsideTheArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget small;
  small.resize(200, 100);
  CenterOnScreen(&small, nullptr);
  EXPECT_NEAR(small.frameGeometry().center().x(), (area.left() + area.right()) / 2, 1);
  EXPECT_NEAR(small.frameGeometry().center().y(), (area.top() + area.bottom()) / 2, 1);

  QWidget huge;
  huge.resize(area.width() + 400, area.height() + 300);
  CenterOnScreen(&huge, nullptr);
  EXPECT_EQ(huge.frameGeometry().topLeft(), area.topLeft());  // top-left stays visible

  CenterOnScreen(nullptr, nullptr);  // nothing happens
}

TEST(WindowUtil, DiskSpaceTextUsesEnglishDigits) {
  const qint64 gib = 1024LL * 1024 * 1024;
  EXPECT_EQ(DiskSpaceText(gib / 2), "0.5 GB");
  EXPECT_EQ(DiskSpaceText(gib * 5 / 4), "1.25 GB");
  EXPECT_EQ(DiskSpaceText(static_cast<qint64>(1234.5 * gib)), "1,234.5 GB");
}

TEST(WindowUtil, ClearLayoutDeletesRowsButNotDirectWidgets) {
  QWidget parent;
  auto* layout = new QVBoxLayout(&parent);
  auto* direct = new QLabel("direct", &parent);
  layout->addWidget(direct);
  AddDiskSpaceRow(layout, &parent, QFont("Arial", 9), "Disk /", 1024LL * 1024 * 1024);
  ASSERT_EQ(layout->count(), 2);
  auto* row = layout->itemAt(1)->layout();
  ASSERT_NE(row, nullptr);
  QPointer<QWidget> rowLabel = row->itemAt(0)->widget();
  EXPECT_EQ(qobject_cast<QLabel*>(row->itemAt(1)->widget())->text(), "1 GB");

  ClearLayout(layout);
  EXPECT_EQ(layout->count(), 0);
  EXPECT_TRUE(rowLabel.isNull());
  EXPECT_EQ(direct->parent(), &parent);  // still alive

  AddDiskSpaceBars(layout, &parent, QFont("Arial", 9));
  for (int i = 0; i < layout->count(); ++i) {
    EXPECT_TRUE(
        qobject_cast<QLabel*>(layout->itemAt(i)->layout()->itemAt(0)->widget())->text().startsWith("Disk "));
  }
  AddDiskSpaceBars(nullptr, &parent, QFont());
}

}  // namespace

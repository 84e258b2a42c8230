#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "pa/dialogs/PAAboutDlg.h"

namespace {

TEST(PAAboutDlgTest, FixedBoxWithLogoNameAndVersion) {
  PAAboutDlg about;
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  EXPECT_EQ(about.objectName(), "PAAboutDlg");
  EXPECT_EQ(about.windowTitle(), "About Protocol Analyzer");
  EXPECT_EQ(about.size(), QSize(395, 150));
  EXPECT_EQ(about.minimumSize(), QSize(395, 150));
  EXPECT_EQ(about.maximumSize(), QSize(395, 150));
  EXPECT_FALSE(about.windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_FALSE(about.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(about.windowFlags() & Qt::WindowTitleHint);
  EXPECT_FALSE(about.windowIcon().isNull());

  auto* logo = about.findChild<QLabel*>("imageLabel");
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(about.findChild<QLabel*>("nameLabel")->text(), "Sylvanter");
  EXPECT_EQ(about.findChild<QLabel*>("verLabel")->text(), "Version : 0.0.0.3");
  EXPECT_EQ(about.findChild<QPushButton*>("pushButton")->text(), "Close");
  // The labels fit their row: nothing of the notice is cut off.
  for (QLabel* label : about.findChildren<QLabel*>()) {
    if (label == logo) continue;
    EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
  }
}

// Wherever the press lands (the button's click, the logo, a label, the empty
// area) the modal run ends and the box is gone.
TEST(PAAboutDlgTest, APressAnywhereClosesTheModalBox) {
  const struct {
    const char* name;
    const char* child;  // null: the dialog's empty area
    bool click;
  } cases[] = {
      {"Close button", "pushButton", true}, {"logo", "imageLabel", false}, {"name", "nameLabel", false},
      {"version", "verLabel", false},       {"notice", "label", false},    {"empty area", nullptr, false},
  };
  for (const auto& c : cases) {
    PAAboutDlg about;
    bool closedByPress = false;
    QTimer::singleShot(0, &about, [&] {
      QWidget* target = c.child ? about.findChild<QWidget*>(c.child) : &about;
      // Right of the Close button nothing lies on the dialog.
      const QPoint at = target && c.child ? target->rect().center() : QPoint(370, 50);
      if (!target || (!c.child && about.childAt(at))) {
        ADD_FAILURE() << c.name << ": nothing to press";
      } else if (c.click)
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
      else
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
      closedByPress = !about.isVisible();
      if (about.isVisible()) about.done(-1);
    });
    about.exec();
    EXPECT_TRUE(closedByPress) << c.name;
    EXPECT_FALSE(about.isVisible()) << c.name;
  }
}

}  // namespace

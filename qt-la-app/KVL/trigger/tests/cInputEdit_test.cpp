#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "trigger/widgets/cInputEdit.h"

namespace {

// A shown, active edit with the live check connected, as a dialog that
// wants the check sets it up.
struct CheckedEdit {
  QWidget window;
  cInputEdit* edit = new cInputEdit(&window);
  QLineEdit* other = new QLineEdit(&window);

  explicit CheckedEdit(int bitWidth) {
    other->move(0, 40);
    edit->SetValueRange(bitWidth - 1, bitWidth);
    QObject::connect(edit, &QLineEdit::textChanged, edit, &cInputEdit::on_TextChanged);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus(Qt::OtherFocusReason);
  }
};

struct Case {
  int width;
  const char* typed;
  const char* shown;  // the text after the edit's own completion
  bool complete;
  bool valid;
};

TEST(InputEdit, LiveCheckCompletesAndMarksTheText) {
  const Case cases[] = {
      {8, "1x01x01xb", "1x01x01xb", true, true},
      {8, "a5h", "a5h", true, true},
      {8, "a5", "a5h", true, true},
      {8, "10101010", "10101010b", true, true},
      {8, "300", "300", false, false},  // prints back as 44
      {8, "25", "25", false, true},
      {8, "fffh", "fffh", false, false},
      {8, "a", "a", false, false},
      {1, "x", "x", true, true},
      {1, "2", "2", true, false},
      {16, "x5h", "x5h", false, true},
  };
  for (const Case& c : cases) {
    CheckedEdit f(c.width);
    QString lastSignal;
    QObject::connect(f.edit, &cInputEdit::sig_MaxText, [&] { lastSignal = "max"; });
    QObject::connect(f.edit, &cInputEdit::sig_TextChanged, [&] { lastSignal = "changed"; });
    f.edit->setText(QString::fromLatin1(c.typed));  // as pasted
    EXPECT_EQ(f.edit->text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(f.edit->TextColor, c.valid ? QColor(0, 0, 0) : QColor(255, 0, 0)) << c.typed;
    EXPECT_EQ(f.edit->palette().color(QPalette::Text), f.edit->TextColor) << c.typed;
    EXPECT_EQ(lastSignal, c.complete && c.valid ? "max" : "changed") << c.typed;
  }
}

TEST(InputEdit, TypingCompletesOnceAtFullWidth) {
  CheckedEdit f(8);
  QSignalSpy maxText(f.edit, &cInputEdit::sig_MaxText);
  QTest::keyClicks(f.edit, "a5");
  EXPECT_EQ(f.edit->text(), "a5h");
  EXPECT_EQ(maxText.size(), 1);
  f.edit->clear();
  QTest::keyClicks(f.edit, "1010101");
  EXPECT_EQ(f.edit->text(), "1010101") << "no suffix before the width is reached";
  EXPECT_EQ(f.edit->TextColor, QColor(0, 0, 0));
  EXPECT_EQ(maxText.size(), 1);
  f.edit->clear();
  QTest::keyClicks(f.edit, "10101010");
  EXPECT_EQ(f.edit->text(), "10101010b");
  EXPECT_EQ(maxText.size(), 2);
}

TEST(InputEdit, NoCheckWithoutWidthWhileSuspendedOrUnfocused) {
  CheckedEdit f(8);
  QSignalSpy changed(f.edit, &cInputEdit::sig_TextChanged);
  f.edit->NoCheck = true;
  QTest::keyClicks(f.edit, "300");
  EXPECT_EQ(f.edit->TextColor, QColor(0, 0, 0));
  EXPECT_TRUE(changed.isEmpty());

  f.edit->NoCheck = false;
  f.other->setFocus(Qt::OtherFocusReason);
  f.edit->setText("301");
  EXPECT_EQ(f.edit->TextColor, QColor(0, 0, 0)) << "not the focus widget";

  f.edit->SetValueRange(0, 0);
  f.edit->setText("anything");
  EXPECT_EQ(changed.size(), 1) << "width 0 only reports the change";
  EXPECT_EQ(f.edit->HighBit, 0);
}

TEST(InputEdit, FocusSignalsOnlyForUserFocus) {
  CheckedEdit f(8);
  f.other->setFocus(Qt::OtherFocusReason);
  QSignalSpy in(f.edit, &cInputEdit::sig_SetFocus);
  QSignalSpy out(f.edit, &cInputEdit::sig_KillFocus);

  f.edit->setFocus(Qt::OtherFocusReason);
  f.other->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(in.isEmpty());
  EXPECT_TRUE(out.isEmpty());

  QTest::mouseClick(f.edit, Qt::LeftButton);
  EXPECT_EQ(in.size(), 1);
  EXPECT_TRUE(f.edit->HasFocus);
  QTest::keyClick(f.edit, Qt::Key_Tab);
  EXPECT_EQ(out.size(), 1);
  EXPECT_FALSE(f.edit->HasFocus);

  int record = 7;
  f.edit->ValueRecord = &record;
  EXPECT_EQ(f.edit->GetValueRecord(), &record);
}

}  // namespace

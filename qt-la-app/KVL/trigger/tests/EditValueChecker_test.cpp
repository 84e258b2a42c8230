#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

#include "trigger/widgets/cEditValueChecker.h"

namespace {

struct CheckCase {
  bool range;
  int bits;
  const char* text;
  bool valid;
};

const CheckCase kCases[] = {
    {true, 0, "256", false},   {true, 0, "255", true},       {true, 0, "", true},
    {true, 0, "abc", true},    {true, 0, "-1", false},       {false, 8, "0x1F", false},
    {false, 8, "1Fh", true},   {false, 8, "1fh", true},      {false, 8, "XFh", true},
    {false, 8, "100h", false}, {false, 8, "1X1h", false},    {false, 8, "255", true},
    {false, 8, "256", false},  {false, 8, "0000101b", true}, {false, 1, "X", true},
    {false, 1, "1", true},     {false, 1, "1b", true},       {false, 1, "10", false},
    {false, 1, "x", true},     {false, 1, "2", false},       {false, 0, "1", false},
};

}  // namespace

TEST(EditValueChecker, VerdictsAndColoursFollowTheText) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.text);
    QLineEdit edit;
    edit.setText(c.text);
    cEditValueChecker checker;
    QSignalSpy spy(&checker, &cEditValueChecker::sig_EditValueErr);
    if (c.range)
      checker.AddRangeEdit(&edit, 255, 0);
    else
      checker.AddPatternEdit(&edit, c.bits);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(1).toBool(), !c.valid);
    EXPECT_EQ(edit.palette().color(QPalette::Text), c.valid ? QColor(0, 0, 0) : QColor(255, 0, 0));
  }
}

TEST(EditValueChecker, TypingReportsEachVerdictAndAnEditIsWatchedOnce) {
  QLineEdit edit;
  cEditValueChecker checker;
  QSignalSpy spy(&checker, &cEditValueChecker::sig_EditValueErr);
  checker.AddPatternEdit(&edit, 8);
  checker.AddPatternEdit(&edit, 4);  // ignored: already watched as 8 bits
  spy.clear();
  edit.setText("FFh");
  edit.setText("1FFh");
  ASSERT_EQ(spy.count(), 2);
  EXPECT_FALSE(spy.at(0).at(1).toBool());
  EXPECT_TRUE(spy.at(1).at(1).toBool());
  EXPECT_EQ(spy.at(1).at(0).value<QWidget*>(), &edit);
  checker.RemoveEdit(&edit);
  edit.setText("0");
  EXPECT_EQ(spy.count(), 2);
}

TEST(EditValueChecker, DisabledEditTurnsGreyWithoutASignal) {
  QLineEdit edit;
  edit.setText("1FFh");
  cEditValueChecker checker;
  checker.AddPatternEdit(&edit, 8);
  QSignalSpy spy(&checker, &cEditValueChecker::sig_EditValueErr);
  edit.setEnabled(false);
  checker.CheckAll();
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(128, 128, 128));
  edit.setText("12");  // no verdict for a disabled edit
  EXPECT_EQ(spy.count(), 0);
  edit.setEnabled(true);
  checker.CheckAll();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_FALSE(spy.last().at(1).toBool());
}

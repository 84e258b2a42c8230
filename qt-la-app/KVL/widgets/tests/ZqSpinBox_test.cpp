#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QValidator>

#include "widgets/StringPrintf.h"
#include "widgets/ZqSpinBox.h"

namespace {

// Builds boxes as if a device with the given pod count were current.
class PodCount {
 public:
  explicit PodCount(int pods) {
    ZqSpinBox::SetPodCountSource([pods] { return pods; });
  }
  ~PodCount() { ZqSpinBox::SetPodCountSource({}); }
};

QValidator::State Check(ZqSpinBox& box, QString text) {
  int pos = 0;
  return box.findChild<QLineEdit*>()->validator()->validate(text, pos);
}

// Types text over the whole field and confirms with Enter, as a user would.
int Type(ZqSpinBox& box, const QString& text) {
  QLineEdit* edit = box.findChild<QLineEdit*>();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  return box.value();
}

struct Case {
  const char* text;
  bool acceptable;
  int value;
};

TEST(ZqSpinBox, PlainModeTakesChannelNumbers) {
  PodCount pods(1);
  ZqSpinBox box;
  box.setRange(0, 31);
  EXPECT_EQ(box.PodCount, 1);
  const Case cases[] = {{"7", true, 7},   {" 7 ", true, 7}, {"07", true, 7}, {"31", true, 31},
                        {"32", false, 0}, {"-1", false, 0}, {"x", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Check(box, c.text) == QValidator::Acceptable, c.acceptable) << c.text;
    if (c.acceptable) {
      EXPECT_EQ(Type(box, c.text), c.value) << c.text;
    }
  }
  // The field cannot be emptied by deleting its text.
  box.setValue(5);
  QLineEdit* edit = box.findChild<QLineEdit*>();
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "5");

  box.ZeroPadWidth = 2;
  box.setValue(4);
  box.setValue(5);
  EXPECT_EQ(edit->text(), "05");
}

TEST(ZqSpinBox, PodModeTakesPodLetterAndChannel) {
  PodCount pods(4);
  ZqSpinBox box;
  box.setRange(0, 127);
  const Case cases[] = {{"a5", true, 5},    {"A 5", true, 5}, {"A5", true, 5},   {"C31", true, 95},
                        {"D31", true, 127}, {"B", true, 32},  {"B3x", true, 35}, {"E0", false, 0},
                        {"A32", false, 0},  {"", false, 0},   {"5", false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Check(box, c.text) == QValidator::Acceptable, c.acceptable) << c.text;
    if (c.acceptable) {
      EXPECT_EQ(Type(box, c.text), c.value) << c.text;
    }
  }
  box.setValue(40);
  EXPECT_EQ(box.findChild<QLineEdit*>()->text(), "B8");
  // The arrow key steps to the next channel name.
  QTest::keyClick(box.findChild<QLineEdit*>(), Qt::Key_Up);
  EXPECT_EQ(box.findChild<QLineEdit*>()->text(), "B9");
  EXPECT_EQ(box.value(), 41);
}

TEST(ZqSpinBox, SkipPodAStartsAtB) {
  PodCount pods(2);
  ZqSpinBox box;
  box.SkipPodA = true;
  box.setRange(0, 63);
  box.setValue(1);
  box.setValue(0);
  EXPECT_EQ(box.findChild<QLineEdit*>()->text(), "B0");
  const Case cases[] = {{"B0", true, 0}, {"C5", true, 37}, {"A5", false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Check(box, c.text) == QValidator::Acceptable, c.acceptable) << c.text;
    if (c.acceptable) {
      EXPECT_EQ(Type(box, c.text), c.value) << c.text;
    }
  }
}

TEST(ZqSpinBox, UnknownPodCountMeansTwoPods) {
  ZqSpinBox box;
  EXPECT_EQ(box.PodCount, 2);
  EXPECT_EQ(box.font().family(), "Arial");
}

TEST(StringPrintf, ReplacesTheTarget) {
  QString target = "old text";
  QString& same = StringPrintf(target, "%d", 192);
  EXPECT_EQ(target, "192");
  EXPECT_EQ(&same, &target);
  QString address;
  EXPECT_EQ(StringPrintf(address, "%d.%d.%d.%d", 192, 168, 0, 1), "192.168.0.1");
}

}  // namespace

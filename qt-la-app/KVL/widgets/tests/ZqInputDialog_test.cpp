#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ModalDriver.h"
#include "widgets/ZqInputDialog.h"

namespace {

// What the user saw and did in the dialog.
struct Seen {
  QString startText;
  bool okEnabled = false;
  QString style;
  QString finalText;
  QPoint position;
  bool iconVisible = false;
};

// Types text over the selected start text, then clicks OK when it is enabled
// (or always Cancel with cancel set).
void TypeAndAnswer(const QString& text, Seen* seen, bool cancel = false, bool clear = false) {
  WhenModalShown([=](QWidget* modal) {
    auto* edit = modal->findChild<QLineEdit*>("edInput");
    auto* ok = modal->findChild<QPushButton*>("bnOK");
    seen->startText = edit->text();
    seen->position = modal->pos();
    seen->iconVisible = modal->findChild<QLabel*>("lbImage")->isVisible();
    if (clear) QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    seen->okEnabled = ok->isEnabled();
    seen->style = edit->styleSheet();
    seen->finalText = edit->text();
    QTest::mouseClick(!cancel && ok->isEnabled() ? ok : modal->findChild<QPushButton*>("bnCancel"),
                      Qt::LeftButton);
  });
}

TEST(ZqInputDialog, VoltageTextsBecomeMicrovolts) {
  const qint64 mv = 1000, volt = 1000000;
  const struct {
    const char* text;
    qint64 minimum;
    qint64 maximum;
    bool accepted;
    qint64 microvolts;
  } cases[] = {
      {"2.5V", mv, 1000 * volt, true, 2500000},
      {"500mv", mv, 1000 * volt, true, 500000},
      {"500mV", mv, 1000 * volt, true, 500000},
      {"1kV", mv, 1000 * volt, true, 1000000000},
      {"1500", mv, 1000 * volt, true, 1500},  // a bare number is microvolts
      {"250uV", 0, 1000 * volt, true, 250},
      {"0.5mV", mv, 1000 * volt, false, 0},  // below the minimum
      {"1MV", mv, 1000 * volt, false, 0},    // megavolts: 10^12 uV
      {"1 Mv", mv, 1000 * volt, false, 0},
      {"1MV", 0, 2000000000000LL, true, 1000000000000LL},
      {"2.5 V ", 0, 1000 * volt, true, 2},  // a trailing blank defeats the unit
      {"-1.5V", -2 * volt, 0, true, -1500000},
      {"abc", 1, 1000, false, 0},
      // Not a number and overflow are out of any range.
      {"nan", 1000, 1000000000, false, 0},
      {"nanV", 1000, 1000000000, false, 0},
      {"-nanmV", -volt, volt, false, 0},
      {"1e999", 1000, 1000000000, false, 0},
      {"infV", 0, 1000 * volt, false, 0},
      {"-1e999V", -1000 * volt, 0, false, 0},
      {"1e-999V", 0, volt, true, 0},  // underflow is zero, as atof gives
  };
  for (const auto& c : cases) {
    Seen seen;
    TypeAndAnswer(QString::fromLatin1(c.text), &seen);
    bool ok = false;
    const qint64 result =
        ZqInputDialog::GetInt(nullptr, "VOLT Div", "Voltage", QPixmap(), 1234567, c.minimum, c.maximum, &ok);
    EXPECT_EQ(seen.startText, "1.235V") << c.text;
    EXPECT_EQ(seen.okEnabled, c.accepted) << c.text;
    EXPECT_EQ(seen.style, c.accepted ? QString() : QString("color: rgb(255, 0, 0);")) << c.text;
    EXPECT_EQ(ok, c.accepted) << c.text;
    EXPECT_EQ(result, c.microvolts) << c.text;
  }
}

TEST(ZqInputDialog, EmptyTextDisablesOkForBothNumericKinds) {
  Seen seen;
  TypeAndAnswer(QString(), &seen, false, true);
  bool ok = false;
  EXPECT_EQ(ZqInputDialog::GetInt(nullptr, "t", "l", QPixmap(), 0, -1000000000, 1000000000, &ok), 0);
  EXPECT_FALSE(seen.okEnabled);
  EXPECT_FALSE(ok);

  TypeAndAnswer(QString(), &seen, false, true);
  EXPECT_EQ(ZqInputDialog::GetDouble(nullptr, "t", "l", QPixmap(), 0, -1e9, 1e9, 2, &ok), 0);
  EXPECT_FALSE(seen.okEnabled);
}

TEST(ZqInputDialog, DoubleStartsWithItsDecimalsAndChecksBounds) {
  const struct {
    const char* text;
    bool accepted;
    double value;
  } cases[] = {{"150", false, 0}, {"-99.5", true, -99.5}, {"42.25xyz", true, 42.25}, {"-100", true, -100},
               {"nan", false, 0}, {"1e999", false, 0},    {"-1e999", false, 0},      {"inf", false, 0}};
  for (const auto& c : cases) {
    Seen seen;
    TypeAndAnswer(QString::fromLatin1(c.text), &seen);
    bool ok = false;
    const double value =
        ZqInputDialog::GetDouble(nullptr, "Voltage Offset", "Offset", QPixmap(), 12.5, -100, 100, 1, &ok);
    EXPECT_EQ(seen.startText, "12.5") << c.text;
    EXPECT_EQ(seen.okEnabled, c.accepted) << c.text;
    EXPECT_EQ(ok, c.accepted) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ZqInputDialog, CancelLeavesTheOkFlagAlone) {
  Seen seen;
  TypeAndAnswer("2V", &seen, true);
  bool ok = true;  // the caller's own value stays
  EXPECT_EQ(ZqInputDialog::GetInt(nullptr, "t", "l", QPixmap(), 0, 0, 10000000, &ok), 0);
  EXPECT_TRUE(seen.okEnabled);
  EXPECT_TRUE(ok);
}

TEST(ZqInputDialog, TextIsLimitedAndCancelGivesEmpty) {
  Seen seen;
  TypeAndAnswer("abcdefghijklmnopqrstuvwxyz", &seen);
  EXPECT_EQ(ZqInputDialog::GetText("Description", "Text", "old", 20, nullptr), "abcdefghijklmnopqrst");
  EXPECT_EQ(seen.startText, "old");
  EXPECT_FALSE(seen.iconVisible);

  TypeAndAnswer("new", &seen, true);
  EXPECT_EQ(ZqInputDialog::GetText("Description", "Text", "old", 20, nullptr), QString());
}

TEST(ZqInputDialog, ShowsTheCallersIcon) {
  QPixmap icon(16, 16);
  icon.fill(Qt::blue);
  Seen seen;
  TypeAndAnswer("1V", &seen);
  bool ok = false;
  ZqInputDialog::GetInt(nullptr, "t", "l", icon, 0, 0, 10000000, &ok);
  EXPECT_TRUE(seen.iconVisible);
}

TEST(ZqInputDialog, StaysInsideTheDesktopAtItsRightEdge) {
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  QWidget parent;
  parent.setGeometry(desktop.right() - 50, 100, 40, 40);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  Seen seen;
  QSize dialogSize;
  bool iconsLoaded = false;
  WhenModalShown([&](QWidget* modal) {
    iconsLoaded = !modal->findChild<QPushButton*>("bnOK")->icon().isNull() &&
                  !modal->findChild<QPushButton*>("bnCancel")->icon().isNull();
    seen.position = modal->pos();
    dialogSize = modal->size();
    QTest::mouseClick(modal->findChild<QPushButton*>("bnCancel"), Qt::LeftButton);
  });
  bool ok = false;
  ZqInputDialog::GetInt(&parent, "t", "l", QPixmap(), 0, 0, 1, &ok);
  EXPECT_EQ(seen.position.x() + dialogSize.width() - 1, desktop.right());
  EXPECT_EQ(seen.position.y(), parent.mapToGlobal(QPoint(0, 0)).y());
  EXPECT_TRUE(iconsLoaded);
}

TEST(ZqInputDialog, VoltageUnitsWithoutADialog) {
  EXPECT_DOUBLE_EQ(ZqInputDialog::VoltageTextToMicrovolts("3uv"), 3);
  EXPECT_DOUBLE_EQ(ZqInputDialog::VoltageTextToMicrovolts("3Kv"), 3e9);
  EXPECT_DOUBLE_EQ(ZqInputDialog::VoltageTextToMicrovolts("3v"), 3e6);
  EXPECT_DOUBLE_EQ(ZqInputDialog::VoltageTextToMicrovolts("3Mv"), 3e12);
}

}  // namespace

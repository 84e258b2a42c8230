#include "la/files/PGVExpWizard.h"

#include "core/RecentList.h"
#include "la/waveform/CURSOR_INFO.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The recent export names go to the document folder: a private HOME keeps
// them out of the user's.
class PGVExpWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qgetenv("HOME");
    qputenv("HOME", dir_.path().toUtf8());
    cursors_.SetDefaults();
  }
  void TearDown() override { qputenv("HOME", home_); }
  template <class T>
  static T* Child(PGVExpWizard& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void SelectFrequency(PGVExpWizard& w, quint64 hz) {
    auto* box = Child<QComboBox>(w, "cbWorkFreq");
    box->setCurrentIndex(box->findData(QVariant::fromValue<qulonglong>(hz)));
  }
  QTemporaryDir dir_;
  QByteArray home_;
  CURSOR_INFO cursors_;
};

TEST_F(PGVExpWizardTest, WorkingFrequencyListAndChoice) {
  const struct {
    qint64 rate;
    QString selected;
  } cases[] = {{500000000, "200MHz"}, {50000000, "50MHz"}, {3000000, "200MHz"}};
  for (const auto& c : cases) {
    PGVExpWizard w(c.rate, &cursors_);
    auto* box = Child<QComboBox>(w, "cbWorkFreq");
    ASSERT_EQ(box->count(), 14);
    EXPECT_EQ(box->itemText(0), "200MHz");
    EXPECT_EQ(box->itemText(13), "10KHz");
    EXPECT_EQ(box->currentText(), c.selected) << c.rate;
    EXPECT_EQ(w.WorkFrequency(), box->currentData().toULongLong());
  }
  PGVExpWizard w(500000000, &cursors_);
  Child<QComboBox>(w, "cbModel")->setCurrentIndex(5);
  EXPECT_EQ(Child<QComboBox>(w, "cbWorkFreq")->itemText(0), "2.4GHz");
  EXPECT_EQ(Child<QLabel>(w, "lbModelInfo")->text(), "Max. Operating Clock: 2.4GHz\nMemory Depth: 256000k");
}

TEST_F(PGVExpWizardTest, ModelRowsShowTheirOptions) {
  PGVExpWizard w(200000000, &cursors_);
  auto* model = Child<QComboBox>(w, "cbModel");
  auto* remap = Child<QComboBox>(w, "cbChRemapping");
  EXPECT_FALSE(remap->isVisibleTo(&w));
  EXPECT_EQ(w.RemapOffset(), 0);
  model->setCurrentIndex(6);
  EXPECT_TRUE(remap->isVisibleTo(&w));
  remap->setCurrentIndex(remap->findText("2 Slots forward (64 Channels)"));
  EXPECT_EQ(w.RemapOffset(), 64);
  EXPECT_TRUE(w.IsDgwFormat());

  model->setCurrentIndex(5);
  EXPECT_TRUE(w.IsTimestampMode());
  EXPECT_FALSE(Child<QRadioButton>(w, "raTimestamp")->isHidden());  // on the second page
  EXPECT_TRUE(Child<QRadioButton>(w, "raUseIdleCmp")->isHidden());
  EXPECT_TRUE(Child<QSpinBox>(w, "spIdleConv")->isHidden());
  EXPECT_TRUE(w.IsDgvFormat());
  model->setCurrentIndex(3);
  EXPECT_TRUE(Child<QRadioButton>(w, "raUseIdleCmp")->isChecked());
  EXPECT_EQ(w.IdleThreshold(), 10);
  model->setCurrentIndex(8);
  EXPECT_EQ(Child<QRadioButton>(w, "raUseIdleCmp")->text(), "Convert to Hold Command when idle time >=");
  EXPECT_FALSE(Child<QLabel>(w, "lbCmdResource")->isHidden());
  EXPECT_EQ(w.ModelCode(), 0x025A03);
  EXPECT_EQ(w.ModelChannelCount(), 16);
}

TEST_F(PGVExpWizardTest, FastWorkingFrequencyForcesConventionalFormat) {
  PGVExpWizard w(4000000000, &cursors_);
  Child<QComboBox>(w, "cbModel")->setCurrentIndex(5);
  SelectFrequency(w, 500000000);
  EXPECT_TRUE(Child<QRadioButton>(w, "raNoIdleCmp")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(w, "raTimestamp")->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(w, "raUseIdleCmp")->isEnabled());
  EXPECT_EQ(w.IdleThreshold(), -1);
  EXPECT_FALSE(w.IsTimestampMode());
}

TEST_F(PGVExpWizardTest, ConversionHint) {
  PGVExpWizard w(1000000000, &cursors_);
  w.show();
  SelectFrequency(w, 200000000);
  auto* hint = Child<QLabel>(w, "lbConvertInfo");
  EXPECT_EQ(hint->text(), "Signals smaller than 5.000ns might be lost during the convertion!");
  EXPECT_EQ(hint->styleSheet(), "color: rgb(255, 0, 0);");
  Child<QPushButton>(w, "bnNext")->click();
  QTest::mouseClick(Child<QRadioButton>(w, "raSlowerSig"), Qt::LeftButton);
  EXPECT_EQ(hint->text(), "Convert ratio:    1/5 speed to origin signals");
  EXPECT_TRUE(hint->styleSheet().isEmpty());
  EXPECT_TRUE(w.IsSlowerSpeed());
  // At the sample rate itself there is nothing to slow down.
  PGVExpWizard same(200000000, &cursors_);
  EXPECT_FALSE(same.findChild<QRadioButton*>("raSlowerSig")->isEnabled());
  EXPECT_TRUE(same.findChild<QLabel*>("lbConvertInfo")->isHidden());
}

TEST_F(PGVExpWizardTest, RangeChoices) {
  cursors_.time['T' - 'A'] = 777;
  cursors_.time[1] = 2222;
  PGVExpWizard w(100000000, &cursors_);
  auto* from = Child<QComboBox>(w, "cbRangeStart");
  auto* to = Child<QComboBox>(w, "cbRangeEnd");
  EXPECT_EQ(to->currentText(), "Device Limitation");
  EXPECT_EQ(w.RangeStartTime(), 0u);
  EXPECT_EQ(w.RangeEndTime(), ~quint64(0));
  Child<QComboBox>(w, "cbModel")->setCurrentIndex(0);
  EXPECT_EQ(w.ResourceLimit(), 64000);
  from->setCurrentText("Cursor T");
  to->setCurrentText("Cursor B");
  EXPECT_EQ(w.RangeStartTime(), 777u);
  EXPECT_EQ(w.RangeEndTime(), 2222u);
  EXPECT_EQ(w.ResourceLimit(), 0);
  to->setCurrentText("Buffer End");
  EXPECT_EQ(w.RangeEndTime(), ~quint64(0));
}

TEST_F(PGVExpWizardTest, PagesButtonsAndTheFileName) {
  PGVExpWizard w(100000000, &cursors_);
  w.show();
  auto* next = Child<QPushButton>(w, "bnNext");
  auto* previous = Child<QPushButton>(w, "bnPrevious");
  auto* pages = Child<QStackedWidget>(w, "stackedWidget");
  EXPECT_EQ(next->text(), "Next >");
  EXPECT_FALSE(previous->isEnabled());
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_EQ(next->text(), "Finish");
  EXPECT_EQ(previous->text(), "< Previous");
  EXPECT_TRUE(previous->isEnabled());

  // An empty name warns and the wizard stays.
  QString warning;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      warning = box->windowTitle() + ": " + box->text();
      box->accept();
    }
  });
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(warning, "Error: File directory is empty!");
  EXPECT_EQ(w.result(), 0);
  EXPECT_TRUE(w.isVisible());

  Child<QComboBox>(w, "cbFileDir")->setCurrentText("/tmp/out");
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
  QStringList recent;
  EXPECT_TRUE(ReadRecentList("ExportPGV", recent));
  EXPECT_EQ(recent.value(0), "/tmp/out");
  PGVExpWizard again(100000000, &cursors_);
  EXPECT_EQ(again.FileName(), "/tmp/out");
}
}  // namespace

#include "la/files/SaveAsSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "ProgramFolder.h"
#include "TempDir.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "pages/VirtualSubWindow.h"

namespace {

// A page whose binary estimate the test sets.
class EstimatePage : public VirtualSubWindow {
 public:
  EstimatePage() : VirtualSubWindow(KindLa) {}
  bool SaveToStream(zQDataStream*, bool, bool, int, int, std::atomic<bool>*) override { return true; }
  bool SaveSettingsToStream(zQDataStream*) override { return true; }
  bool LoadFromStream(zQDataStream*, int) override { return true; }
  QString IconPath() const override { return QString(); }
  qint64 EstimateBinFileSize(int start, int end) const override {
    lastStart = start;
    lastEnd = end;
    return binBytes;
  }
  qint64 binBytes = 0;
  mutable int lastStart = -1;
  mutable int lastEnd = -1;
};

class SaveAsSettingDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramConfigFolder(program_.path()); }
  void TearDown() override { SetProgramConfigFolder(QString()); }

  template <typename T>
  static T* Child(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void SetName(SaveAsSettingDlg& d, const QString& text) {
    Child<QComboBox>(&d, "cbFileDir")->setEditText(text);
  }
  // OK with a folder that exists; the dialog accepts.
  void Accept(SaveAsSettingDlg& d) {
    QTest::mouseClick(Child<QPushButton>(&d, "bnOK"), Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
  }

  ProgramFolder program_;
  TempDir out_;
  bool cursors_[26] = {true, false, true};  // A and C shown
};

TEST_F(SaveAsSettingDlgTest, LaFormOffersElevenFormatsAndTheShownCursors) {
  SaveAsSettingDlg d(cursors_, QString());
  EXPECT_EQ(d.windowTitle(), "Save Waveform");
  auto* types = Child<QComboBox>(&d, "cbFileType");
  ASSERT_EQ(types->count(), 11);
  EXPECT_EQ(types->itemText(2), "Text File (*.txt)");
  EXPECT_EQ(types->itemText(10), "Timestamp Binary File (.bin [64b time + 128b data])");
  auto* start = Child<QComboBox>(&d, "cbRangeStart");
  ASSERT_EQ(start->count(), 3);
  EXPECT_EQ(start->itemText(0), "Buffer Start");
  EXPECT_EQ(start->itemText(2), "Cursor C");
  EXPECT_EQ(start->itemData(0).toInt(), 0);
  EXPECT_EQ(start->itemData(1).toInt(), 65);
  EXPECT_EQ(start->itemData(2).toInt(), 67);
  EXPECT_EQ(Child<QComboBox>(&d, "cbRangeEnd")->itemText(0), "Buffer End");
  EXPECT_TRUE(Child<QCheckBox>(&d, "ckIncludeHeader")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(&d, "ckIncludeTime")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(&d, "ckUseTimeS")->isChecked());
}

TEST_F(SaveAsSettingDlgTest, TheFormatsExtensionIsAppendedUnlessTheNameEndsWithIt) {
  const struct {
    const char* typed;
    int format;
    const char* saved;
  } cases[] = {{"/w/cap", 2, "/w/cap.txt"},         {"/w/cap.TXT", 2, "/w/cap.TXT.txt"},
               {"/w/cap.txt", 2, "/w/cap.txt"},     {"/w/cap", 0, "/w/cap.KWF"},
               {"/w/cap.kwf", 5, "/w/cap.kwf.KWF"}, {"/w/cap", 6, "/w/cap.vcd"},
               {"/w/cap", 3, "/w/cap.m"},           {"/w/cap", 9, "/w/cap.bin"}};
  for (const auto& c : cases)
    EXPECT_EQ(SaveAsSettingDlg::PathWithExtension(c.typed, c.format), c.saved) << c.typed << " " << c.format;
}

TEST_F(SaveAsSettingDlgTest, EstimateShownOnlyAboveOneGiB) {
  constexpr qint64 kGiB = qint64(1) << 30;
  EXPECT_EQ(SaveAsSettingDlg::EstimateText(kGiB), "");
  EXPECT_EQ(SaveAsSettingDlg::EstimateText(kGiB + kGiB / 2), "1.5GB");
  EXPECT_EQ(SaveAsSettingDlg::EstimateText(3145728000LL * 4), "11.7GB");

  EstimatePage page;
  page.binBytes = kGiB + kGiB / 2;
  SaveAsSettingDlg d(cursors_, out_.file("cap"), nullptr, &page);
  d.show();
  Child<QComboBox>(&d, "cbFileType")->setCurrentIndex(4);
  EXPECT_TRUE(Child<QLabel>(&d, "lbEstSize")->isVisible());
  EXPECT_EQ(Child<QLabel>(&d, "lbEstSize")->text(), "1.5GB");
  Child<QComboBox>(&d, "cbRangeStart")->setCurrentIndex(2);
  EXPECT_EQ(page.lastStart, 'C');
  EXPECT_EQ(page.lastEnd, 0);
  page.binBytes = kGiB;
  Child<QComboBox>(&d, "cbRangeEnd")->setCurrentIndex(1);
  EXPECT_FALSE(Child<QLabel>(&d, "lbEstSize")->isVisible());
  EXPECT_FALSE(Child<QLabel>(&d, "lbEstSizeTitle")->isVisible());
}

TEST_F(SaveAsSettingDlgTest, OptionsFollowTheFormatAndAnEmptyNameDisablesOk) {
  SaveAsSettingDlg d(cursors_, QString());
  d.show();
  auto* types = Child<QComboBox>(&d, "cbFileType");
  const struct {
    int format;
    bool options, unit, settingsOnly;
  } cases[] = {{0, false, false, true},  {1, true, false, false},  {2, true, false, false},
               {3, false, false, false}, {4, false, false, false}, {5, true, true, false},
               {6, false, false, false}, {8, false, false, false}};
  for (const auto& c : cases) {
    types->setCurrentIndex(c.format);
    EXPECT_EQ(Child<QWidget>(&d, "wdSaveOption")->isVisible(), c.options) << c.format;
    EXPECT_EQ(Child<QCheckBox>(&d, "ckIncludeTimeUnit")->isVisible(), c.unit) << c.format;
    EXPECT_EQ(Child<QCheckBox>(&d, "ckSaveSettingOnly")->isVisible(), c.settingsOnly) << c.format;
  }
  SetName(d, "");
  EXPECT_FALSE(Child<QPushButton>(&d, "bnOK")->isEnabled());
  SetName(d, out_.file("x"));
  EXPECT_TRUE(Child<QPushButton>(&d, "bnOK")->isEnabled());
}

TEST_F(SaveAsSettingDlgTest, MissingFolderIsRefusedAndWritesNoSetting) {
  SaveAsSettingDlg d(cursors_, out_.file("no/such/folder/cap"));
  d.show();
  QString title, text;
  WhenModalShown([&](QWidget* box) {
    title = box->windowTitle();
    if (auto* m = qobject_cast<QMessageBox*>(box)) text = m->text();
    box->close();
  });
  QTest::mouseClick(Child<QPushButton>(&d, "bnOK"), Qt::LeftButton);
  EXPECT_EQ(title, "Save path not exist");
  EXPECT_EQ(text, "The save path does not exist!");
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_FALSE(QFileInfo::exists(d.SettingsFilePath()));
}

TEST_F(SaveAsSettingDlgTest, AcceptedChoicesAreKeptAndRestored) {
  {
    SaveAsSettingDlg d(cursors_, out_.file("cap"));
    d.show();
    Child<QComboBox>(&d, "cbFileType")->setCurrentIndex(2);
    SetName(d, out_.file("cap"));
    Child<QComboBox>(&d, "cbRangeStart")->setCurrentIndex(1);
    Child<QComboBox>(&d, "cbRangeEnd")->setCurrentIndex(2);
    Child<QCheckBox>(&d, "ckIncludeHeader")->setChecked(false);
    Child<QCheckBox>(&d, "ckUseTimeS")->setChecked(true);
    Accept(d);
    EXPECT_EQ(d.ResultPath(), out_.file("cap") + ".txt");
    EXPECT_EQ(d.FileType(), 2);
    EXPECT_EQ(d.RangeStart(), 'A');
    EXPECT_EQ(d.RangeEnd(), 'C');
    EXPECT_EQ(d.OptionFlags(), 0x2 | 0x4);
    cEnvFile env;
    ASSERT_EQ(env.Open(d.SettingsFilePath(), true), 0);
    int v = -1;
    env.ReadInt("SAVEAS_FILESEL", v, -1);
    EXPECT_EQ(v, 2);
    env.ReadInt("SAVEAS_RANGEEND", v, -1);
    EXPECT_EQ(v, 2);
    env.ReadInt("SAVEAS_NINCHEADER", v, -1);
    EXPECT_EQ(v, 1);
  }
  // A new dialog starts with the defaults; "Restore Last Settings" brings
  // the kept choices back, and the recent name of the format is offered.
  SaveAsSettingDlg d(cursors_, QString());
  d.show();
  EXPECT_EQ(Child<QComboBox>(&d, "cbFileType")->currentIndex(), 0);
  QTest::mouseClick(Child<QPushButton>(&d, "bnLast"), Qt::LeftButton);
  EXPECT_EQ(Child<QComboBox>(&d, "cbFileType")->currentIndex(), 2);
  EXPECT_EQ(Child<QComboBox>(&d, "cbRangeStart")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>(&d, "cbRangeEnd")->currentIndex(), 2);
  EXPECT_FALSE(Child<QCheckBox>(&d, "ckIncludeHeader")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(&d, "ckIncludeTime")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(&d, "ckUseTimeS")->isChecked());
  EXPECT_EQ(QDir::fromNativeSeparators(Child<QComboBox>(&d, "cbFileDir")->itemText(0)), out_.file("cap"));
}

TEST_F(SaveAsSettingDlgTest, PaFormSwapsAReversedRecordRange) {
  SaveAsSettingDlg d(900, out_.file("pa"));
  d.show();
  EXPECT_EQ(Child<QComboBox>(&d, "cbFileType")->count(), 1);
  EXPECT_FALSE(Child<QComboBox>(&d, "cbRangeStart")->isVisible());
  EXPECT_FALSE(Child<QPushButton>(&d, "bnLast")->isVisible());
  EXPECT_EQ(Child<QLineEdit>(&d, "edRangeStart")->text(), "1");
  EXPECT_EQ(Child<QLineEdit>(&d, "edRangeEnd")->text(), "900");
  Child<QLineEdit>(&d, "edRangeStart")->setText("500");
  Child<QLineEdit>(&d, "edRangeEnd")->setText("20");
  Accept(d);
  EXPECT_EQ(d.RangeStart(), 20);
  EXPECT_EQ(d.RangeEnd(), 500);
  EXPECT_EQ(d.ResultPath(), out_.file("pa") + ".KWF");

  SaveAsSettingDlg none(0, out_.file("pa"));
  EXPECT_FALSE(Child<QLineEdit>(&none, "edRangeStart")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(&none, "edRangeEnd")->text().isEmpty());
}

}  // namespace

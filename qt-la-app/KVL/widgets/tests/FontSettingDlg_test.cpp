#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QTest>

#include "core/DisplayFonts.h"
#include "core/cEnvFile.h"
#include "widgets/FontSettingDlg.h"
#include "widgets/FontSettingModel.h"
#include "widgets/tests/SettingsFolder.h"

namespace {

QFont storedFont(int element, bool* found = nullptr) {
  cEnvFile file;
  QString text;
  const bool open = file.Open(EnvSettingsFilePath(), true) == 0;
  const bool has = open && file.ReadString(DisplayFontKey(element), text, QString()) == 0;
  if (found) *found = has;
  QFont font;
  font.fromString(text);
  return font;
}

void click(QWidget& dlg, const char* name) {
  auto* b = dlg.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

class DisplayFontTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearDisplayFontCache(); }
  void TearDown() override { ClearDisplayFontCache(); }
  SettingsFolder folder;
};

TEST_F(DisplayFontTest, DefaultsAnswerWithoutStoredEntries) {
  const struct {
    int element;
    const char* family;
    int points;
  } cases[] = {{0, "Arial", 9},       {1, "Arial", 9},       {2, "Arial", 9},
               {3, "Courier New", 9}, {4, "Courier New", 9}, {5, "Courier New", 9},
               {6, "Arial", 7},       {7, "Arial", 9},       {-1, "Arial", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const QFont font = GetDisplayFont(c.element);
    EXPECT_EQ(font.family(), c.family);
    EXPECT_EQ(font.pointSize(), c.points);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
  }
}

TEST_F(DisplayFontTest, StoredTextsParseAndBadOnesGiveTheDefault) {
  folder.store(
      SettingsFolder::entry("Channel label", QFont("Arial", 14, QFont::Bold, true).toString().toUtf8()) +
      SettingsFolder::entry("Value column", "Arial,9,1") + SettingsFolder::entry("User Note", ""));
  EXPECT_EQ(GetDisplayFont(1).pointSize(), 14);
  EXPECT_TRUE(GetDisplayFont(1).bold());
  EXPECT_TRUE(GetDisplayFont(1).italic());
  EXPECT_EQ(GetDisplayFont(4), DefaultDisplayFont(4));
  EXPECT_EQ(GetDisplayFont(2), DefaultDisplayFont(2));
}

TEST_F(DisplayFontTest, OutOfListSizeShowsTheFirstSizeAndOkStoresIt) {
  folder.store(SettingsFolder::entry("Channel column", "Arial,80,-1,5,50,0,0,0,0,0"));
  FontSettingDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Font Settings");
  EXPECT_EQ(dlg.model()->rowCount(), 7);
  EXPECT_EQ(dlg.model()->data(dlg.model()->index(6, 0)).toString(), "Cursor measurement");
  EXPECT_EQ(dlg.model()->SizeBox(3)->count(), 67);
  EXPECT_EQ(dlg.model()->SizeBox(3)->currentText(), "6");
  EXPECT_EQ(dlg.model()->SizeBox(0)->currentText(), "9");
  click(dlg, "bnOK");
  EXPECT_EQ(storedFont(3).pointSize(), 6);
  EXPECT_EQ(GetDisplayFont(3).pointSize(), 6);
}

TEST_F(DisplayFontTest, DefaultThenOkStoresTheDefaultsPlain) {
  const QByteArray boldItalic = QFont("Arial", 20, QFont::Bold, true).toString().toUtf8();
  QByteArray entries;
  for (int e = 0; e < DisplayFontCount; ++e)
    entries += SettingsFolder::entry(DisplayFontKey(e).toLatin1(), boldItalic);
  folder.store(entries);
  FontSettingDlg dlg;
  EXPECT_TRUE(dlg.model()->BoldBox(5)->isChecked());
  EXPECT_TRUE(dlg.model()->ItalicBox(5)->isChecked());
  click(dlg, "bnDefault");
  click(dlg, "bnOK");
  for (int e = 0; e < DisplayFontCount; ++e) {
    SCOPED_TRACE(e);
    bool found = false;
    const QFont font = storedFont(e, &found);
    EXPECT_TRUE(found);
    // The family box holds the installed face the default family maps to.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(DefaultDisplayFont(e)).family());
    EXPECT_EQ(font.pointSize(), DefaultDisplayFont(e).pointSize());
    EXPECT_EQ(font.weight(), 50);
    EXPECT_FALSE(font.italic());
  }
}

TEST_F(DisplayFontTest, UncheckedBoldStoresWeightFifty) {
  folder.store(SettingsFolder::entry("Report window", "Liberation Mono,11,-1,5,75,1,0,0,0,0"));
  FontSettingDlg dlg;
  dlg.show();
  QCheckBox* bold = dlg.model()->BoldBox(5);
  ASSERT_TRUE(bold->isChecked());
  QTest::keyClick(bold, Qt::Key_Space);
  ASSERT_FALSE(bold->isChecked());
  click(dlg, "bnOK");
  const QFont font = storedFont(5);
  EXPECT_EQ(font.weight(), 50);
  EXPECT_TRUE(font.italic());
  EXPECT_EQ(font.pointSize(), 11);
  EXPECT_EQ(GetDisplayFont(5).weight(), 50);
}

TEST_F(DisplayFontTest, CancelStillRebuildsTheCacheFromTheFile) {
  EXPECT_EQ(GetDisplayFont(1).pointSize(), 9);
  // Written behind the cache's back, as another instance would.
  folder.store(SettingsFolder::entry("Channel label", "Arial,16,-1,5,50,0,0,0,0,0"));
  EXPECT_EQ(GetDisplayFont(1).pointSize(), 9);
  {
    FontSettingDlg dlg;
    click(dlg, "bnCancel");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(GetDisplayFont(1).pointSize(), 16);
}

TEST_F(DisplayFontTest, UnopenableFileLeavesTheEditorsAndOkWritesNothing) {
  folder.blockSettingsFolder();
  FontSettingDlg dlg;
  EXPECT_EQ(dlg.model()->SizeBox(6)->currentText(), "6");
  click(dlg, "bnOK");
  EXPECT_FALSE(QFileInfo::exists(folder.settingsFile()));
  EXPECT_EQ(GetDisplayFont(6), DefaultDisplayFont(6));
}

}  // namespace

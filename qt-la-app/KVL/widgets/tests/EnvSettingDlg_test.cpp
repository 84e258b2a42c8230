#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include "core/EnvSettingTable.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "widgets/EnvSettingDlg.h"
#include "widgets/kvlEnvDirSelector.h"
#include "widgets/kvlEnvSettingModel.h"
#include "widgets/kvlEnvSlider.h"
#include "widgets/tests/SettingsFolder.h"

namespace {

int storedInt(int row) {
  cEnvFile file;
  int value = -12345;
  if (file.Open(EnvSettingsFilePath(), true) != 0) return value;
  file.ReadInt(EnvSettingTable[row].key, value, -12345);
  return value;
}

QString storedText(int row) {
  cEnvFile file;
  QString text = "<absent>";
  if (file.Open(EnvSettingsFilePath(), true) != 0) return text;
  file.ReadString(EnvSettingTable[row].key, text, "<absent>");
  return text;
}

void click(EnvSettingDlg& dlg, const char* name) {
  auto* b = dlg.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Returns whether the event came back accepted: the application hands an
// ignored turn of the real wheel on to the parent, the list's viewport,
// which would scroll a second time.
bool wheel(QWidget* target, int delta) {
  const QPoint at = target->rect().center();
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  event.ignore();
  QApplication::sendEvent(target, &event);
  return event.isAccepted();
}

class EnvSettingDlgTest : public ::testing::Test {
 protected:
  SettingsFolder folder;
  template <typename T>
  static T* editor(EnvSettingDlg& dlg, int row) {
    return qobject_cast<T*>(dlg.model()->Editor(row));
  }
};

TEST_F(EnvSettingDlgTest, FormShowsTheTwentySevenOptions) {
  EnvSettingDlg dlg;
  EXPECT_EQ(dlg.size(), QSize(687, 414));
  EXPECT_EQ(dlg.windowTitle(), "Options");
  EXPECT_EQ(dlg.model()->rowCount(), 27);
  EXPECT_EQ(dlg.model()->headerData(0, Qt::Horizontal).toString(), "Property");
  EXPECT_EQ(dlg.model()->headerData(1, Qt::Horizontal).toString(), "Value");
  EXPECT_EQ(dlg.model()->data(dlg.model()->index(0, 0)).toString(), "Default Label Height");
  EXPECT_FALSE(dlg.model()->data(dlg.model()->index(27, 0)).isValid());
  EXPECT_FALSE(dlg.model()->data(dlg.model()->index(0, 1)).isValid());
  EXPECT_NE(editor<QCheckBox>(dlg, 4), nullptr);
  EXPECT_NE(editor<QSpinBox>(dlg, 23), nullptr);
  EXPECT_NE(editor<QComboBox>(dlg, 2), nullptr);
  EXPECT_NE(editor<kvlEnvSlider>(dlg, 0), nullptr);
  EXPECT_NE(editor<kvlEnvDirSelector>(dlg, 1), nullptr);
  EXPECT_EQ(dlg.table()->indexWidget(dlg.model()->index(4, 1)), dlg.model()->Editor(4));
}

// What a stored value shows, whether the row then counts as changed and what
// OK stores for it.
TEST_F(EnvSettingDlgTest, StoredValuesShowLimitedAndOkStoresWhatIsShown) {
  folder.store(SettingsFolder::entry("Load Last Environment on Software Start", "5") +
               SettingsFolder::entry("Max. Logic Analyzer Cursor Measurement Tab Count", "99") +
               SettingsFolder::entry("Default Label Height", "700") +
               SettingsFolder::entry("Cursor Font Size in Report Area", "1") +
               SettingsFolder::entry("Waveform Display Type", "9") +
               SettingsFolder::entry("Auto-reconnect device", "0") +
               SettingsFolder::entry("Report Data Display Byte Number", "2"));
  const struct {
    int row;
    QString shown;
    bool changed;
    int storedByOk;
  } cases[] = {
      {4, "checked", true, 1}, {23, "10", true, 10},      {0, "500", true, 500},
      {19, "4", true, 4},      {2, "-1", true, -1},       {10, "unchecked", false, 0},
      {20, "2", false, 2},     {8, "Default", false, -1}, {7, "checked", false, 1},
  };
  EnvSettingDlg dlg;
  auto shown = [&](int row) -> QString {
    QWidget* e = dlg.model()->Editor(row);
    if (auto* c = qobject_cast<QCheckBox*>(e)) return c->isChecked() ? "checked" : "unchecked";
    if (auto* s = qobject_cast<QSpinBox*>(e)) return QString::number(s->value());
    if (auto* c = qobject_cast<QComboBox*>(e)) return QString::number(c->currentIndex());
    if (auto* s = qobject_cast<kvlEnvSlider*>(e)) return s->label()->text();
    return QString();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnvSettingTable[c.row].key);
    EXPECT_EQ(shown(c.row), c.shown);
    EXPECT_EQ(dlg.model()->IsChanged(c.row), c.changed);
  }
  click(dlg, "bnOK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  for (const auto& c : cases) {
    SCOPED_TRACE(EnvSettingTable[c.row].key);
    EXPECT_EQ(storedInt(c.row), c.storedByOk);
  }
  EXPECT_EQ(GetEnvSetting(0).toInt(), 500);  // the cache was reloaded
  EXPECT_EQ(dlg.GetChangedIndexes(), (QList<int>{0, 2, 4, 19, 23}));
}

TEST_F(EnvSettingDlgTest, DefaultThenCancelStoresNothing) {
  folder.store(SettingsFolder::entry("Default Label Height", "100"));
  const QByteArray before = folder.stored();
  EnvSettingDlg dlg;
  click(dlg, "bnDefault");
  EXPECT_EQ(editor<kvlEnvSlider>(dlg, 0)->slider()->value(), 45);
  click(dlg, "bnCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(folder.stored(), before);
  EXPECT_EQ(GetEnvSetting(0).toInt(), 100);
}

TEST_F(EnvSettingDlgTest, DefaultThenOkStoresEveryDefaultAndListsTheRowsThatDiffered) {
  TempDir other;
  folder.store(SettingsFolder::entry("Default Label Height", "100") +
               SettingsFolder::entry("Working Directory", other.path().toUtf8() + "/") +
               SettingsFolder::entry("Waveform Display Type", "2") +
               SettingsFolder::entry("Display Row Number in LA Decode Report", "1") +
               SettingsFolder::entry("Trigger Out Pulse Width (us)", "300") +
               SettingsFolder::entry("Max. Logic Analyzer Cursor Measurement Tab Count", "7"));
  EnvSettingDlg dlg;
  EXPECT_EQ(editor<kvlEnvDirSelector>(dlg, 1)->Path(), other.path() + "/");
  click(dlg, "bnDefault");
  click(dlg, "bnOK");
  for (int row = 0; row < EnvSettingCount; ++row) {
    SCOPED_TRACE(EnvSettingTable[row].key);
    if (row == EnvWorkingDirectory)
      EXPECT_EQ(storedText(row), DefaultWorkingDirectory());
    else
      EXPECT_EQ(storedInt(row), EnvSettingTable[row].defaultValue);
  }
  EXPECT_EQ(dlg.GetChangedIndexes(), (QList<int>{0, 1, 2, 8, 23}));
}

TEST_F(EnvSettingDlgTest, EmptyStoredDirectoryShowsEmptyWhileTheProgramUsesTheDefault) {
  folder.store(SettingsFolder::entry("Working Directory", ""));
  EnvSettingDlg dlg;
  EXPECT_EQ(editor<kvlEnvDirSelector>(dlg, 1)->Path(), "");
  EXPECT_FALSE(dlg.model()->IsChanged(1));
  EXPECT_EQ(GetEnvSetting(1).toString(), DefaultWorkingDirectory());
}

TEST_F(EnvSettingDlgTest, UnopenableSettingsFileKeepsTheInitialEditorsAndOkWritesNothing) {
  folder.blockSettingsFolder();
  EnvSettingDlg dlg;
  EXPECT_FALSE(editor<QCheckBox>(dlg, 7)->isChecked());
  EXPECT_EQ(editor<QSpinBox>(dlg, 23)->value(), 3);  // 0 limited to the range
  EXPECT_EQ(editor<kvlEnvSlider>(dlg, 0)->slider()->value(), 10);
  EXPECT_EQ(editor<QComboBox>(dlg, 3)->currentIndex(), 0);
  EXPECT_EQ(editor<kvlEnvDirSelector>(dlg, 1)->Path(), "");
  editor<QCheckBox>(dlg, 7)->setChecked(true);
  click(dlg, "bnOK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(QFileInfo::exists(folder.settingsFile()));
}

// A wheel turn over an editor the user has not clicked scrolls the list; a
// clicked editor takes the wheel itself.
TEST_F(EnvSettingDlgTest, WheelScrollsTheListUntilTheEditorWasClicked) {
  EnvSettingDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QScrollBar* bar = dlg.table()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 3);
  bar->setValue(3);
  auto* combo = editor<QComboBox>(dlg, 2);
  dlg.table()->scrollTo(dlg.model()->index(2, 1));
  const int rowBefore = bar->value();
  EXPECT_TRUE(wheel(combo, 120));
  EXPECT_EQ(bar->value(), rowBefore - 1);
  EXPECT_EQ(combo->currentIndex(), 0);
  wheel(combo, -240);
  EXPECT_EQ(bar->value(), rowBefore + 1);
  // Touchpad fractions add up to a notch.
  wheel(combo, 60);
  EXPECT_EQ(bar->value(), rowBefore + 1);
  wheel(combo, 60);
  EXPECT_EQ(bar->value(), rowBefore);
  EXPECT_EQ(combo->currentIndex(), 0);

  QTest::mouseClick(combo, Qt::LeftButton);
  combo->hidePopup();
  EXPECT_EQ(dlg.model()->ActiveEditor, combo);
  const int scrolled = bar->value();
  wheel(combo, -120);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(bar->value(), scrolled);

  auto* spin = editor<QSpinBox>(dlg, 23);
  wheel(spin, 120);
  EXPECT_EQ(spin->value(), 3);
}

// Moving the working directory empties the previous one's Temp folder on OK
// (never on Cancel), sparing a second instance that still runs.
TEST_F(EnvSettingDlgTest, ChangedWorkingDirectoryEmptiesThePreviousTempFolderOnOk) {
  TempDir previous;
  TempDir next;
  folder.store(SettingsFolder::entry("Working Directory", previous.path().toUtf8() + "/"));
  ASSERT_EQ(GetWorkingDirectory(), previous.path() + "/");
  QProcess other;
  other.start("sleep", {"30"});
  ASSERT_TRUE(other.waitForStarted());
  const QString temp = previous.path() + "/Temp/";
  const QString live = temp + QString::number(other.processId()) + "/x.tmp";
  const QString dead = temp + "999999999/old.tmp";
  for (const QString& path : {live, dead}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  {
    EnvSettingDlg dlg;
    editor<kvlEnvDirSelector>(dlg, 1)->SetPath(next.path() + "/");
    click(dlg, "bnCancel");
  }
  EXPECT_TRUE(QFile::exists(dead));
  EXPECT_EQ(GetWorkingDirectory(), previous.path() + "/");
  {
    EnvSettingDlg dlg;
    editor<kvlEnvDirSelector>(dlg, 1)->SetPath(next.path() + "/");
    click(dlg, "bnOK");
    EXPECT_EQ(dlg.GetChangedIndexes(), QList<int>{1});
  }
  EXPECT_EQ(GetWorkingDirectory(), next.path() + "/");
  EXPECT_FALSE(QFile::exists(dead));
  EXPECT_TRUE(QFile::exists(live));
  other.kill();
  other.waitForFinished();
}

}  // namespace

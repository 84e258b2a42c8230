#include <gtest/gtest.h>

#include <unistd.h>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ModalDriver.h"
#include "core/EnvSettingTable.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "widgets/WorkDirSelDlg.h"
#include "widgets/WorkingDirectorySelection.h"
#include "widgets/tests/SettingsFolder.h"

namespace {

void click(QWidget& dlg, const char* name) {
  auto* b = dlg.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

void typePath(WorkDirSelDlg& dlg, const QString& path) {
  auto* edit = dlg.findChild<QLineEdit*>("enWorkDir");
  edit->selectAll();
  QTest::keyClicks(edit, path);
}

// The message box the next modal step shows: its title and text, answered
// with the button of the given text.
struct Answered {
  QString title;
  QString text;
};
std::shared_ptr<Answered> AnswerBox(const QString& button) {
  auto seen = std::make_shared<Answered>();
  WhenModalShown([seen, button](QWidget* modal) {
    seen->title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) seen->text = box->text();
    QAbstractButton* b = FindButton(modal, button);
    if (b)
      QTest::mouseClick(b, Qt::LeftButton);
    else
      modal->close();
  });
  return seen;
}

class WorkDirSelDlgTest : public ::testing::Test {
 protected:
  SettingsFolder folder;
  TempDir scratch;
};

TEST_F(WorkDirSelDlgTest, FormStartsAtTheDefaultFolderWithItsTempFolder) {
  WorkDirSelDlg dlg(QString(), nullptr);
  EXPECT_EQ(dlg.size(), QSize(388, 376));
  EXPECT_EQ(dlg.windowTitle(), "Working Directory Settings");
  EXPECT_EQ(dlg.findChild<QLineEdit*>("enWorkDir")->text(), DefaultWorkingDirectory());
  EXPECT_EQ(dlg.findChild<QLabel*>("lbTempDir")->text(), DefaultWorkingDirectory() + "Temp/");
  EXPECT_TRUE(dlg.findChild<QLabel*>("lbTempDir")->isHidden());
  WorkDirSelDlg typed(scratch.path(), nullptr);
  click(typed, "bnDefault");
  EXPECT_EQ(typed.findChild<QLineEdit*>("enWorkDir")->text(), DefaultWorkingDirectory());
}

TEST_F(WorkDirSelDlgTest, TypedFolderWithoutSeparatorIsCreatedTestedAndAccepted) {
  const QString path = scratch.path() + "/new/work";
  WorkDirSelDlg dlg(QString(), nullptr);
  dlg.show();
  typePath(dlg, path);
  click(dlg, "bnOK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.SelectedPath(), path);
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_TRUE(QFile::exists(path + "/Test.zqr"));
}

// A folder that cannot be created or written keeps the dialog open behind
// the warning.
TEST_F(WorkDirSelDlgTest, InaccessibleFolderWarnsAndTheDialogStays) {
  QFile plain(scratch.file("plain.txt"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  QStringList paths = {scratch.file("plain.txt") + "/work", ""};
  if (::geteuid() != 0) {  // permissions do not stop root
    const QString readOnly = scratch.file("readonly");
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    paths << readOnly;
  }
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    WorkDirSelDlg dlg(QString(), nullptr);
    dlg.show();
    typePath(dlg, path);
    if (path.isEmpty()) dlg.findChild<QLineEdit*>("enWorkDir")->clear();
    const auto seen = AnswerBox("OK");
    click(dlg, "bnOK");
    EXPECT_EQ(seen->title, "Working directory not accessible");
    EXPECT_EQ(seen->text, "The selected working directory is not accessible, please select other directory!");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.SelectedPath(), "");
  }
}

TEST_F(WorkDirSelDlgTest, NetworkVolumeAsksFirstAndNoKeepsTheOldText) {
  WorkDirSelDlg dlg(scratch.path(), nullptr);
  dlg.show();
  auto* edit = dlg.findChild<QLineEdit*>("enWorkDir");
  const QString share = scratch.file("share");
  auto seen = AnswerBox("No");
  dlg.TakeBrowsedFolder(share, "nfs4");
  EXPECT_EQ(seen->title, "Working Directory Select");
  EXPECT_EQ(seen->text, "The selected directory is not in local HDD, do you wish to continue?");
  EXPECT_EQ(edit->text(), scratch.path());
  seen = AnswerBox("Yes");
  dlg.TakeBrowsedFolder(share, "cifs");
  EXPECT_EQ(edit->text(), share + "/");
  EXPECT_EQ(dlg.findChild<QLabel*>("lbTempDir")->text(), share + "/Temp/");
  NoModalExpected none;
  dlg.TakeBrowsedFolder(scratch.path() + "/", "ext4");
  EXPECT_EQ(edit->text(), scratch.path() + "/");
  EXPECT_FALSE(none.Shown());
}

TEST(WorkingDirectorySelection, NetworkTypesAndDriveLetters) {
  const struct {
    const char* type;
    bool network;
  } types[] = {{"nfs", true},        {"nfs4", true},     {"cifs", true},     {"smb3", true},
               {"fuse.sshfs", true}, {"fuse", true},     {"ext4", false},    {"btrfs", false},
               {"tmpfs", false},     {"fuseblk", false}, {"overlay", false}, {"", false}};
  for (const auto& t : types) EXPECT_EQ(IsNetworkFileSystemType(t.type), t.network) << t.type;
  const struct {
    const char* typed;
    const char* expected;
  } paths[] = {
      {"d:/work", "D:/work"}, {"home/x", "home/x"}, {"/home/x", "/home/x"}, {"D:/w", "D:/w"}, {"", ""}};
  for (const auto& p : paths) EXPECT_EQ(UpperCaseDriveLetter(p.typed), p.expected) << p.typed;
}

TEST_F(WorkDirSelDlgTest, CancelReturnsNothingAndStoresNothing) {
  folder.store(SettingsFolder::entry("Default Label Height", "50"));
  const QByteArray before = folder.stored();
  ClickWhenModalShown("bnCancel");
  EXPECT_EQ(SelectWorkingDirectory(scratch.path(), nullptr, true), "");
  EXPECT_EQ(folder.stored(), before);
}

TEST_F(WorkDirSelDlgTest, StoringSelectionBecomesTheWorkingDirectory) {
  const QString path = scratch.file("chosen");
  QString title;
  WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    modal->findChild<QLineEdit*>("enWorkDir")->setText(path);
    QTest::mouseClick(FindButton(modal, "bnOK"), Qt::LeftButton);
  });
  EXPECT_EQ(SelectWorkingDirectory(QString(), nullptr, true), path);
  EXPECT_EQ(title, "Initial Working Directory Setting");
  EXPECT_EQ(GetWorkingDirectory(), path + "/");
}

}  // namespace

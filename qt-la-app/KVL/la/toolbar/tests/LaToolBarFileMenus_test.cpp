// The open-file, language and quick-setup menus of the tool bar.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "device/DeviceLibrary.h"
#include "la/toolbar/LaToolBar.h"

namespace {

struct MenuBench {
  QWidget page;
  LaToolBar* bar = nullptr;
  QStringList recent;
  QList<int> captureIds = {300, 340, 320};
  explicit MenuBench(bool mainWindow = true) {
    bar = new LaToolBar(&page);
    LaToolBarPageQueries q;
    q.triggerFirmwareIds = [this] { return captureIds; };
    q.captureFirmwareIds = [this] { return captureIds; };
    q.recentFiles = [this, mainWindow](QStringList* files) {
      *files = recent;
      return mainWindow;
    };
    bar->SetPageQueries(q);
    bar->SetupForPageKind(1);
  }
  QAction* QuickEntry(const QString& menu, const QString& entry) const {
    for (QAction* a : bar->QuickSetMenu()->actions()) {
      if (!a->menu() && a->text() == entry && menu.isEmpty()) return a;
      if (a->menu() && a->text() == menu)
        for (QAction* s : a->menu()->actions())
          if (s->text() == entry) return s;
    }
    return nullptr;
  }
};

// Restores the process-wide device family a test changes.
struct FamilyGuard {
  int saved = DeviceFamily;
  ~FamilyGuard() { DeviceFamily = saved; }
};

TEST(LaToolBarFileMenus, OpenFileMenuListsRecentFilesByKind) {
  MenuBench b;
  b.bar->BuildOpenFileMenu();
  ASSERT_EQ(b.bar->OpenFileMenu()->actions().size(), 1);
  EXPECT_EQ(b.bar->OpenFileMenu()->actions()[0]->text(), "Open File...");

  QTemporaryDir dir;
  const QString notes = dir.filePath("a-rather-long-folder-name/notes.txt");
  QDir().mkpath(dir.filePath("a-rather-long-folder-name"));
  QFile f(notes);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a page file");
  f.close();
  b.recent = QStringList{notes};
  b.bar->BuildOpenFileMenu();
  const QList<QAction*> top = b.bar->OpenFileMenu()->actions();
  ASSERT_EQ(top.size(), 2);
  ASSERT_NE(top[1]->menu(), nullptr);
  EXPECT_EQ(top[1]->text(), "Recent Files");
  const QList<QAction*> files = top[1]->menu()->actions();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0]->text().startsWith("[Unknown] ")) << files[0]->text().toStdString();
  EXPECT_TRUE(files[0]->text().endsWith("notes.txt"));
  EXPECT_LE(files[0]->text().size(), 10 + 40);
  EXPECT_TRUE(files[0]->icon().isNull());
  EXPECT_EQ(files[0]->toolTip(), notes);

  QSignalSpy open(b.bar, &LaToolBar::sig_bnOpenFile_clicked);
  QSignalSpy openSel(b.bar, &LaToolBar::sig_bnOpenSelFile);
  files[0]->trigger();
  top[0]->trigger();
  ASSERT_EQ(openSel.count(), 1);
  EXPECT_EQ(openSel[0][0].toString(), notes);
  EXPECT_EQ(open.count(), 1);
}

TEST(LaToolBarFileMenus, WithoutAMainWindowTheOpenFileMenuStaysAsItIs) {
  MenuBench b(false);
  EXPECT_TRUE(b.bar->OpenFileMenu()->actions().isEmpty());
}

TEST(LaToolBarFileMenus, LanguageMenuEmitsTheCodeOfItsPosition) {
  MenuBench b;
  QStringList codes;
  QObject::connect(b.bar, &LaToolBar::sig_bnCh2Language, [&codes](QString& code) { codes << code; });
  for (QAction* a : b.bar->LanguageMenu()->actions()) a->trigger();
  EXPECT_EQ(codes, (QStringList{"en", "zh_TW", "zh_CN"}));
}

TEST(LaToolBarFileMenus, QuickSetupEntriesEmitRecordAndProbe) {
  FamilyGuard guard;
  DeviceFamily = 1;
  MenuBench b;
  b.bar->BuildQuickEnvMenu();
  QSignalSpy spy(b.bar, &LaToolBar::sig_QuickEnvSelectQRX);
  QAction* la = b.QuickEntry("NAND Flash", "LA Probe");
  QAction* def = b.QuickEntry("", "Default (LA)");
  ASSERT_NE(la, nullptr);
  ASSERT_NE(def, nullptr);
  la->trigger();
  def->trigger();
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0][0].toInt(), 23);
  EXPECT_EQ(spy[0][1].toInt(), 2);
  EXPECT_EQ(spy[1][0].toInt(), 0);
  EXPECT_EQ(spy[1][1].toInt(), 0);
}

TEST(LaToolBarFileMenus, ProbeEntriesNeedTheirStorageFirmware) {
  FamilyGuard guard;
  DeviceFamily = 1;
  MenuBench b;
  b.captureIds = {300, 600};
  b.bar->BuildQuickEnvMenu();
  b.bar->UpdateQuickEnvEnables();
  for (const char* env : {"MMC", "NAND Flash", "SDIO"}) {
    QAction* probe = b.QuickEntry(env, "LA Probe");
    ASSERT_NE(probe, nullptr) << env;
    EXPECT_FALSE(probe->isEnabled()) << env;
  }
  EXPECT_TRUE(b.QuickEntry("", "Default (LA)")->isEnabled());
  for (QAction* a : b.bar->QuickSetMenu()->actions()) {
    if (a->menu()) {
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
  }
  b.captureIds = {300, 340, 320};
  b.bar->UpdateQuickEnvEnables();
  EXPECT_TRUE(b.QuickEntry("SDIO", "LA Probe")->isEnabled());
}

TEST(LaToolBarFileMenus, ProtocolPickerFamiliesPickADecoder) {
  FamilyGuard guard;
  for (int family : {2, 3, 4, 11}) {
    DeviceFamily = family;
    MenuBench b;
    b.bar->BuildQuickEnvMenu();
    const QList<QAction*> actions = b.bar->QuickSetMenu()->actions();
    ASSERT_EQ(actions.size(), 2) << family;
    EXPECT_EQ(actions[0]->text(), "Default (LA)");
    EXPECT_NE(qobject_cast<QWidgetAction*>(actions[1]), nullptr) << family;
  }
  MenuBench b;
  QSignalSpy spy(b.bar, &LaToolBar::sig_QuickEnvSelectLA);
  b.bar->on_QuickSetProtocolPicked(QString());
  EXPECT_EQ(spy.count(), 0);
  b.bar->on_QuickSetProtocolPicked("I2C");
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toString(), "I2C");
}

}  // namespace

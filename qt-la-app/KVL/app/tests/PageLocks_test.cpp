#include <QTabBar>

#include "PageWindowFixture.h"
#include "app/PageKinds.h"
#include "core/logging/cSystemLog.h"
#include "pages/PageKindRegistry.h"
#include "widgets/startpage/kvlNewPageWidget.h"

namespace {

// A page whose ATE mode the test switches.
class AtePage : public VirtualSubWindow {
 public:
  using VirtualSubWindow::VirtualSubWindow;
  bool IsAteMode() const override { return ate; }
  QString IconPath() const override { return QString(); }
  bool SaveToStream(zQDataStream*, bool, bool, int, int, std::atomic<bool>*) override { return true; }
  bool SaveSettingsToStream(zQDataStream*) override { return true; }
  bool LoadFromStream(zQDataStream*, int) override { return true; }
  void SetAte(bool on) {
    ate = on;
    emit sig_AteModeChanged(on);
  }
  bool ate = false;
};

class PageLocks : public PageWindowTest {
 protected:
  static constexpr int kKind = 7;
  void SetUp() override {
    PageWindowTest::SetUp();
    PageKindInfo info;
    info.kind = kKind;
    info.family = PageKindInfo::Family::ProtocolAnalyzer;
    info.create = [](QWidget* parent) { return new AtePage(kKind, parent); };
    ASSERT_TRUE(PageKindRegistry::Instance().Register(info));
    for (int i = 0; i < 3; ++i) window->AddPage(kKind, false);
    ASSERT_EQ(window->PageCount(), 3);
  }
  void TearDown() override {
    for (int i = 0; i < window->PageCount(); ++i) window->PageAt(i)->SetModified(false);
    PageKindRegistry::Instance().Unregister(kKind);
    PageWindowTest::TearDown();
    RegisterProgramPageKinds();
  }
  AtePage* page(int i) const { return static_cast<AtePage*>(window->PageAt(i)); }
};

TEST_F(PageLocks, AteModeHidesTheTabCloseButtonsWithOneLogLinePerChange) {
  const QString logPath = folder.file("start.log");
  cSystemLog log(logPath);
  cSystemLog* previous = SystemLogInstance;
  SystemLogInstance = &log;
  const auto logLines = [&] {
    QFile f(logPath);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts))
      if (line.contains("Tab close buttons")) lines << line.mid(line.indexOf("] ") + 2);
    return lines;
  };

  EXPECT_TRUE(window->mdiArea()->tabsClosable());
  page(0)->SetAte(true);
  EXPECT_FALSE(window->mdiArea()->tabsClosable());
  page(2)->SetAte(true);   // already hidden: nothing more
  page(0)->SetAte(false);  // page 2 still runs in ATE mode
  EXPECT_FALSE(window->mdiArea()->tabsClosable());
  page(2)->SetAte(false);
  EXPECT_TRUE(window->mdiArea()->tabsClosable());
  SystemLogInstance = previous;
  EXPECT_EQ(logLines(), (QStringList{"Tab close buttons disabled (ATE mode)",
                                     "Tab close buttons restored (ATE mode ended)"}));
}

TEST_F(PageLocks, DuringACaptureOnlyTheCapturingPageIsEnabled) {
  QList<QMdiSubWindow*> subs = window->mdiArea()->subWindowList();
  auto* bar = window->mdiArea()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  emit page(1)->sig_CaptureEnable(true);
  EXPECT_FALSE(subs[0]->isEnabled());
  EXPECT_TRUE(subs[1]->isEnabled());
  EXPECT_FALSE(subs[2]->isEnabled());
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_FALSE(window->newPageChooser()->isEnabled());

  emit page(1)->sig_CaptureEnable(false);
  for (QMdiSubWindow* sub : subs) EXPECT_TRUE(sub->isEnabled());
  EXPECT_TRUE(bar->isEnabled());
  EXPECT_TRUE(window->newPageChooser()->isEnabled());
}

}  // namespace

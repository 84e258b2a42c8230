// A page kind the main window knows only through the page-kind registry:
// it is made by the window's new-page steps, saved by its save job, read
// back by its open command and closed, with no edit of the window.
#include "app/tests/PageWindowFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>

#include "app/PageKinds.h"
#include "core/pagefile/zQDataStream.h"
#include "pages/PageKindRegistry.h"

namespace {

// A page that stores one text as its body.
class StandInPage : public VirtualSubWindow {
 public:
  StandInPage(int kind, QWidget* parent) : VirtualSubWindow(kind, parent) { ++alive; }
  ~StandInPage() override { --alive; }

  bool SaveToStream(zQDataStream* stream, bool, bool, int, int, std::atomic<bool>*) override {
    ++saves;
    *stream << body;
    return true;
  }
  bool SaveSettingsToStream(zQDataStream* stream) override {
    *stream << QByteArray();
    return true;
  }
  bool LoadFromStream(zQDataStream* stream, int) override {
    *stream >> body;
    return body == QByteArray("stand-in body");
  }
  QString IconPath() const override { return QString(); }

  QByteArray body = "stand-in body";
  int saves = 0;
  static int alive;
};
int StandInPage::alive = 0;

class PageKindRegistryTest : public PageWindowTest {
 protected:
  void TearDown() override {
    PageKindRegistry::Instance().Unregister(kNewKind);
    PageWindowTest::TearDown();
    RegisterProgramPageKinds();
  }
  void RegisterStandIn(int kind, quint32 protocol) {
    PageKindInfo info;
    info.kind = kind;
    info.family = PageKindInfo::Family::ProtocolAnalyzer;
    info.defaultProtocolId = protocol;
    info.create = [kind](QWidget* parent) { return new StandInPage(kind, parent); };
    ASSERT_TRUE(PageKindRegistry::Instance().Register(info));
  }
  QMdiSubWindow* subOf(VirtualSubWindow* page) const {
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
      if (sub->widget() == page) return sub;
    return nullptr;
  }
  void CloseActivePage() {
    window->on_actionClose_triggered();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static constexpr int kNewKind = 7;
};

TEST_F(PageKindRegistryTest, NewKindIsMadeSavedAndClosedThroughTheRegistry) {
  RegisterStandIn(kNewKind, 0);
  window->AddPage(kNewKind, false);
  ASSERT_EQ(window->PageCount(), 1);
  auto* page = dynamic_cast<StandInPage*>(window->PageAt(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PageKind, kNewKind);
  EXPECT_EQ(activePage(), page);
  EXPECT_EQ(page->ProtocolId, 0u);

  const QString file = folder.file("stand-in.KWF");
  ASSERT_TRUE(window->RunSaveJob(page, file, subOf(page), QString()));
  EXPECT_EQ(page->saves, 1);
  EXPECT_GT(QFileInfo(file).size(), 16);
  EXPECT_EQ(page->FilePath(), file);
  EXPECT_FALSE(page->IsModified());

  QSignalSpy closed(window.get(), &KVLMainWindow::sig_SubWinClose);
  CloseActivePage();
  EXPECT_EQ(window->PageCount(), 0);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(StandInPage::alive, 0);
}

// The stand-in takes the place of the protocol-analyzer kind: the "Add PA"
// command makes one, and a page file of that kind opens into one.
TEST_F(PageKindRegistryTest, ReplacedKindIsMadeByItsCommandAndReopensFromItsFile) {
  RegisterStandIn(VirtualSubWindow::KindPa, 600);
  window->onAddPA_triggered();
  ASSERT_EQ(window->PageCount(), 1);
  auto* page = dynamic_cast<StandInPage*>(window->PageAt(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ProtocolId, 600u);
  const QString file = folder.file("replaced.KWF");
  ASSERT_TRUE(window->RunSaveJob(page, file, subOf(page), QString()));
  CloseActivePage();
  ASSERT_EQ(window->PageCount(), 0);

  bool loaded = false;
  window->LoadFile(file, window->PageCount(), &loaded);
  ASSERT_TRUE(loaded);
  // The candidates of the other kinds are gone again.
  ASSERT_EQ(window->PageCount(), 1);
  auto* reopened = dynamic_cast<StandInPage*>(activePage());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->PageKind, VirtualSubWindow::KindPa);
  EXPECT_EQ(reopened->body, QByteArray("stand-in body"));
  EXPECT_EQ(reopened->FilePath(), file);
  CloseActivePage();
  EXPECT_EQ(StandInPage::alive, 0);
}

}  // namespace

#include "app/tests/PageWindowFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "app/cDeviceManager.h"
#include "app/cMemManager.h"
#include "device/DeviceDiscovery.h"
#include "la/page/LaSubWindow.h"
#include "pa/page/PASubWindow.h"

namespace {

TEST_F(PageWindowTest, LaAndPaPagesAreCreatedBoundShownActivatedAndClosed) {
  window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 1);
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  EXPECT_EQ(activePage(), la);
  EXPECT_TRUE(la->Active);
  EXPECT_EQ(la->ProtocolId, 300u);
  EXPECT_EQ(la->DemoModelCode, 222);
  EXPECT_LT(la->SlotNumber[0], VirtualSubWindow::kNoSlot);
  EXPECT_FALSE(window->IsInstrumentFound());
  EXPECT_GT(la->SampleCount(), 0);  // the demonstration model's capture
  EXPECT_EQ(window->mdiArea()->activeSubWindow()->windowTitle(), "Logic Analyzer-untitled1.KWF*");
  EXPECT_TRUE(window->mdiArea()->activeSubWindow()->isVisible());
  EXPECT_FALSE(window->StartupBuilding);
  const QStringList bound = journal();
  EXPECT_TRUE(bound.contains("paSetDemoModel 0 222 1")) << bound.join('|').toStdString();
  EXPECT_TRUE(bound.contains("paSelectProtocol 300"));

  window->onAddPA_triggered();
  ASSERT_EQ(window->PageCount(), 2);
  auto* pa = qobject_cast<PASubWindow*>(window->PageAt(1));
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pa->PageKind, 2);
  EXPECT_EQ(pa->ProtocolId, 600u);
  EXPECT_EQ(activePage(), pa);
  EXPECT_TRUE(pa->Active);
  EXPECT_FALSE(la->Active);  // swapped out
  EXPECT_EQ(window->mdiArea()->activeSubWindow()->windowTitle(), "Protocol Analyzer-untitled2.KWF");

  // Back to the LA page through the tab: the swap brings it in again.
  window->mdiArea()->setActiveSubWindow(window->mdiArea()->subWindowList().first());
  EXPECT_TRUE(la->Active);
  EXPECT_FALSE(pa->Active);

  QSignalSpy closed(window.get(), &KVLMainWindow::sig_SubWinClose);
  const int laSlot = la->SlotNumber[0];
  la->SetModified(false);
  window->on_actionClose_triggered();
  EXPECT_EQ(window->PageCount(), 1);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_TRUE(journal().contains(QString("paDisConnectDev %1").arg(laSlot)));
  EXPECT_EQ(DeviceSlotInUse[laSlot], 0);
}

// Ctrl+W has one owner, File > Close: pressed on a page it closes that page.
TEST_F(PageWindowTest, CtrlWClosesTheActivePage) {
  window->onAddLA_triggered();
  window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 2);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (int i = 0; i < 2; ++i) window->PageAt(i)->SetModified(false);
  QWidget* target = window->mdiArea()->activeSubWindow();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(window->PageCount(), 1);
}

// Closing a changed page asks Save / No / Cancel: No closes it without
// writing, Cancel keeps it, Save writes it and closes it.
TEST_F(PageWindowTest, ClosingAChangedPageAsksSaveNoOrCancel) {
  const struct {
    QMessageBox::StandardButton answer;
    bool closed;
    bool written;
  } cases[] = {
      {QMessageBox::No, true, false},
      {QMessageBox::Cancel, false, false},
      {QMessageBox::Save, true, true},
  };
  for (const auto& c : cases) {
    window->onAddLA_triggered();
    ASSERT_EQ(window->PageCount(), 1);
    const QString file = folder.file(QString("changed%1.KWF").arg(int(c.answer)));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    window->PageAt(0)->SetFilePath(file, 1);
    window->PageAt(0)->SetModified(true);
    QList<QMessageBox::StandardButton> offered;
    QString asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      if (!asked.isEmpty()) {
        // Save goes on as File > Save does, which confirms replacing the file.
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
          if (b->text() == "Yes") b->click();
        return;
      }
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) {
        // Some other question: not the one a close must ask.
        asked = modal->metaObject()->className();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        return;
      }
      asked = box->informativeText();
      for (QAbstractButton* b : box->buttons()) offered << box->standardButton(b);
      box->button(c.answer)->click();
    });
    poll.start(10);
    window->on_actionClose_triggered();
    poll.stop();
    EXPECT_EQ(asked, file) << c.answer;
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered,
              (QList<QMessageBox::StandardButton>{QMessageBox::Save, QMessageBox::No, QMessageBox::Cancel}))
        << c.answer;
    EXPECT_EQ(window->PageCount(), c.closed ? 0 : 1) << c.answer;
    QFile now(file);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll() != "old", c.written) << c.answer;
    if (window->PageCount() > 0) {
      window->PageAt(0)->SetModified(false);
      window->on_actionClose_triggered();
    }
    ASSERT_EQ(window->PageCount(), 0);
  }
}

TEST_F(PageWindowTest, ModifiedPageStaysOpenWhenItsSaveIsRefused) {
  window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 1);
  // The page has a file: its save runs the overwrite-free path, which is
  // refused while another file job runs.
  window->PageAt(0)->SetFilePath(folder.file("kept.KWF"), 1);
  window->PageAt(0)->SetModified(true);
  window->StartupBuilding = true;
  // The close's question is answered Save; the refusal follows.
  QStringList box;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!shown || !shown->isVisible()) return;
    if (QAbstractButton* save = shown->button(QMessageBox::Save)) {
      save->click();
      return;
    }
    if (box.isEmpty()) box << QString::number(shown->icon()) << shown->windowTitle() << shown->text();
    shown->buttons().first()->click();
  });
  answer.start(5);
  window->on_actionClose_triggered();
  window->StartupBuilding = false;
  ASSERT_EQ(box.size(), 3);
  EXPECT_TRUE(box[2].startsWith("Another file operation is in progress. The file was not saved:"));
  EXPECT_EQ(window->PageCount(), 1);
}

TEST_F(PageWindowTest, PaPageOnAModelWithoutProtocolAnalyzerIsRemoved) {
  qputenv("QRX_STANDIN_NO_PA", "1");
  const QStringList box = answerBox([&] { window->onAddPA_triggered(); });
  EXPECT_EQ(box, (QStringList{QString::number(QMessageBox::Warning), "Feature Not Supported!",
                              "Protocol Analyzer mode is currently NOT supported in this product model!"}));
  EXPECT_EQ(window->PageCount(), 0);
  EXPECT_FALSE(window->StartupBuilding);
  for (int s = 0; s < kDeviceSlotCount; ++s) EXPECT_EQ(DeviceSlotInUse[s], 0) << s;
}

TEST_F(PageWindowTest, TheThirtyThirdPageIsRefused) {
  for (int i = 0; i < KVLMainWindow::MaxPages; ++i) window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 32);
  const QStringList box = answerBox([&] { window->onAddPA_triggered(); });
  EXPECT_EQ(box, (QStringList{QString::number(QMessageBox::Warning), "Add windows",
                              " Maximum numbers of windows open. Please close some windows!"}));
  EXPECT_EQ(window->PageCount(), 32);
  EXPECT_EQ(answerBox([&] { window->onAddLA_triggered(); }).value(1), "Add windows");
  EXPECT_EQ(window->PageCount(), 32);
}

// Commands queued together (as remote commands arrive) make their pages one
// after the other, in order, although each page's wait dialog lets queued
// calls through.
TEST_F(PageWindowTest, QueuedNewPageCommandsRunOneAfterTheOther) {
  QMetaObject::invokeMethod(window.get(), "onAddLA_triggered", Qt::QueuedConnection);
  QMetaObject::invokeMethod(window.get(), "onAddPA_triggered", Qt::QueuedConnection);
  QTRY_COMPARE_WITH_TIMEOUT(window->PageCount(), 2, 10000);
  // Whatever the two commands still had queued has run: no third page.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(window->PageCount(), 2);
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  auto* pa = qobject_cast<PASubWindow*>(window->PageAt(1));
  ASSERT_NE(la, nullptr);
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(la->FilePath(), "untitled1.KWF");
  EXPECT_EQ(pa->FilePath(), "untitled2.KWF");
  EXPECT_NE(la->SlotNumber[0], pa->SlotNumber[0]);
  EXPECT_EQ(activePage(), pa);
}

TEST_F(PageWindowTest, AccessorsWithoutPages) {
  EXPECT_EQ(window->PageCount(), 0);
  EXPECT_TRUE(window->IsCurrentPageBusy());
  EXPECT_EQ(window->PageAt(-1), nullptr);
  EXPECT_EQ(window->PageAt(0), nullptr);
  EXPECT_EQ(window->CurrentSubWindow(), nullptr);
  EXPECT_EQ(window->ActivePage(), nullptr);
}

TEST(cDeviceManagerTest, SerialLookupIsExactAndConnectResultIsReadOnce) {
  cDeviceManager manager;
  manager.DeviceCount = 2;
  qstrncpy(manager.Devices[0].serialNumber, "AB12", 32);
  qstrncpy(manager.Devices[1].serialNumber, "CD34", 32);
  manager.Devices[1].deviceIndex = 7;
  EXPECT_EQ(manager.FindDeviceBySerial("CD34"), 1);
  EXPECT_EQ(manager.FindDeviceBySerial("ab12"), -1);
  EXPECT_EQ(manager.DeviceIndexAt(1), 7);
  EXPECT_EQ(manager.DeviceIndexAt(2), 0);

  manager.LastConnectFailed = true;
  manager.LastConnectMessage = "Stack cable connection not detected";
  QString message;
  EXPECT_TRUE(manager.LastConnectResult(&message));
  EXPECT_EQ(message, "Stack cable connection not detected");
  EXPECT_FALSE(manager.LastConnectResult(&message));
  EXPECT_TRUE(message.isEmpty());
}

}  // namespace

namespace {

TEST(cMemManagerTest, MemoryPercentAboveHundredBecomesFifty) {
  cMemManager memory;
  EXPECT_GT(memory.AvailableKB, 0);
  EXPECT_EQ(memory.UsableKB, int(memory.AvailableKB * 0.8));
  for (const auto& [given, kept] :
       {std::pair<unsigned, int>{100, 100}, {0, 0}, {101, 50}, {4000000000u, 50}}) {
    memory.SetMemoryPercent(given);
    EXPECT_EQ(memory.MemoryPercent, kept) << given;
  }
}

}  // namespace

// A remote command's serial numbers against the attached analyzers: an empty
// request takes the first; a stack needs every analyzer stack-capable.
TEST_F(PageWindowTest, DevicesAreSelectedBySerialNumber) {
  struct Case {
    const char* devices;
    const char* stackable;
    QStringList requested;
    bool result;
    QStringList filter;
  } cases[] = {
      {"0", "0", {}, false, {"old"}},
      {"2", "0", {}, true, {"SIM0"}},
      {"2", "0", {"SIM1"}, true, {"SIM1"}},
      {"2", "0", {"SIM7"}, false, {"old"}},
      {"2", "1", {"SIM0", "SIM1"}, false, {"old"}},  // SIM1 cannot be stacked
      {"2", "3", {"SIM0", "SIM1"}, true, {"SIM0", "SIM1"}},
  };
  cDeviceManager* manager = window->deviceManager();
  for (const Case& c : cases) {
    qputenv("QRX_STANDIN_DEVICES", c.devices);
    qputenv("QRX_STANDIN_STACKABLE", c.stackable);
    manager->SerialFilter = QStringList{"old"};
    EXPECT_EQ(manager->SelectDevicesBySerial(c.requested), c.result) << c.requested.join(",").toStdString();
    EXPECT_EQ(manager->SerialFilter, c.filter) << c.requested.join(",").toStdString();
  }
  qunsetenv("QRX_STANDIN_DEVICES");
  qunsetenv("QRX_STANDIN_STACKABLE");
}

// A page that waits for its stacked oscilloscope.
class WaitingLaPage : public LaSubWindow {
 public:
  using LaSubWindow::LaSubWindow;
  bool IsWaitingForStackDso() const override { return true; }
};

// Switching tabs or opening a file while a page waits for the stacked
// oscilloscope is refused with a hint at the pointer, not a box to close.
TEST_F(PageWindowTest, WaitingForTheStackedOscilloscopeRefusesWithAHint) {
  EXPECT_FALSE(window->RefuseWhileWaitingForStackDso());
  window->mdiArea()->addSubWindow(new WaitingLaPage(window.get()))->show();
  bool refused = false;
  const QStringList box = answerBox([&] { refused = window->RefuseWhileWaitingForStackDso(); });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(box.isEmpty());
  EXPECT_EQ(QToolTip::text(),
            "The window is waiting for the stack DSO.\nWait until it finishes (or press Stop) before "
            "switching tabs "
            "or opening a file.");
}

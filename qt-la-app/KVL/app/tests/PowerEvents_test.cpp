#include <unistd.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "WaitFor.h"
#include "app/PowerEventMonitor.h"
#include "app/tests/PageWindowFixture.h"
#include "device/DeviceLibrary.h"

namespace {

// A login manager of our own on a private bus: it hands out sleep delay
// locks and announces sleep and wake-up.
class FakeLogin : public QObject {
  Q_OBJECT
 public:
  explicit FakeLogin(const QString& address) : bus_(QDBusConnection::connectToBus(address, "fake-login1")) {
    bus_.registerService("org.freedesktop.login1");
    bus_.registerObject("/org/freedesktop/login1", "org.freedesktop.login1.Manager", this,
                        QDBusConnection::ExportAllSlots);
  }
  ~FakeLogin() override { QDBusConnection::disconnectFromBus("fake-login1"); }

  void Announce(bool sleeping) {
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << sleeping;
    bus_.send(signal);
  }

  std::atomic<int> inhibits{0};
  QStringList modes;  // read once the calls have been answered

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString&, const QString&, const QString& mode) {
    ++inhibits;
    modes << what + ":" + mode;
    int fds[2];
    if (pipe(fds) != 0) return QDBusUnixFileDescriptor();
    QDBusUnixFileDescriptor lock(fds[0]);  // duplicates the descriptor
    close(fds[0]);
    close(fds[1]);
    return lock;
  }

 private:
  QDBusConnection bus_;
};

class PowerEventsTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                                  "--address=unix:path=" + folder.file("bus")});
    ASSERT_TRUE(daemon_.waitForReadyRead(10000)) << "dbus-daemon did not start";
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    // The program asks the login manager with blocking calls: it answers
    // from a thread of its own.
    login_ = std::make_unique<FakeLogin>(address_);
    login_->moveToThread(&loginThread_);
    loginThread_.start();
  }
  void TearDown() override {
    loginThread_.quit();
    loginThread_.wait();
    login_.reset();
    PageWindowTest::TearDown();
    daemon_.kill();
    daemon_.waitForFinished();
  }
  // Delivers a notice and waits until the window has handled it.
  void announce(bool sleeping) {
    login_->Announce(sleeping);
    ASSERT_TRUE(WaitFor([sleeping] { return KVLMainWindow::Suspended == sleeping; }, 10000));
  }

  QProcess daemon_;
  QThread loginThread_;
  QString address_;
  std::unique_ptr<FakeLogin> login_;
};

bool CheckTimerRunning(QObject* page) {
  for (QTimer* timer : page->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
    if (timer->interval() == 1000 && timer->isActive()) return true;
  return false;
}

TEST_F(PowerEventsTest, SleepLetsTheAnalyzersGoAndWakeUpBindsThemAgain) {
  window->onAddLA_triggered();
  VirtualSubWindow* page = window->PageAt(0);
  ASSERT_NE(page, nullptr);
  const int slot = page->SlotNumber[0];
  ASSERT_LT(slot, VirtualSubWindow::kNoSlot);
  window->WatchPowerEvents(address_);
  ASSERT_TRUE(window->powerEvents()->IsConnected());
  EXPECT_TRUE(window->powerEvents()->HoldsSleepDelay());
  EXPECT_EQ(login_->modes, QStringList{"sleep:delay"});
  journal();

  announce(true);
  EXPECT_FALSE(window->isEnabled());
  EXPECT_TRUE(journal().contains(QString("paDisConnectDev %1").arg(slot)));
  EXPECT_FALSE(window->powerEvents()->HoldsSleepDelay());  // the sleep may go ahead

  announce(false);
  EXPECT_TRUE(window->isEnabled());
  EXPECT_TRUE(journal().filter("paConnectDev").size() >= 1);
  EXPECT_TRUE(window->powerEvents()->HoldsSleepDelay());
  EXPECT_EQ(login_->inhibits, 2);
}

TEST_F(PowerEventsTest, FailedReconnectWarnsAndStopsTheCheckTimers) {
  window->onAddLA_triggered();
  VirtualSubWindow* page = window->PageAt(0);
  ASSERT_NE(page, nullptr);
  page->StartCheckTimer();
  window->WatchPowerEvents(address_);
  announce(true);
  // The analyzer is gone when the machine wakes up.
  qputenv("QRX_STANDIN_CONNECT_FAILS", "1");
  const QStringList box = answerBox([&] { announce(false); });
  qunsetenv("QRX_STANDIN_CONNECT_FAILS");
  EXPECT_EQ(box,
            (QStringList{QString::number(QMessageBox::Warning), "System resumed",
                         "Unable to re-initialize USB connection after system resume, please replug the USB "
                         "connection & Device power, then press ok to continue"}));
  EXPECT_TRUE(window->isEnabled());
  EXPECT_FALSE(CheckTimerRunning(page));
}

}  // namespace

#include "PowerEvents_test.moc"

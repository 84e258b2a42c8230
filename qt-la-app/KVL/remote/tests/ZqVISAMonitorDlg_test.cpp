#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "TempDir.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISALocal.h"
#include "remote/ZqVISAMonitorDlg.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISATCP.h"
#include "remote/ZqVISATransportType.h"
#include "remote/tests/ZqVISAClient.h"

// The monitor dialog driven through its widgets, on a server core whose
// stand-in main window answers "*IDN?" and fails everything else with 1002.
namespace {

class ZqVISAMonitorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    server_ = std::make_unique<ZqVISA>("Telvo_QRX_monitor_test");
    server_->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
    core()->SetRPCLibraryPath(QRX_RPC_LIBRARY_FILE);
    QObject::connect(server_.get(), &ZqVISA::receivedCommand, &window_,
                     [this](uint job, uint function, uint, const QStringList&, const QStringList&) {
                       if (function == 0x1001)
                         server_->storeResponse(job, 1, 0, "Telvo,QRX,0,1.0");
                       else
                         server_->storeResponse(job, 2, 1002, {});
                     });
  }
  void TearDown() override {
    dialog_.reset();
    server_.reset();
    qputenv("TMPDIR", oldTmp_);
  }
  ZqVISAPrivate* core() const { return server_->d(); }
  ZqVISAMonitorDlg& open() {
    dialog_ = std::make_unique<ZqVISAMonitorDlg>();
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog_->show();
    return *dialog_;
  }
  template <typename T>
  T* child(const char* name) const {
    T* w = dialog_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void send(const QString& command) {
    child<QComboBox>("cbCommand")->setEditText(command);
    QTest::mouseClick(child<QPushButton>("btnQuery"), Qt::LeftButton);
  }
  // Clicks Start; returns the text of the warning box, if one came up.
  QString clickStart() {
    QString warning;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        warning = box->windowTitle() + "|" + box->text();
        box->close();
      }
    });
    poll.start(20);
    QTest::mouseClick(child<QPushButton>("btnStartStop"), Qt::LeftButton);
    return warning;
  }
  bool listening(int type) const { return core()->IsListening(type); }

  TempDir tmp_;
  QByteArray oldTmp_;
  QObject window_;
  std::unique_ptr<ZqVISA> server_;
  std::unique_ptr<ZqVISAMonitorDlg> dialog_;
};

TEST_F(ZqVISAMonitorDlgTest, ShowsTheSavedSettingsWithinItsPortRangeAndLoopbackFirst) {
  ZqVISAMonitorDlg& dialog = open();
  EXPECT_EQ(dialog.windowTitle(), "ZqVISA Manager");
  EXPECT_EQ(child<QComboBox>("cbIP")->itemText(0), "127.0.0.1");
  EXPECT_TRUE(child<QRadioButton>("raTcpServer")->isChecked());
  EXPECT_EQ(child<QTabWidget>("tabWidget")->count(), 1);
  EXPECT_FALSE(child<QPushButton>("btnWrite")->isVisible());
  const struct {
    uint type;
    quint16 port;
    int shown;
    bool grpc;
  } cases[] = {{8, 80, 5025, true}, {4, 9000, 5050, false}, {5, 5040, 5040, false}, {8, 5025, 5025, true}};
  for (const auto& c : cases) {
    dialog.SetConfig(c.type, "10.255.255.254", c.port);
    EXPECT_EQ(child<QSpinBox>("spPort")->value(), c.shown) << c.port;
    EXPECT_EQ(child<QRadioButton>("ragRPCServer")->isChecked(), c.grpc) << c.type;
    EXPECT_EQ(child<QComboBox>("cbIP")->currentIndex(), 0);
  }
}

TEST_F(ZqVISAMonitorDlgTest, OpensOnARunningGrpcServerAndSwitchesToTcpAndBack) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 5041) || probe.listen(QHostAddress::LocalHost, 5042));
  const quint16 port = probe.serverPort();
  probe.close();
  ASSERT_TRUE(core()->StartRPC(port));
  open();
  EXPECT_TRUE(child<QRadioButton>("ragRPCServer")->isChecked());
  EXPECT_FALSE(child<QComboBox>("cbIP")->isEnabled());
  EXPECT_FALSE(child<QSpinBox>("spPort")->isEnabled());
  EXPECT_FALSE(child<QRadioButton>("raTcpServer")->isEnabled());
  EXPECT_EQ(child<QPushButton>("btnStartStop")->text(), "Stop");

  QSignalSpy saved(dialog_.get(), &ZqVISAMonitorDlg::saveConfig);
  EXPECT_EQ(clickStart(), "");
  EXPECT_FALSE(listening(ZqVISATransport::RPC));
  EXPECT_TRUE(listening(ZqVISATransport::Local));
  EXPECT_EQ(child<QPushButton>("btnStartStop")->text(), "Start");
  EXPECT_TRUE(child<QSpinBox>("spPort")->isEnabled());

  QTest::mouseClick(child<QRadioButton>("raTcpServer"), Qt::LeftButton);
  child<QSpinBox>("spPort")->setValue(port);
  EXPECT_EQ(clickStart(), "");
  EXPECT_TRUE(listening(ZqVISATransport::TCP));
  EXPECT_FALSE(listening(ZqVISATransport::Local));
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0][0].toUInt(), 4u);
  EXPECT_EQ(saved[0][1].toString(), "127.0.0.1");
  EXPECT_EQ(saved[0][2].value<quint16>(), port);
  EXPECT_EQ(core()->TCPTransport()->ServerAddress(), QHostAddress(QHostAddress::LocalHost));

  EXPECT_EQ(clickStart(), "");
  EXPECT_FALSE(listening(ZqVISATransport::TCP));
  EXPECT_TRUE(listening(ZqVISATransport::Local));

  QTest::mouseClick(child<QRadioButton>("ragRPCServer"), Qt::LeftButton);
  EXPECT_EQ(clickStart(), "");
  EXPECT_TRUE(listening(ZqVISATransport::RPC));
  ASSERT_EQ(saved.size(), 2);
  EXPECT_EQ(saved[1][0].toUInt(), 8u);
  EXPECT_EQ(child<QPushButton>("btnStartStop")->text(), "Stop");
}

TEST_F(ZqVISAMonitorDlgTest, ATcpPortHeldByAnotherProgramIsRefusedAndNothingListens) {
  QTcpServer holder;
  quint16 port = 5025;
  while (port <= 5050 && !holder.listen(QHostAddress::LocalHost, port)) ++port;
  ASSERT_TRUE(holder.isListening());
  ASSERT_TRUE(core()->StartLocal());
  open();
  child<QSpinBox>("spPort")->setValue(port);
  EXPECT_EQ(clickStart(),
            "ZqVISA Error|Unable to establish ZqVISA host server on the specified port on this PC.");
  for (int type : {ZqVISATransport::Local, ZqVISATransport::TCP, ZqVISATransport::RPC})
    EXPECT_FALSE(listening(type)) << type;
  EXPECT_EQ(child<QPushButton>("btnStartStop")->text(), "Start");
}

TEST_F(ZqVISAMonitorDlgTest, AQueryIsLoggedWithItsAnswerAndAlsoSentToTheConnectedClient) {
  ASSERT_TRUE(core()->StartLocal());
  QLocalSocket client;
  client.connectToServer(tmp_.file("Telvo_QRX_monitor_test"));
  ASSERT_TRUE(client.waitForConnected(3000));
  ASSERT_TRUE(waitFor([&] { return core()->LocalTransport()->ClientCount() == 1; }));
  open();
  QSignalSpy history(dialog_.get(), &ZqVISAMonitorDlg::saveCommand);
  send("*IDN?");
  QStandardItemModel* log = core()->CommandModel();
  ASSERT_EQ(log->rowCount(), 1);
  EXPECT_EQ(log->item(0, 1)->text(), "*IDN?");
  EXPECT_EQ(log->item(0, 2)->text(), "Telvo,QRX,0,1.0");
  QByteArray pending;
  const QList<ReplyFrame> frames = readReply(client, pending);
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].text, "Telvo,QRX,0,1.0");
  EXPECT_EQ(frames[1].result, 1);
  ASSERT_EQ(history.size(), 1);
  EXPECT_EQ(history[0][0].toStringList(), QStringList{"*IDN?"});

  // A failed command, selected in the log, is put back into the field.
  send("*LA:BAD");
  ASSERT_EQ(log->rowCount(), 2);
  EXPECT_EQ(log->item(1, 2)->text(), "Error Code: 1002");
  child<QComboBox>("cbCommand")->setEditText("something else");
  auto* view = child<QTableView>("tvResult");
  const QRect cell = view->visualRect(log->index(1, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(child<QComboBox>("cbCommand")->currentText(), "*LA:BAD");
}

TEST_F(ZqVISAMonitorDlgTest, TheCommandListKeepsTheTenNewest) {
  open();
  dialog_->SetCommandList({"*STB?", "*IDN?"});
  QSignalSpy history(dialog_.get(), &ZqVISAMonitorDlg::saveCommand);
  for (int i = 0; i < 12; ++i) send(QString("*C%1").arg(i));
  send("*C5");
  auto* list = child<QComboBox>("cbCommand");
  ASSERT_EQ(list->count(), 10);
  EXPECT_EQ(list->itemText(0), "*C5");
  EXPECT_EQ(list->itemText(1), "*C11");
  EXPECT_EQ(list->itemText(9), "*C2");  // *C5 moved up, not kept twice
  EXPECT_EQ(history.last()[0].toStringList().size(), 10);
}

TEST_F(ZqVISAMonitorDlgTest, TemplatesFollowTheKeywordTreeWithoutTheHiddenBranch) {
  open();
  auto* templates = child<QComboBox>("cbTemplate");
  int byEdge = -1;
  for (int i = 0; i < templates->count(); ++i) {
    EXPECT_FALSE(templates->itemData(i).toString().startsWith("*LA:I_CAPTURE")) << i;
    if (templates->itemData(i).toString() == "*LA:CURSOR:SEARCH:SET:BYEDGE") byEdge = i;
  }
  ASSERT_GT(byEdge, 3);
  EXPECT_EQ(templates->itemText(byEdge), QString(16, ' ') + "BYEDGE");
  // Its parents come before it, each one level less indented.
  const QStringList parents{"            SET:", "        SEARCH:", "    CURSOR:", "*LA:"};
  int at = byEdge;
  for (const QString& parent : parents) {
    while (at > 0 && templates->itemText(at) != parent) --at;
    EXPECT_EQ(templates->itemText(at), parent);
  }
  EXPECT_EQ(templates->itemData(0).toString(), "*IDN?");
  EXPECT_EQ(child<QComboBox>("cbCommand")->currentText(), "*IDN?");
  templates->setCurrentIndex(byEdge);
  EXPECT_EQ(child<QComboBox>("cbCommand")->currentText(), "*LA:CURSOR:SEARCH:SET:BYEDGE");
}

}  // namespace

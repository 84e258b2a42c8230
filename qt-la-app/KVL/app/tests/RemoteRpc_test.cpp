// The main window driven over gRPC by a Python client (python3-grpcio with
// stubs generated from zqvisa.proto at build time), and the monitor dialog
// opened from the main window.
#include <QComboBox>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTcpServer>

#include "PageWindowFixture.h"
#include "WaitFor.h"
#include "core/tests/ConfiguredFolder.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISAMonitorDlg.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISATransportType.h"

namespace {

// The server with main's five connections to the window.
std::unique_ptr<ZqVISA> connectedServer(KVLMainWindow* window) {
  auto server = std::make_unique<ZqVISA>("Telvo_QRX_rpc_window_test");
  server->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
  server->d()->SetRPCLibraryPath(QRX_RPC_LIBRARY_FILE);
  QObject::connect(server.get(), &ZqVISA::receivedCommand, window, &KVLMainWindow::receivedCommand);
  QObject::connect(window, &KVLMainWindow::storeResponse, server.get(), &ZqVISA::storeResponse);
  QObject::connect(server.get(), &ZqVISA::receivedJSONFile, window, &KVLMainWindow::receivedJSONFile);
  QObject::connect(server.get(), &ZqVISA::requestJSONFile, window, &KVLMainWindow::requestJSONFile);
  QObject::connect(window, &KVLMainWindow::storeJSONResponse, server.get(), &ZqVISA::storeJSONResponse);
  return server;
}

class RemoteRpcTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    server_ = connectedServer(window.get());
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
  }
  void TearDown() override {
    server_.reset();
    PageWindowTest::TearDown();
  }
  // The client's printed answer, while this thread runs the window.
  QString client(const QStringList& arguments) {
    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", QRX_RPC_PYTHON_DIR);
    python.setProcessEnvironment(env);
    python.start("/usr/bin/python3", QStringList{QString::fromLocal8Bit(qgetenv("QRX_SOURCE_DIR")) +
                                                     "/qt-la-app/KVL/remote/tests/zqvisa_grpc_client.py",
                                                 QString::number(port_)} +
                                         arguments);
    EXPECT_TRUE(python.waitForStarted());
    WaitFor([&] { return python.state() == QProcess::NotRunning; }, 60000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  }

  std::unique_ptr<ZqVISA> server_;
  quint16 port_ = 0;
};

TEST_F(RemoteRpcTest, APythonClientGetsTheWindowsAnswersOverGrpc) {
  ASSERT_TRUE(server_->StartRPCServer(port_));
  EXPECT_EQ(client({"query", "*STB?"}), "0 1");
  EXPECT_EQ(client({"query", "*IDN?"}), "1002");  // no page
  EXPECT_EQ(client({"json", R"({"importSchema": "Trigger"})"}), "0 1002");
  EXPECT_EQ(client({"request", "3", "4096"}), "9995");
  QStandardItemModel* log = server_->d()->CommandModel();
  ASSERT_TRUE(WaitFor([&] { return log->rowCount() == 4; }));
  EXPECT_EQ(log->item(0, 1)->text(), "*STB?");
  EXPECT_EQ(log->item(0, 2)->text(), "1");
  EXPECT_EQ(log->item(1, 2)->text(), "Error Code: 1002");
  EXPECT_EQ(log->item(2, 1)->text(), "JSON configuration: Trigger");
  EXPECT_EQ(log->item(3, 1)->text(), "JSON configuration: Trigger");
  EXPECT_EQ(log->item(3, 2)->text(), "Error Code: 9995");
}

TEST_F(RemoteRpcTest, TheMonitorOpensOnceFromTheToolsMenuWithTheSavedSettings) {
  ConfiguredFolder folder;
  window->on_VISAMonitorSaveConfig(8, "127.0.0.1", 9000);
  window->on_VISAMonitorSaveCommand({"*STB?", "*IDN?"});
  QAction* entry = nullptr;
  for (QAction* menu : window->menuBar()->actions())
    if (menu->menu())
      for (QAction* action : menu->menu()->actions())
        if (action->text() == "ZqVISA Manager...") entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  ZqVISAMonitorDlg* dialog = window->VisaMonitorDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "ZqVISA Manager");
  EXPECT_TRUE(dialog->findChild<QRadioButton*>("ragRPCServer")->isChecked());
  EXPECT_EQ(dialog->findChild<QSpinBox*>("spPort")->value(), 5050);
  auto* commands = dialog->findChild<QComboBox*>("cbCommand");
  EXPECT_EQ(commands->itemText(0), "*STB?");
  EXPECT_EQ(commands->itemText(1), "*IDN?");
  window->onVISAMonitorClicked();
  EXPECT_EQ(window->findChildren<ZqVISAMonitorDlg*>().size(), 1);

  // What the dialog reports is kept for the next time it opens.
  dialog->findChild<QSpinBox*>("spPort")->setValue(5033);
  QMetaObject::invokeMethod(dialog, "on_btnStartStop_clicked");
  if (server_->d()->IsListening(ZqVISATransport::RPC)) {
    int type = 0;
    QString ip;
    short port = 0;
    ASSERT_TRUE(KVLMainWindow::ReadVisaConfig(&type, &ip, &port));
    EXPECT_EQ(type, 8);
    EXPECT_EQ(ip, "127.0.0.1");
    EXPECT_EQ(quint16(port), 5033);
  }
  commands->setEditText("*STB?");
  QMetaObject::invokeMethod(dialog, "on_btnQuery_clicked");
  EXPECT_EQ(KVLMainWindow::ReadVisaCommandHistory(), (QStringList{"*STB?", "*IDN?"}));
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window->VisaMonitorDialog.isNull());
}

}  // namespace

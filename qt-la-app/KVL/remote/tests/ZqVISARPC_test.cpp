#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardItemModel>
#include <QTcpServer>

#include "remote/ZqVISA.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISARPC.h"
#include "remote/ZqVISARPCHandlers.h"
#include "remote/ZqVISATransportType.h"
#include "remote/tests/ZqVISAClient.h"

// The library transport over our libZqRPC64.so, driven by a Python client
// of python3-grpcio with stubs generated from zqvisa.proto.
namespace {

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A server core whose stand-in main window, on the GUI thread, answers
// "*ECHO text" with "text" and "*FAIL" with status 1002, and leaves JSON
// payloads unanswered.
class ZqVISARPCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ZqVISA>("Telvo_QRX_rpc_test");
    core()->SetRPCLibraryPath(QRX_RPC_LIBRARY_FILE);
    QObject::connect(server_.get(), &ZqVISA::receivedCommand, &window_,
                     [this](uint job, uint, uint, const QStringList& parameters, const QStringList&) {
                       const QString command = parameters.join(QChar(' '));
                       if (parameters.isEmpty())
                         server_->storeResponse(job, 2, 1002, {});
                       else
                         server_->storeResponse(job, 1, 0, command.toUtf8());
                     });
    QObject::connect(server_.get(), &ZqVISA::receivedJSONFile, &window_,
                     [this](uint, const QByteArray&) { ++jsonPayloads_; });
  }
  void TearDown() override { server_.reset(); }

  ZqVISAPrivate* core() const { return server_->d(); }

  // Runs the client while this thread serves the core; its printed lines.
  QString client(const QStringList& arguments, int ms = 60000) {
    QProcess python;
    startClient(python, arguments);
    waitFor([&] { return python.state() == QProcess::NotRunning; }, ms);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  }
  void startClient(QProcess& python, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", QRX_RPC_PYTHON_DIR);
    python.setProcessEnvironment(env);
    python.start("/usr/bin/python3", QStringList{QString(REMOTE_TEST_DATA_DIR) + "/zqvisa_grpc_client.py",
                                                 QString::number(port_)} +
                                         arguments);
    ASSERT_TRUE(python.waitForStarted());
  }

  QObject window_;
  std::unique_ptr<ZqVISA> server_;
  quint16 port_ = freePort();
  int jsonPayloads_ = 0;
};

TEST_F(ZqVISARPCTest, AClientGetsTheReplyOfItsJobAndEightClientsOnlyTheirOwn) {
  ASSERT_TRUE(core()->StartRPC(port_)) << core()->ErrorString(ZqVISATransport::RPC).toStdString();
  EXPECT_TRUE(core()->IsListening(ZqVISATransport::RPC));
  EXPECT_FALSE(core()->StartRPC(port_)) << "a second start of a listening transport";

  EXPECT_EQ(client({"query", "*ECHO hello"}), "0 hello");
  EXPECT_EQ(client({"query", "*FAIL"}), "1002");
  EXPECT_EQ(client({"concurrent", "8", "40"}), "0 all own replies");
  // The library thread's log rows reach the models on this thread.
  waitFor([&] { return core()->CommandModel()->rowCount() >= 322; });
  EXPECT_EQ(core()->CommandModel()->rowCount(), 322);
  EXPECT_EQ(core()->CommandModel()->item(0, 1)->text(), "*ECHO hello");
  EXPECT_EQ(core()->CommandModel()->item(0, 2)->text(), "hello");
}

TEST_F(ZqVISARPCTest, StoppingReleasesAClientWaitingWithoutLimitAndJoinsTheLibrary) {
  ASSERT_TRUE(core()->StartRPC(port_));
  QProcess python;
  // The JSON payload is never answered: WaitStatus waits until the stop.
  startClient(python, {"json", "{}"});
  ASSERT_TRUE(waitFor([&] { return jsonPayloads_ == 1; }, 20000));
  core()->Stop(ZqVISATransport::RPC);
  EXPECT_FALSE(core()->IsListening(ZqVISATransport::RPC));
  ASSERT_TRUE(waitFor([&] { return python.state() == QProcess::NotRunning; }, 20000));
  // Released by the core (1000), or cancelled by the closing server.
  const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  EXPECT_TRUE(out == "0 1000" || python.exitCode() != 0) << out.toStdString();

  // The library can be started again after its unload.
  ASSERT_TRUE(core()->StartRPC(port_));
  EXPECT_EQ(client({"query", "*ECHO again"}), "0 again");
}

TEST_F(ZqVISARPCTest, StartsAndStopsAHundredTimesUnderAClientThatKeepsSending) {
  QProcess python;
  startClient(python, {"hammer"});
  ASSERT_TRUE(waitFor([&] { return python.canReadLine() || python.bytesAvailable() > 0; }, 20000));
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(core()->StartRPC(port_)) << "round " << round;
    const int rows = core()->CommandModel()->rowCount();
    // Serve until the client has had an answer in this round.
    waitFor([&] { return core()->CommandModel()->rowCount() > rows; }, 2000);
    core()->Stop(ZqVISATransport::RPC);
    ASSERT_FALSE(core()->IsListening(ZqVISATransport::RPC));
  }
  EXPECT_GT(core()->CommandModel()->rowCount(), 50);
  python.kill();
  python.waitForFinished();
}

// Why a start failed, as the monitor shows it; each failure leaves nothing
// listening.
TEST(ZqVISARPCStart, StatesOfAFailedStart) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
  const QString missing = QString(QRX_RPC_NOSTART_FILE) + ".missing.so";
  struct Case {
    QString library;
    quint16 port;
    int state;
    QString text;
  };
  const Case cases[] = {
      {QRX_RPC_NOVERSION_FILE, 5030, 1, "Error: Library Version Error (1)"},
      {QRX_RPC_NOSTART_FILE, 5030, 6, "Error: Load Library Error (6)"},
      {QRX_RPC_LIBRARY_FILE, holder.serverPort(), 10, "Error: Internal Server Error (10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library.toStdString());
    ZqVISARPC rpc(c.library);
    EXPECT_FALSE(rpc.Start(c.port));
    EXPECT_EQ(rpc.ErrorState(), c.state);
    EXPECT_EQ(rpc.ErrorString(), c.text);
    EXPECT_FALSE(rpc.IsListening());
  }
  ZqVISARPC rpc(missing);
  EXPECT_FALSE(rpc.Start(5030));
  EXPECT_EQ(rpc.ErrorState(), 2);
  EXPECT_TRUE(rpc.ErrorString().startsWith("Error: Load Library Error, ")) << rpc.ErrorString().toStdString();
  EXPECT_TRUE(rpc.ErrorString().contains("No such file")) << rpc.ErrorString().toStdString();
  EXPECT_TRUE(rpc.ErrorString().endsWith(" (2)"));
  ZqVISARPC fine(QRX_RPC_LIBRARY_FILE);
  EXPECT_EQ(fine.ErrorString(), "No Error");
}

TEST(ZqVISARPCStart, HandlersAnswerOneThousandWithoutACore) {
  ASSERT_EQ(ZqVISAPrivate::Current(), nullptr);
  uint32_t job = 0;
  char buffer[8];
  int64_t length = 0;
  EXPECT_EQ(ZqVISARPCHandlers::Write(&job, "*IDN?"), 1000u);
  EXPECT_EQ(ZqVISARPCHandlers::Read(job, buffer, 8, &length), 1000u);
  EXPECT_EQ(ZqVISARPCHandlers::WaitStatus(), 1000u);
  EXPECT_EQ(ZqVISARPCHandlers::SendJson(0, "{}"), 1000u);
  EXPECT_EQ(ZqVISARPCHandlers::RequestJson(0, 3, buffer, 8, &length), 1000u);
}

}  // namespace

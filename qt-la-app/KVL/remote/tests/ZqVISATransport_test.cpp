#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QHostAddress>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstring>

#include "TempDir.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISALocal.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISATCP.h"
#include "remote/ZqVISATransportType.h"
#include "remote/tests/ZqVISAClient.h"

namespace {

struct Received {
  uint jobId;
  uint function;
  uint bits;
  QStringList parameters;
};

// A server with its local socket in a private temporary folder, and a
// stand-in main window that answers every command with the reply set in
// `answer`.
class ZqVISATransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    server_ = std::make_unique<ZqVISA>("Telvo_QRX_test");
    server_->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
    QObject::connect(
        server_.get(), &ZqVISA::receivedCommand,
        [this](uint job, uint function, uint bits, const QStringList& parameters, const QStringList&) {
          received_.append({job, function, bits, parameters});
          server_->storeResponse(job, answer.result, answer.status, answer.bytes);
        });
    QObject::connect(server_.get(), &ZqVISA::receivedJSONFile, [this](uint job, const QByteArray& payload) {
      json_.append(payload);
      server_->storeJSONResponse(job, 2, 9995, "", {});
    });
  }
  void TearDown() override {
    server_.reset();
    qputenv("TMPDIR", oldTmp_);
  }

  ZqVISAPrivate* core() const { return server_->d(); }
  QString socketPath() const { return tmp_.file("Telvo_QRX_test"); }

  bool connectLocal(QLocalSocket& client) {
    client.connectToServer(socketPath());
    return client.waitForConnected(2000) && waitFor([&] { return core()->LocalTransport() != nullptr; });
  }
  bool connectTcp(QTcpSocket& client) {
    client.connectToHost(QHostAddress::LocalHost, core()->TCPTransport()->ServerPort());
    return client.waitForConnected(2000);
  }

  struct Answer {
    uint result = 0;
    uint status = 0;
    QByteArray bytes;
  } answer;

  TempDir tmp_;
  QByteArray oldTmp_;
  std::unique_ptr<ZqVISA> server_;
  QList<Received> received_;
  QList<QByteArray> json_;
};

// One request, its reply frames on both transports.
TEST_F(ZqVISATransportTest, CommandTravelsToTheWindowAndTheReplyComesBackFramed) {
  ASSERT_TRUE(server_->StartLocalServer());
  ASSERT_TRUE(core()->StartTCP("", 0));
  QLocalSocket local;
  QTcpSocket tcp;
  ASSERT_TRUE(connectLocal(local));
  ASSERT_TRUE(connectTcp(tcp));

  const QByteArray long2049(2049, 'x');
  struct Case {
    uint result, status;
    QByteArray bytes;
    QList<qint64> localKinds, tcpKinds;
  } cases[] = {
      {1,
       0,
       "Telvo,Sylvanter",
       {ZqVISAFrame::Command, ZqVISAFrame::Status},
       {ZqVISAFrame::Command, ZqVISAFrame::Status}},
      {1,
       0,
       long2049,
       {ZqVISAFrame::BinaryData, ZqVISAFrame::Status},
       {ZqVISAFrame::Command, ZqVISAFrame::Status}},
      {1,
       0,
       QByteArray(2048, 'y'),
       {ZqVISAFrame::Command, ZqVISAFrame::Status},
       {ZqVISAFrame::Command, ZqVISAFrame::Status}},
      {1, 0, {}, {ZqVISAFrame::Command, ZqVISAFrame::Status}, {ZqVISAFrame::Command, ZqVISAFrame::Status}},
      {129,
       0,
       "\x01\x02\x00\x03",
       {ZqVISAFrame::BinaryData, ZqVISAFrame::Status},
       {ZqVISAFrame::BinaryData, ZqVISAFrame::Status}},
      {0, 0, {}, {ZqVISAFrame::Status}, {ZqVISAFrame::Status}},
      {2, 1002, {}, {ZqVISAFrame::Status}, {ZqVISAFrame::Status}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("result %1, %2 bytes").arg(c.result).arg(c.bytes.size()).toStdString());
    answer = {c.result, c.status, c.bytes};
    for (bool overLocal : {true, false}) {
      // The server replies to the client that connected last: the TCP one
      // once both are connected, so the local client reconnects each time.
      QByteArray pending;
      QIODevice* device = nullptr;
      QLocalSocket freshLocal;
      if (overLocal) {
        ASSERT_TRUE(connectLocal(freshLocal));
        device = &freshLocal;
      } else {
        tcp.abort();
        ASSERT_TRUE(connectTcp(tcp));
        device = &tcp;
      }
      received_.clear();
      device->write(ZqVISAFrame::CommandRequest("*la:capture:start 1 \"a b\""));
      const QList<ReplyFrame> frames = readReply(*device, pending);
      ASSERT_EQ(received_.size(), 1);
      EXPECT_LT(received_[0].jobId, 32768u);
      EXPECT_EQ(received_[0].function, 0x2001u);
      EXPECT_EQ(received_[0].bits, 0xCu);
      EXPECT_EQ(received_[0].parameters, (QStringList{"1", "a b"}));
      QList<qint64> kinds;
      for (const ReplyFrame& f : frames) kinds << f.kind;
      EXPECT_EQ(kinds, overLocal ? c.localKinds : c.tcpKinds);
      ASSERT_FALSE(frames.isEmpty());
      EXPECT_EQ(frames.last().result, qint32(c.result));
      EXPECT_EQ(frames.last().status, qint32(c.status));
      if (frames.size() == 2) {
        if (frames[0].kind == ZqVISAFrame::BinaryData)
          EXPECT_EQ(frames[0].raw, c.bytes);
        else
          EXPECT_EQ(frames[0].text.toUtf8(), c.bytes);
        EXPECT_EQ(frames[0].nullText, frames[0].kind == ZqVISAFrame::Command && c.bytes.isEmpty());
      }
    }
  }
}

// A local client that sends commands and never reads its replies neither
// holds up the GUI thread nor fills memory: its replies queue up to 64 MiB,
// then it is let go, and the next client is served.
TEST_F(ZqVISATransportTest, ALocalClientThatDoesNotReadIsDroppedWithoutBlocking) {
  ASSERT_TRUE(server_->StartLocalServer());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath());
  ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(waitFor([&] { return core()->LocalTransport()->ClientCount() == 1; }));

  answer = {129, 0, QByteArray(4 * 1024 * 1024, 'r')};
  const QByteArray request = ZqVISAFrame::CommandRequest("*STB?");
  QElapsedTimer timer;
  timer.start();
  int sent = 0;
  while (core()->LocalTransport()->DroppedClients() == 0 && sent < 40) {
    ASSERT_EQ(::write(fd, request.constData(), size_t(request.size())), request.size());
    ++sent;
    const int before = received_.size();
    ASSERT_TRUE(waitFor([&] { return received_.size() > before; }));
  }
  EXPECT_EQ(core()->LocalTransport()->DroppedClients(), 1);
  EXPECT_LE(sent, 18);  // 64 MiB of 4 MiB replies, and what the kernel took
  EXPECT_LT(timer.elapsed(), 5000) << "replies were written synchronously";
  ::close(fd);

  answer = {1, 0, "ok"};
  QLocalSocket next;
  ASSERT_TRUE(connectLocal(next));
  QByteArray pending;
  next.write(ZqVISAFrame::CommandRequest("*STB?"));
  const QList<ReplyFrame> frames = readReply(next, pending);
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].text, "ok");
}

// A client that sends its request and closes its sending side at once
// (as `socat` does at the end of its input) still gets the reply.
TEST_F(ZqVISATransportTest, ALocalClientThatHalfClosesGetsItsReply) {
  ASSERT_TRUE(server_->StartLocalServer());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath());
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  answer = {2, 1002, {}};
  const QByteArray request =
      QByteArray::fromHex("0000000005c748290000000000003e270000000a002a00490044004e003f");
  ASSERT_EQ(::write(fd, request.constData(), size_t(request.size())), request.size());
  ::shutdown(fd, SHUT_WR);
  ASSERT_TRUE(waitFor([&] { return !received_.isEmpty(); }));
  QByteArray reply;
  ASSERT_TRUE(waitFor([&] {
    char buffer[64];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) reply.append(buffer, int(n));
    return reply.size() >= 24;
  }));
  EXPECT_EQ(reply.toHex(), "0000000005c748290000000003b4c96e00000002000003ea");
  ::close(fd);
}

// Requests cut into pieces, or several in one write, are all taken in order.
TEST_F(ZqVISATransportTest, SplitAndJoinedRequestsAreReassembled) {
  ASSERT_TRUE(server_->StartLocalServer());
  QLocalSocket client;
  ASSERT_TRUE(connectLocal(client));
  answer = {0, 0, {}};
  const QByteArray frame = ZqVISAFrame::CommandRequest("*IDN?");
  for (int i = 0; i < frame.size(); ++i) {
    client.write(frame.mid(i, 1));
    client.flush();
    QCoreApplication::processEvents();
  }
  QByteArray pending;
  EXPECT_EQ(readReply(client, pending).size(), 1);
  client.write(ZqVISAFrame::CommandRequest("*STB?") + ZqVISAFrame::CommandRequest("*WINDOW:SHOW"));
  EXPECT_EQ(readReply(client, pending).size(), 1);
  EXPECT_EQ(readReply(client, pending).size(), 1);
  ASSERT_EQ(received_.size(), 3);
  EXPECT_EQ(received_[0].function, 0x1001u);
  EXPECT_EQ(received_[1].function, 0x1002u);
  EXPECT_EQ(received_[2].function, 0x1013u);
}

TEST_F(ZqVISATransportTest, JsonPayloadsTravelOverTheLocalSocketOnly) {
  ASSERT_TRUE(server_->StartLocalServer());
  ASSERT_TRUE(core()->StartTCP("", 0));
  QLocalSocket local;
  ASSERT_TRUE(connectLocal(local));
  local.write(ZqVISAFrame::JsonRequest(QByteArray("{\"importSchema\":\"Trigger\"}\0tail", 32)));
  QByteArray pending;
  const QList<ReplyFrame> frames = readReply(local, pending);
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0].status, 9995);
  ASSERT_EQ(json_.size(), 1);
  EXPECT_EQ(json_[0], "{\"importSchema\":\"Trigger\"}");  // up to the first NUL

  QTcpSocket tcp;
  ASSERT_TRUE(connectTcp(tcp));
  tcp.write(ZqVISAFrame::JsonRequest("{}"));
  EXPECT_TRUE(waitFor([&] { return tcp.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(json_.size(), 1);
  EXPECT_FALSE(core()->TCPTransport()->LastRequestError().isEmpty());
}

QByteArray be64(qint64 v) {
  QByteArray b(8, 0);
  qToBigEndian(v, b.data());
  return b;
}
QByteArray be32(quint32 v) {
  QByteArray b(4, 0);
  qToBigEndian(v, b.data());
  return b;
}

// Malformed requests: refused with a reason, the connection dropped, no
// command submitted, and the transport goes on serving the next client.
TEST_F(ZqVISATransportTest, MalformedRequestsDropTheConnection) {
  ASSERT_TRUE(server_->StartLocalServer());
  ASSERT_TRUE(core()->StartTCP("", 0));
  const QByteArray head = be64(ZqVISAFrame::Mark);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"garbage", QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n")},
      {"reply mark", be64(ZqVISAFrame::JsonPayload) + be64(ZqVISAFrame::Command)},
      {"unknown kind", head + be64(ZqVISAFrame::Status) + be32(0)},
      {"odd text length", head + be64(ZqVISAFrame::Command) + be32(3) + "abc"},
      {"huge text length", head + be64(ZqVISAFrame::Command) + be32(0x7FFFFFFE)},
      {"text just over the limit",
       head + be64(ZqVISAFrame::Command) + be32(ZqVISAFrame::MaxCommandBytes + 2)},
      {"huge JSON length", head + be64(ZqVISAFrame::JsonPayload) + be64(qint64(1) << 40)},
      {"largest JSON length",
       head + be64(ZqVISAFrame::JsonPayload) + be64(std::numeric_limits<qint64>::max())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool overLocal : {true, false}) {
      SCOPED_TRACE(overLocal ? "local" : "tcp");
      if (!overLocal && QByteArray(c.name).contains("JSON")) continue;  // TCP refuses the kind already
      QLocalSocket local;
      QTcpSocket tcp;
      QIODevice* device = overLocal ? static_cast<QIODevice*>(&local) : &tcp;
      ASSERT_TRUE(overLocal ? connectLocal(local) : connectTcp(tcp));
      device->write(c.bytes);
      EXPECT_TRUE(waitFor([&] {
        return overLocal ? local.state() == QLocalSocket::UnconnectedState
                         : tcp.state() == QAbstractSocket::UnconnectedState;
      }));
      EXPECT_FALSE((overLocal ? core()->LocalTransport()->LastRequestError()
                              : core()->TCPTransport()->LastRequestError())
                       .isEmpty());
    }
  }
  EXPECT_TRUE(received_.isEmpty());
  // A well-formed client is still served.
  QLocalSocket client;
  ASSERT_TRUE(connectLocal(client));
  client.write(ZqVISAFrame::CommandRequest("*IDN?"));
  QByteArray pending;
  EXPECT_EQ(readReply(client, pending).size(), 1);
}

// The socket file is this user's alone, and a path someone else prepared is
// not taken over.
TEST_F(ZqVISATransportTest, LocalSocketIsPrivateAndRefusesForeignOrLivePaths) {
  ASSERT_TRUE(server_->StartLocalServer());
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(socketPath()).constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0077, 0u);
  EXPECT_EQ(info.st_uid, ::geteuid());

  // A second server under the same name must not steal the live socket.
  ZqVISALocal second;
  EXPECT_FALSE(second.Start("Telvo_QRX_test"));
  EXPECT_TRUE(second.ErrorString().contains("Another running instance"));
  core()->Stop(ZqVISATransport::Local);

  // A plain file at the path is not a socket: left alone.
  {
    QFile file(socketPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(server_->StartLocalServer());
  EXPECT_TRUE(QFile::exists(socketPath()));
  QFile::remove(socketPath());

  // A stale socket of this user (nobody listens) is replaced.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath());
  std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  EXPECT_TRUE(server_->StartLocalServer()) << core()->ErrorString(ZqVISATransport::Local).toStdString();
  QLocalSocket client;
  EXPECT_TRUE(connectLocal(client));
}

TEST_F(ZqVISATransportTest, TcpListensOnLoopbackAndLeavesATakenPortAlone) {
  ASSERT_TRUE(core()->StartTCP("", 0));
  EXPECT_EQ(core()->TCPTransport()->ServerAddress(), QHostAddress(QHostAddress::LocalHost));
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  ZqVISATCP tcp;
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(tcp.Start("127.0.0.1", other.serverPort()));
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_TRUE(other.isListening());
  EXPECT_FALSE(tcp.Start("not an address", 0));
  EXPECT_TRUE(core()->IsListening(ZqVISATransport::TCP));
  EXPECT_FALSE(core()->StartTCP("", 0)) << "already listening";
}

TEST_F(ZqVISATransportTest, RpcTransportIsAbsentWithoutItsLibrary) {
  EXPECT_FALSE(server_->StartRPCServer(50051));
  EXPECT_FALSE(core()->IsListening(ZqVISATransport::RPC));
}

}  // namespace

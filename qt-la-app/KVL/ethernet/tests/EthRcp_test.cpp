#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"
#include "ethernet/dissect/RcpEp0Tracker.h"
#include "ethernet/tests/EthTestBytes.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

const QString kNode = QStringLiteral("00-04-A3-11-22-33");
const QString kClient = QStringLiteral("00-04-A3-99-99-99");

// The registry is process-wide: each test gives it its own folder and a
// clock it steps by hand.
class RcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RcpEndpointRegistry::Instance().SetClock([this] { return int64_t(now_); });
    folder_ = dir_.path();
    path_ = folder_ + QStringLiteral("/RcpEndpoints.json");
    RcpEndpointRegistry::Instance().SetFolder(folder_);
  }
  void TearDown() override {
    RcpEndpointRegistry::Instance().SetFolder(QString());
    RcpEndpointRegistry::Instance().SetClock(nullptr);
  }

  void Write(const QByteArray& json, int seconds_later = 0) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + seconds_later),
                                 QFileDevice::FileModificationTime));
  }

  QString TypeOf(const QString& node, int bus) {
    QString type, name;
    return RcpEndpointRegistry::Instance().Lookup(node, bus, type, name) ? type : QStringLiteral("(none)");
  }

  QByteArray ReadFile() {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  std::atomic<int64_t> now_{0};
  TempDir dir_;
  QString folder_;
  QString path_;
};

TEST_F(RcpTest, RegistryLookupPrefersTheNodeAndSkipsBadBusIds) {
  Write(R"({"endpoints":[
        {"node":"","bus_id":3,"type":" gpio "},
        {"node":"00:04:a3 11 22 33","bus_id":3,"type":"spi","name":"flash"},
        {"bus_id":"0x10","type":"I2C"},
        {"bus_id":2048,"type":"X"},
        {"bus_id":-1,"type":"X"},
        {"bus_id":"abc","type":"X"}
    ]})");
  EXPECT_EQ(TypeOf(kNode, 3), QStringLiteral("SPI"));
  EXPECT_EQ(TypeOf(kClient, 3), QStringLiteral("GPIO"));
  EXPECT_EQ(TypeOf(kClient, 16), QStringLiteral("I2C"));
  EXPECT_EQ(TypeOf(kClient, 2047), QStringLiteral("(none)"));
  QString type, name;
  ASSERT_TRUE(RcpEndpointRegistry::Instance().Lookup(kNode, 3, type, name));
  EXPECT_EQ(name, QStringLiteral("flash"));

  // Edits are seen after 2000 ms, or at once after SetFolder.
  Write(R"({"endpoints":[{"bus_id":3,"type":"PWM_OUT"}]})", 10);
  now_ = 2000;
  EXPECT_EQ(TypeOf(kClient, 3), QStringLiteral("GPIO"));
  now_ = 2001;
  EXPECT_EQ(TypeOf(kClient, 3), QStringLiteral("PWM_OUT"));
  Write(R"({"endpoints":[{"bus_id":3,"type":"ADC"}]})", 20);
  RcpEndpointRegistry::Instance().SetFolder(folder_);
  EXPECT_EQ(TypeOf(kClient, 3), QStringLiteral("ADC"));
}

RcpDiscoveredEndpoint Found(const QString& node, int bus, int ep, const char* type) {
  return {node, bus, ep, 2, QString::fromLatin1(type), QString(), 0};
}

TEST_F(RcpTest, AddDiscoveredWritesOnlyWhatIsNewAndKeepsTheFileOnFailure) {
  Write(R"({"comment":"mine","endpoints":[{"node":"000000000000","bus_id":"5","type":"GPIO","extra":1}]})");
  const QString node = QStringLiteral("0004A3112233");
  QVector<bool> added;
  QString path;
  EXPECT_EQ(RcpEndpointRegistry::Instance().AddDiscovered({}, &path, &added), 0);
  EXPECT_TRUE(path.isEmpty());

  EXPECT_EQ(RcpEndpointRegistry::Instance().AddDiscovered(
                {Found(QStringLiteral("000000000000"), 5, 1, "GPIO")}, &path, &added),
            0);
  EXPECT_EQ(added, QVector<bool>{false});
  EXPECT_EQ(QFileInfo(path_).lastModified(), QDateTime::fromSecsSinceEpoch(1700000000)) << "file untouched";

  EXPECT_EQ(RcpEndpointRegistry::Instance().AddDiscovered(
                {Found(node, 7, 2, "SPI"), Found(node, 7, 3, "I2C")}, &path, &added),
            1);
  EXPECT_EQ(added, (QVector<bool>{true, false}));
  EXPECT_EQ(path, path_);
  const QJsonObject root = QJsonDocument::fromJson(ReadFile()).object();
  EXPECT_EQ(root.value(QStringLiteral("comment")).toString(), QStringLiteral("mine"));
  const QJsonArray endpoints = root.value(QStringLiteral("endpoints")).toArray();
  ASSERT_EQ(endpoints.size(), 2);
  EXPECT_EQ(endpoints[0].toObject().value(QStringLiteral("extra")).toInt(), 1);
  const QJsonObject added_object = endpoints[1].toObject();
  EXPECT_EQ(added_object.value(QStringLiteral("node")).toString(), kNode);
  EXPECT_EQ(added_object.value(QStringLiteral("bus_id")).toInt(), 7);
  EXPECT_EQ(added_object.value(QStringLiteral("type")).toString(), QStringLiteral("SPI"));
  EXPECT_EQ(added_object.value(QStringLiteral("name")).toString(),
            QStringLiteral("EP2 (from EP0 registers)"));
  EXPECT_EQ(TypeOf(kNode, 7), QStringLiteral("SPI")) << "the next lookup reads the file again";

  // A read-only folder: -1, file and table as they were.
  const QByteArray before = ReadFile();
  ASSERT_TRUE(QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner));
  const bool root_user = QFileInfo(path_).isWritable();
  if (!root_user) {
    EXPECT_EQ(RcpEndpointRegistry::Instance().AddDiscovered({Found(node, 9, 4, "ADC")}, &path, &added), -1);
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(TypeOf(kNode, 9), QStringLiteral("(none)"));
  }
  QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(RcpTest, AddDiscoveredNeverWritesOutsideTheConfiguredFolder) {
  RcpEndpointRegistry::Instance().SetFolder(QString());
  QString path;
  EXPECT_EQ(RcpEndpointRegistry::Instance().AddDiscovered(
                {Found(QStringLiteral("0004A3112233"), 7, 2, "SPI")}, &path),
            -1);
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("RcpEndpoints.json"))));
}

// An ACF RCP message of type 14 (no timestamp) in an NTSCF frame.
QByteArray Rcp14(int bus, int txn, bool op, bool rsp, bool err, int ack_evt, int seg,
                 const QByteArray& payload, int pad = 0) {
  const int quadlets = (8 + payload.size() + pad + 3) / 4;
  QByteArray m = Bytes({(14 << 1) | (quadlets >> 8), quadlets & 0xFF, (pad << 6) | (bus >> 8), bus & 0xFF,
                        ack_evt << 4, txn, (op << 7) | (rsp << 6) | (err << 5) | (seg >> 8), seg & 0xFF}) +
                 payload;
  m += QByteArray(quadlets * 4 - m.size(), 0);
  return m;
}

QByteArray Ntscf(const QByteArray& messages, int data_length = -1) {
  const int length = data_length < 0 ? messages.size() : data_length;
  return Bytes(
             {0x82, 0x80 | (length >> 8), length & 0xFF, 7, 0x00, 0x04, 0xA3, 0x11, 0x22, 0x33, 0x00, 0x01}) +
         messages;
}

struct Decoded {
  EthFrameInfo frame;
  QString lines;  // of the last section
};

Decoded Decode(const QByteArray& avtp, const QString& dst = kNode, const QString& src = kClient) {
  Decoded d;
  d.frame.Decode(dst, src, 0x22F0, avtp);
  if (!d.frame.details.isEmpty()) {
    QStringList lines;
    for (const EthDetailLine& l : d.frame.details.last().lines) lines << l.field + QLatin1Char('=') + l.value;
    d.lines = lines.join(QLatin1Char('\n'));
  }
  return d;
}

TEST_F(RcpTest, AcfFramingAndGenericMessages) {
  EXPECT_TRUE(Decode(Bytes({0x05}) + QByteArray(22, 0)).frame.details.isEmpty());
  const Decoded tscf = Decode(Bytes({0x05, 0x89, 3, 1}) + QByteArray(6, 0x11) + Be16(0x0203) + Be32(77) +
                              Be32(0) + Be16(0) + Be16(0));
  ASSERT_EQ(tscf.frame.details.size(), 1);
  EXPECT_EQ(tscf.frame.details[0].title, QStringLiteral("IEEE 1722 TSCF (Time-Synchronous Control Format)"));
  EXPECT_EQ(
      tscf.lines,
      QStringLiteral(
          "Stream Valid / Media Restart / Timestamp Valid=1 / 1 / 1\nSequence Num=3\nTimestamp Uncertain=1\n"
          "AVTP Timestamp=77\nStream Data Length=0 bytes\nStream ID=11-11-11-11-11-11 / 0x0203"));
  EXPECT_TRUE(tscf.frame.acf_messages.isEmpty());

  // NTSCF cut at 22 bytes though its length says 40: the 20-byte message
  // at offset 12 does not fit the 10 bytes left.
  const Decoded cut = Decode(Ntscf(Bytes({14 << 1, 5}) + QByteArray(8, 0), 40));
  EXPECT_EQ(cut.frame.details.last().title, QStringLiteral("ACF message"));
  EXPECT_EQ(cut.lines, QStringLiteral("Warning=acf_msg_length 5 quadlets does not fit the 10 byte(s) left"));
  EXPECT_TRUE(cut.frame.acf_messages.isEmpty());
  EXPECT_EQ(Decode(Ntscf(Bytes({2, 0, 0, 0}))).lines,
            QStringLiteral("Warning=acf_msg_length 0 quadlets does not fit the 4 byte(s) left"));

  const Decoded gbb = Decode(Ntscf(Bytes({13 << 1, 3}) + QByteArray(10, 0x5A) + Bytes({7})));
  EXPECT_EQ(gbb.frame.details.last().title, QStringLiteral("ACF ACF_GBB"));
  EXPECT_EQ(gbb.frame.acf_messages.size(), 1);
  EXPECT_FALSE(gbb.frame.HasRcpMessage());
  EXPECT_EQ(Decode(Ntscf(Bytes({12 << 1, 1, 0, 0}))).frame.details.last().title,
            QStringLiteral("ACF ACF type 0x0C"));
  const Decoded big = Decode(Ntscf(Bytes({1 << 1, 25}) + QByteArray(98, 0x42)));
  EXPECT_TRUE(big.lines.startsWith(
      QStringLiteral("ACF Message Type=CAN (0x01)\nACF Message Length=25 quadlets (100 bytes)\nData=42 42")));
  EXPECT_TRUE(big.lines.endsWith(QStringLiteral("42 ... (98 bytes)")));
  EXPECT_EQ(big.lines.count(QStringLiteral("42")), 64);

  const Decoded two = Decode(Ntscf(Bytes({1 << 1, 1, 0, 0, 3 << 1, 1, 0, 0})));
  ASSERT_EQ(two.frame.acf_messages.size(), 2);
  EXPECT_EQ(two.frame.acf_messages[1].offset, 16);
  EXPECT_EQ(two.frame.details.size(), 3);
}

TEST_F(RcpTest, RcpMessagesByEndpointType) {
  Write(
      R"({"endpoints":[{"bus_id":5,"type":"SPI","name":"flash"},{"bus_id":6,"type":"GPIO"},{"bus_id":8,"type":"I2C"}]})");
  struct Case {
    const char* what;
    QByteArray message;
    bool response;
    const char* name;
    const char* summary;
    const char* contains;
  } cases[] = {
      {"acknowledge with err set", Rcp14(5, 1, true, true, true, 15, 0, Bytes({0, 11})), true, "Acknowledge",
       "", "Payload Length=4 bytes"},
      {"error code after a zero", Rcp14(5, 1, true, true, true, 0, 0, Bytes({0, 11})), true, "Error Response",
       "REQUEST_REJECTED", "Error Code=11 (REQUEST_REJECTED)"},
      {"one-byte error", Rcp14(5, 1, true, true, true, 0, 0, Bytes({0}), 3), true, "Error Response",
       "error 0", "Error Code=0 (error 0)"},
      {"SPI configuration write", Rcp14(5, 2, true, false, false, 7, 0, Bytes({0, 6, 1, 2, 3}), 3), false,
       "Configuration Write", "config 0x0006, 3 byte(s)",
       "  0x0006 CH0 spi_baud_rate=0x01\n  0x0007 CH0 spi_baud_rate=0x02\n  0x0008 CH0 cfg "
       "(CPOL/CPHA/CS)=0x03"},
      {"GPIO reconfigure", Rcp14(6, 2, true, false, false, 7, 0, Bytes({0, 6, 1, 2, 3}), 3), false,
       "Write Request", "", "Write Semantics (evt[2:0])=Reconfigure (direction mask) (7)"},
      {"GPIO OR", Rcp14(6, 3, true, false, false, 1, 0, Bytes({0, 0, 0, 5})), false, "Write Request",
       "OR 0x00000005", "Pin Mask=0x00000005\n  High / set pins=IO0, IO2"},
      {"SPI read", Rcp14(5, 4, false, false, false, 2, 16, Bytes({1, 2, 3, 4})), false, "Read Request",
       "ch2 tx 4 B, read 16 B", "Transfer Length=16 byte(s)"},
      {"SPI response", Rcp14(5, 4, false, true, false, 2, 0, Bytes({9, 9}), 2), true, "Read Response",
       "ch2 rx 2 B", "POCI (MISO) Data=09 09"},
      {"I2C write", Rcp14(8, 5, true, false, false, 0, 0, Bytes({0xA0, 1, 2}), 1), false, "Write Request",
       "addr 0x50 write 2 B", "Target Address=0x50 (8-bit byte 0xA0, W)\nWrite Data=01 02"},
      {"EP0 register read", Rcp14(0, 6, false, false, false, 0, 14, Bytes({0, 0})), false, "Read Request",
       "register 0x0000", "Start Address=0x0000"},
      {"EP0 short response", Rcp14(0, 6, false, true, false, 0, 0, QByteArray(13, 1), 3), true,
       "Read Response", "", "Payload=01 01"},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(Ntscf(c.message), c.response ? kClient : kNode, c.response ? kNode : kClient);
    ASSERT_EQ(d.frame.acf_messages.size(), 1) << c.what;
    const AcfMessage& m = d.frame.acf_messages.first();
    EXPECT_TRUE(m.is_rcp) << c.what;
    EXPECT_EQ(m.MessageName().toStdString(), c.name) << c.what;
    EXPECT_EQ(m.summary.toStdString(), c.summary) << c.what;
    EXPECT_TRUE(d.lines.contains(QString::fromLatin1(c.contains))) << c.what << "\n" << d.lines.toStdString();
    EXPECT_TRUE(d.frame.HasRcpMessage());
  }
  QByteArray seventy = Bytes({0, 0x10});
  for (int i = 0; i < 70; ++i) seventy.append(char(i));
  const Decoded listing = Decode(Ntscf(Rcp14(5, 2, true, false, false, 7, 0, seventy)));
  EXPECT_EQ(listing.lines.count(QStringLiteral("\n  0x")), 64);
  EXPECT_TRUE(listing.lines.contains(QStringLiteral("  0x004F=")));
  EXPECT_FALSE(listing.lines.contains(QStringLiteral("  0x0050=")));

  const Decoded ep0 = Decode(Ntscf(Rcp14(0, 9, false, false, false, 0, 2, Bytes({0, 8}))));
  EXPECT_EQ(ep0.frame.acf_messages[0].InfoText(),
            QStringLiteral("EP0 Read Request bus 0 txn 9: register 0x0008"));
  const Decoded named = Decode(Ntscf(Rcp14(5, 4, false, false, false, 2, 16, Bytes({1, 2, 3, 4}))));
  EXPECT_EQ(named.frame.acf_messages[0].InfoText(),
            QStringLiteral("SPI \"flash\" Read Request bus 5 txn 4: ch2 tx 4 B, read 16 B"));

  // A type-13 message carries its timestamp; mtv 0 says it is not valid.
  QByteArray gbb =
      Bytes({(13 << 1), 5, 0, 5, 0x20, 1, 0, 4}) + Bytes({0, 0, 0, 0, 0, 0, 1, 0}) + Bytes({1, 2, 3, 4});
  const Decoded stamped = Decode(Ntscf(gbb));
  EXPECT_EQ(stamped.frame.acf_messages[0].message_timestamp, 256u);
  EXPECT_TRUE(stamped.lines.contains(QStringLiteral("Message Timestamp=256 (mtv 0: not valid)")));
}

TEST_F(RcpTest, Ep0TrackerFindsTheEndpointsOfTheEpIdMap) {
  auto message = [](bool rsp, int txn, const QByteArray& payload, bool err = false, int ack_evt = 0) {
    AcfMessage m;
    m.is_rcp = true;
    m.rsp = rsp;
    m.err = err;
    m.ack_evt = uint8_t(ack_evt);
    m.transaction_num = uint8_t(txn);
    m.payload = payload;
    return m;
  };
  // Registers 0..63: vendor/device at 8..11, table at 0x100 (size 0),
  // EP-ID map at 0x40 with 3 entries.
  QByteArray low(64, 0);
  low[8] = 0x12;
  low[9] = 0x34;
  low[11] = 0x01;
  low[36] = 0x01;  // config table start 0x0100
  low[40] = 0x00;
  low[41] = 0x40;  // EP-ID map start
  low[42] = 3;
  const QByteArray map = Bytes({1, 1, 0, 0x20, 1, 2, 0, 0x40, 0, 3, 0, 0x60});  // bus 1, bus 2, then end
  QByteArray table(48, 0);
  table[12] = 2;   // EP1 GPIO
  table[24] = 14;  // EP2 unknown code: not reported

  RcpEp0Tracker tracker;
  tracker.Track(kNode, kClient, message(false, 1, Be16(0)), 10);
  tracker.Track(kClient, kNode, message(true, 1, low), 11);
  tracker.Track(kNode, kClient, message(false, 2, Be16(0x40)), 12);
  tracker.Track(kClient, kNode, message(true, 2, map), 13);
  tracker.Track(kNode, kClient, message(false, 3, Be16(0x100)), 14);
  tracker.Track(kClient, kNode, message(true, 3, table, true), 15);       // error: ignored
  tracker.Track(kClient, kNode, message(true, 3, table, false, 15), 16);  // acknowledge: ignored
  EXPECT_TRUE(tracker.DiscoverEndpoints().isEmpty()) << "config table not read yet";
  tracker.Track(kClient, kNode, message(true, 9, table), 17);  // no pending request
  EXPECT_TRUE(tracker.DiscoverEndpoints().isEmpty());
  tracker.Track(kClient, kNode, message(true, 3, table), 18);
  const QVector<RcpDiscoveredEndpoint> found = tracker.DiscoverEndpoints();
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].node, QStringLiteral("0004A3112233"));
  EXPECT_EQ(found[0].bus_id, 1);
  EXPECT_EQ(found[0].ep_number, 1);
  EXPECT_EQ(found[0].type_name, QStringLiteral("GPIO"));
  EXPECT_EQ(found[0].description, QStringLiteral("vendor 0x1234 device 0x0001"));
  EXPECT_EQ(found[0].row, 18);
  EXPECT_EQ(FormatNodeDashed(found[0].node), kNode);

  RcpEp0Tracker partial;
  partial.Track(kNode, kClient, message(false, 1, Be16(0)), 1);
  partial.Track(kClient, kNode, message(true, 1, low.left(41)), 2);
  partial.images[QStringLiteral("0004A3112233")][42] = 3;
  EXPECT_TRUE(partial.DiscoverEndpoints().isEmpty()) << "register 41 unknown";
}

TEST_F(RcpTest, RandomAcfBytesStayInBounds) {
  Write(
      R"({"endpoints":[{"bus_id":1,"type":"GPIO"},{"bus_id":2,"type":"SPI"},{"bus_id":3,"type":"I2C"},{"bus_id":4,"type":"PWM_OUT"}]})");
  QRandomGenerator rng(1722);
  EthFrameInfo f;
  for (int i = 0; i < 20000; ++i) {
    QByteArray data(int(rng.bounded(120)), Qt::Uninitialized);
    for (char& c : data) c = char(rng.bounded(256));
    if (!data.isEmpty()) data[0] = char(rng.bounded(2) ? 0x82 : 0x05);
    if (data.size() > 14 && rng.bounded(2)) data[12] = char((rng.bounded(2) ? 13 : 14) << 1);
    if (data.size() > 15 && rng.bounded(2)) data[15] = char(rng.bounded(5));
    const QByteArray exact(data.constData(), data.size());
    f.Decode(kNode, kClient, 0x22F0, exact);
    for (const AcfMessage& m : f.acf_messages) EXPECT_LE(int64_t(m.offset) + m.length, exact.size());
    QString html;
    f.DetailHtml(html);
  }
}

}  // namespace

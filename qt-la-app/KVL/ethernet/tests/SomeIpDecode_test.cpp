#include "ethernet/dissect/SomeIpDecode.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/tests/EthTestBytes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;
using ethtest::SomeIpHeader;

struct Decoded {
  bool ok = false;
  SomeIpMessage message;
  int consumed = -1;
};

Decoded Decode(const QByteArray& bytes, bool over_udp = false) {
  Decoded d;
  d.ok = ParseSomeIpMessage(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), over_udp,
                            d.message, d.consumed);
  return d;
}

QByteArray SdEntry(uint8_t type, uint8_t index1, uint8_t counts, uint16_t service, uint16_t instance,
                   uint32_t ttl = 3, uint32_t last = 0) {
  return Bytes({type, index1, 0, counts}) + Be16(service) + Be16(instance) + Bytes({1}) +
         Bytes({int(ttl >> 16 & 0xFF), int(ttl >> 8 & 0xFF), int(ttl & 0xFF)}) + Be32(last);
}

QByteArray Ipv4Option(uint8_t type, uint16_t length = 9) {
  QByteArray option = Be16(length) + Bytes({type, 0, 192, 168, 0, 7, 0, 0x11}) + Be16(30501);
  option += QByteArray(length - 9, 0);
  return option;
}

// An SD message: header + flags + entries + options, Length consistent
// unless `length` is given.
QByteArray Sd(const QByteArray& entries, const QByteArray& options, uint16_t client = 0, uint16_t session = 1,
              uint8_t flags = 0xC0, int64_t entries_length = -1) {
  const uint32_t e = entries_length < 0 ? uint32_t(entries.size()) : uint32_t(entries_length);
  const QByteArray body =
      Bytes({flags, 0, 0, 0}) + Be32(e) + entries + Be32(uint32_t(options.size())) + options;
  return SomeIpHeader(0xFFFF, 0x8100, uint32_t(8 + body.size()), client, session, 1, 1, 0x02, 0) + body;
}

TEST(SomeIpDecode, GateRefusesWhatIsNotSomeIp) {
  EXPECT_FALSE(Decode(QByteArray(15, 0)).ok);
  EXPECT_FALSE(Decode(SomeIpHeader(1, 1, 8, 1, 1, 2)).ok);
  for (uint8_t type : {0x60, 0x61, 0x62, 0xE0, 0xE1, 0x03, 0x10})
    EXPECT_FALSE(Decode(SomeIpHeader(1, 1, 8, 1, 1, 1, 1, type)).ok) << int(type);
  const Decoded plain = Decode(SomeIpHeader(0x1234, 0x8001, 8));
  ASSERT_TRUE(plain.ok);
  EXPECT_TRUE(plain.message.notes.isEmpty());
  EXPECT_TRUE(plain.message.payload.isEmpty());
  EXPECT_EQ(plain.consumed, 16);
  EXPECT_TRUE(plain.message.is_event);
  EXPECT_EQ(plain.message.message_id, 0x12348001u);
  EXPECT_EQ(plain.message.request_id, 0x00010001u);
}

TEST(SomeIpDecode, HeaderRulesBecomeNotes) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool over_udp;
    QStringList notes;
    int size;
  } cases[] = {
      {"Length beyond the packet",
       SomeIpHeader(1, 1, 100) + QByteArray(24, 0),
       false,
       {"Length field says the message is 108 bytes but only 40 are in this packet"},
       40},
      {"Length below 8",
       SomeIpHeader(1, 1, 4) + QByteArray(4, 0),
       false,
       {"Length field (4) is smaller than the 8-byte minimum"},
       20},
      {"TP flag without room for the TP header",
       SomeIpHeader(1, 1, 11, 1, 1, 1, 1, 0x20) + QByteArray(3, 0),
       false,
       {"The message has the TP flag but is too short for the 4-byte TP header"},
       19},
      {"TP segment not a multiple of 16",
       SomeIpHeader(1, 1, 12 + 1000, 1, 1, 1, 1, 0x20) + Be32(0x11) + QByteArray(1000, 0),
       false,
       {"Segment length (1000 bytes) is not a multiple of 16, but more segments follow (PRS_SOMEIP_00729)"},
       1020},
      {"TP at the UDP limit",
       SomeIpHeader(1, 1, 12 + 1392, 1, 1, 1, 1, 0x20) + Be32(0x10) + QByteArray(1392, 0),
       true,
       {},
       1412},
      {"TP above the UDP limit",
       SomeIpHeader(1, 1, 12 + 1408, 1, 1, 1, 1, 0x20) + Be32(0x10) + QByteArray(1408, 0),
       true,
       {"The UDP payload is 1408 bytes, above the 1392-byte limit"},
       1428},
      {"plain above the UDP limit",
       SomeIpHeader(1, 1, 8 + 1401) + QByteArray(1401, 0),
       true,
       {"The UDP payload is 1401 bytes, above the 1400-byte limit"},
       1417},
      {"no limit over TCP", SomeIpHeader(1, 1, 8 + 1401) + QByteArray(1401, 0), false, {}, 1417},
      {"request with a return code",
       SomeIpHeader(1, 1, 8, 1, 1, 1, 1, 0x00, 0x01),
       false,
       {"Return Code is 0x01 but a request/notification must carry 0x00 (E_OK)"},
       16},
      {"error with E_OK",
       SomeIpHeader(1, 1, 8, 1, 1, 1, 1, 0x81, 0x00),
       false,
       {"An ERROR message must not carry Return Code 0x00 (E_OK)"},
       16},
      {"response with any code", SomeIpHeader(1, 1, 8, 1, 1, 1, 1, 0x80, 0x3A), false, {}, 16},
      {"SD id with a TP type",
       SomeIpHeader(0xFFFF, 0x8100, 12, 0, 1, 1, 1, 0x22) + Be32(0),
       false,
       {"Uses the SD Message ID 0xFFFF8100 but its header is not a valid SD header (SD requires Protocol "
        "Version 1, "
        "Interface Version 1, Message Type NOTIFICATION, Return Code E_OK)"},
       20},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.bytes, c.over_udp);
    ASSERT_TRUE(d.ok) << c.what;
    EXPECT_EQ(d.message.notes.join(QLatin1Char('\n')).toStdString(),
              c.notes.join(QLatin1Char('\n')).toStdString())
        << c.what;
    EXPECT_EQ(d.message.size, c.size) << c.what;
    EXPECT_EQ(d.consumed, c.size) << c.what;
  }
  const Decoded tp = Decode(SomeIpHeader(1, 1, 12 + 16, 1, 1, 1, 1, 0x20) + Be32(0x31) + QByteArray(16, 'x'));
  EXPECT_TRUE(tp.message.has_tp);
  EXPECT_EQ(tp.message.tp_offset, 0x30u);
  EXPECT_TRUE(tp.message.tp_more);
  EXPECT_EQ(tp.message.payload, QByteArray(16, 'x'));
  const Decoded short_tp = Decode(SomeIpHeader(1, 1, 11, 1, 1, 1, 1, 0x20) + QByteArray("abc"));
  EXPECT_FALSE(short_tp.message.has_tp);
  EXPECT_EQ(short_tp.message.payload, QByteArray("abc"));
  EXPECT_FALSE(Decode(SomeIpHeader(0xFFFF, 0x8100, 12, 0, 1, 1, 1, 0x22) + Be32(0)).message.is_sd);
  EXPECT_TRUE(Decode(SomeIpHeader(0xFFFF, 0x8100, 12, 0, 1, 1, 1, 0x22) + Be32(0)).message.payload.isEmpty());
}

TEST(SomeIpDecode, ServiceDiscoveryRules) {
  const QByteArray offer = SdEntry(0x01, 0, 0x00, 0x1234, 1);
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList notes;
  } cases[] = {
      {"header fields",
       Sd(QByteArray(), QByteArray(), 1, 0, 0x80),
       {"SD Client ID is 0x0001 (PRS_SOMEIPSD expects 0x0000)",
        "SD Session ID is 0x0000 (it starts at 0x0001)", "The Unicast flag is not set (PRS_SOMEIPSD_00540)"}},
      {"entries not a multiple of 16",
       Sd(offer + offer.left(8) + offer.left(16), QByteArray()),
       {"Entries Length (40) is not a multiple of 16"}},
      {"message ends after the entries",
       Sd(offer, QByteArray()).left(16 + 8 + 16),
       {"Length field says the message is 44 bytes but only 40 are in this packet",
        "The Options Length field is missing (the message ends after the entries)"}},
      {"option run past the options",
       Sd(SdEntry(0x01, 2, 0x30, 1, 1), Ipv4Option(0x04) + Ipv4Option(0x14)),
       {"Entry[0] option run 1 refers to option(s) 2..4 but only 2 option(s) were decoded"}},
      {"eventgroup with instance 0xFFFF",
       Sd(SdEntry(0x06, 0, 0, 1, 0xFFFF) + SdEntry(0x00, 0, 0, 1, 0xFFFF), QByteArray()),
       {"Entry[0] is an Eventgroup entry with Instance ID 0xFFFF (not allowed)"}},
      {"SD endpoint in second place",
       Sd(SdEntry(0x01, 0, 0x20, 1, 1), Ipv4Option(0x04) + Ipv4Option(0x24)),
       {"Option[1] (IPv4 SD Endpoint) must be the first option in the options array (PRS_SOMEIPSD_00651)",
        "Entry[0] references Option[1], an SD Endpoint option (not allowed, PRS_SOMEIPSD_00548)"}},
      {"endpoint with Length 10",
       Sd(QByteArray(), Ipv4Option(0x04, 10)),
       {"Option[0] (IPv4 Endpoint) has Length 10 but the specification requires 9"}},
      {"option Length 0 stops the walk",
       Sd(QByteArray(), Be16(0) + Bytes({0x01, 0}) + QByteArray(5, 0)),
       {"Option[0] has an invalid Length (0)"}},
      {"stray bytes after the last option",
       Sd(QByteArray(), Ipv4Option(0x04) + Bytes({1, 2, 3})),
       {"3 byte(s) at the end of the options array do not form a complete option"}},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.bytes);
    ASSERT_TRUE(d.ok) << c.what;
    EXPECT_TRUE(d.message.is_sd) << c.what;
    EXPECT_EQ(d.message.notes.join(QLatin1Char('\n')).toStdString(),
              c.notes.join(QLatin1Char('\n')).toStdString())
        << c.what;
  }

  const Decoded two = Decode(Sd(offer + offer.left(8) + offer.left(16), QByteArray()));
  EXPECT_EQ(two.message.entries.size(), 2);
  EXPECT_EQ(two.message.entries_length, 40u);

  // Entries Length beyond the bytes: reduced, then checked again.
  QByteArray big = Sd(offer, QByteArray(), 0, 1, 0xC0, 100);
  const Decoded reduced = Decode(big);
  ASSERT_GE(reduced.message.notes.size(), 2);
  EXPECT_EQ(reduced.message.notes[0],
            QStringLiteral("Entries Length (100) is larger than the 20 byte(s) present"));
  EXPECT_EQ(reduced.message.notes[1], QStringLiteral("Entries Length (20) is not a multiple of 16"));
  EXPECT_EQ(reduced.message.entries_length, 20u);

  const Decoded named = Decode(Sd(QByteArray(), Ipv4Option(0x04) + Be16(2) + Bytes({0x05, 0, 9})));
  ASSERT_EQ(named.message.options.size(), 2);
  EXPECT_EQ(named.message.options[0].value, QStringLiteral("192.168.0.7, UDP port 30501"));
  EXPECT_EQ(named.message.options[1].name, QStringLiteral("Option 0x05"));
  EXPECT_TRUE(named.message.options[1].value.isEmpty());
  EXPECT_TRUE(named.message.notes.isEmpty());

  const QByteArray config = Be16(1 + 5 + 3 + 1) + Bytes({0x01, 0, 4, 'a', '=', '1', '0', 2, 'b', 'c', 0});
  const Decoded configured = Decode(Sd(QByteArray(), config));
  ASSERT_EQ(configured.message.options.size(), 1);
  EXPECT_EQ(configured.message.options[0].value, QStringLiteral("a=10; bc"));
}

TEST(SomeIpDecode, OptionWalkStopsAtSixtyFourAndAtHugeLengths) {
  QByteArray options;
  for (int i = 0; i < 70; ++i) options += Be16(5) + Bytes({0x02, 0, 0, 1, 0, 2});
  const Decoded d = Decode(Sd(QByteArray(), options));
  EXPECT_EQ(d.message.options.size(), 64);
  EXPECT_EQ(d.message.options[0].value, QStringLiteral("priority 1, weight 2"));

  QVector<SomeIpSdOption> none;
  QStringList notes;
  const QByteArray bytes = Be16(5) + Bytes({0x02, 0, 0, 1, 0, 2});
  DecodeSomeIpSdOptions(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), 0x80000000u, none,
                        notes);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_TRUE(notes.isEmpty());
}

TEST(SomeIpDecode, RandomBytesStayWithinTheMessage) {
  QRandomGenerator rng(30490);
  for (int i = 0; i < 20000; ++i) {
    QByteArray bytes(16 + int(rng.bounded(120)), Qt::Uninitialized);
    for (char& c : bytes) c = char(rng.bounded(256));
    bytes[12] = 1;
    bytes[14] = char(rng.bounded(2) ? 0x02 : 0x20);
    if (rng.bounded(2)) {
      bytes[0] = bytes[1] = char(0xFF);
      bytes[2] = char(0x81);
      bytes[3] = 0;
      bytes[13] = 1;
      bytes[15] = 0;
    }
    const QByteArray exact(bytes.constData(), bytes.size());
    const Decoded d = Decode(exact, rng.bounded(2));
    ASSERT_TRUE(d.ok);
    EXPECT_LE(d.consumed, exact.size());
    EXPECT_LE(d.message.options.size(), 64);
  }
}

}  // namespace

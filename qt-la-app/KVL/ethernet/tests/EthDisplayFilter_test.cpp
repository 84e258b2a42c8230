#include "ethernet/filter/EthDisplayFilter.h"
#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "ethernet/filter/EthFilterFields.h"
#include "ethernet/filter/EthFilterFrame.h"
#include "ethernet/tests/EthTestBytes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

struct CompileCase {
  const char* text;
  const char* error;  // empty: accepted
};

TEST(EthDisplayFilterCompile, MessagesAndPositions) {
  const CompileCase cases[] = {
      {"ip.ttl==64", ""},
      {"ip.ttl = 64", "Unexpected character '=' at position 8"},
      {"\"abc", "Unterminated string starting at position 1"},
      {"eth.src contains 02", "'contains' cannot be used with field 'eth.src' (at position 9)"},
      {"udp.port in {}", "The set after 'in' is empty (at position 10)"},
      {"udp.port in {1 2", "Missing '}' (at position 17)"},
      {"udp.port in 1", "Expected '{' after 'in' (at position 13)"},
      {"udp.port in {1 ==}", "A number is expected (at position 16)"},
      {"ip.ttl == -1", "Invalid number '-1' (use decimal or 0x hex) (at position 11)"},
      {"ip.ttl == -1 && (", "Invalid number '-1' (use decimal or 0x hex) (at position 11)"},
      {"ip.ttl == 0x", "Invalid number '0x' (use decimal or 0x hex) (at position 11)"},
      {"ip.ttl == 18446744073709551616",
       "Invalid number '18446744073709551616' (use decimal or 0x hex) (at position 11)"},
      {"ip.ttl == \"5\"", "A number is expected (at position 11)"},
      {"ip.ttl ==", "A value is expected after '==' (at position 10)"},
      {"ip.ttl == 0X40", ""},
      {"eth.dst == 02-00-1B-5E-00-01", ""},
      {"eth.dst == 2:0:1b:5e:0:1",
       "Invalid MAC address '2:0:1b:5e:0:1' (use 02:00:ac:5e:00:01) (at position 12)"},
      {"ip.src == 10.0.0.0/33",
       "Invalid IPv4 address '10.0.0.0/33' (use 192.168.2.1 or 192.168.0.0/16) (at position 11)"},
      {"ip.src == 10.0.0",
       "Invalid IPv4 address '10.0.0' (use 192.168.2.1 or 192.168.0.0/16) (at position 11)"},
      {"ip.dst == 0.0.0.0/0", ""},
      {"ipv6.src == ::/129", "Invalid IPv6 address '::/129' (use fe80::1 or ff02::/16) (at position 13)"},
      {"ipv6.src == 1::2::3", "Invalid IPv6 address '1::2::3' (use fe80::1 or ff02::/16) (at position 13)"},
      {"ipv6.src == 1:2:3:4:5:6:7",
       "Invalid IPv6 address '1:2:3:4:5:6:7' (use fe80::1 or ff02::/16) (at position 13)"},
      {"ipv6.src == ::", ""},
      {"ipv6.dst == ff02::/16", ""},
      {"data contains \"\"", "The string is empty (at position 15)"},
      {"data == 0x0102ab", ""},
      {"data == 01:02:ab", ""},
      {"data == \"GET\"", ""},
      {"data == 123", "Invalid byte string '123' (use 01:02:ab, 0x0102ab or \"text\") (at position 9)"},
      {"data > 01", "'>' cannot be used with field 'data' (at position 6)"},
      {"tcp udp", "Unexpected 'udp' (at position 5)"},
      {"(tcp", "Missing ')' (at position 5)"},
      {"tcp &&", "The expression ends where a field name is expected (at position 7)"},
      {"== 5", "Expected a field name, found '==' (at position 1)"},
      {"\"x\"", "Expected a field name, found 'x' (at position 1)"},
      {"foo.bar", "Unknown field 'foo.bar' (at position 1)"},
      {"tcp == 1", "'==' cannot be used with field 'tcp' (at position 5)"},
      {"NOT Tcp AND Udp", ""},
      {"a & b", "Unexpected character '&' at position 3"},
      {"vlan.id", ""},
      {"udp.port in {1, 2, 3}", ""},
  };
  for (const CompileCase& c : cases) {
    EthDisplayFilterExpr expr;
    QString error;
    const bool ok = expr.Parse(QString::fromUtf8(c.text), error);
    EXPECT_EQ(ok, *c.error == 0) << c.text;
    EXPECT_EQ(error.toStdString(), c.error) << c.text;
    if (!ok) {
      EXPECT_EQ(expr.root, -1) << c.text;
      EXPECT_TRUE(expr.nodes.isEmpty()) << c.text;
      EXPECT_FALSE(expr.needs_decode || expr.needs_payload) << c.text;
    }
  }
}

// The tree in node order, e.g. "or(a, and(b, c))".
QString Tree(const EthDisplayFilterExpr& expr, int index) {
  const EthFilterNode& n = expr.nodes[index];
  switch (n.kind) {
    case EthFilterNode::Or:
      return QStringLiteral("or(%1, %2)").arg(Tree(expr, n.left), Tree(expr, n.right));
    case EthFilterNode::And:
      return QStringLiteral("and(%1, %2)").arg(Tree(expr, n.left), Tree(expr, n.right));
    case EthFilterNode::Not:
      return QStringLiteral("not(%1)").arg(Tree(expr, n.left));
    default:
      return QLatin1String(EthFilterFieldAt(n.field).name);
  }
}

TEST(EthDisplayFilterCompile, PrecedenceAndNeeds) {
  const struct {
    const char* text;
    const char* tree;
    bool decode;
    bool payload;
  } cases[] = {
      {"tcp || udp && ip", "or(tcp, and(udp, ip))", true, true},
      {"NOT Tcp AND Udp", "and(not(tcp), udp)", true, true},
      {"!!tcp", "not(not(tcp))", true, true},
      {"(tcp or udp) and ip", "and(or(tcp, udp), ip)", true, true},
      {"eth.src == 02:00:1b:5e:00:01 && data.len > 100", "and(eth.src, data.len)", false, true},
      {"eth.type == 0x22f0", "eth.type", false, false},
      {"llc", "llc", false, true},
  };
  for (const auto& c : cases) {
    EthDisplayFilterExpr expr;
    QString error;
    ASSERT_TRUE(expr.Parse(QString::fromLatin1(c.text), error)) << c.text << error.toStdString();
    EXPECT_EQ(Tree(expr, expr.root).toStdString(), c.tree) << c.text;
    EXPECT_EQ(bool(expr.needs_decode), c.decode) << c.text;
    EXPECT_EQ(bool(expr.needs_payload), c.payload) << c.text;
    for (int i = 0; i < expr.nodes.size(); ++i) {
      EXPECT_LT(expr.nodes[i].left, i) << "children precede their parent";
      EXPECT_LT(expr.nodes[i].right, i);
    }
  }
  EthDisplayFilterExpr hex;
  QString error;
  ASSERT_TRUE(hex.Parse(QStringLiteral("ip.ttl == 0X40"), error));
  EXPECT_EQ(hex.nodes[hex.root].value, 64u);
}

TEST(EthDisplayFilterCompile, HolderKeepsTheAcceptedTextAndLength) {
  EthDisplayFilter filter;
  char buffer[256] = {};
  QString error;
  EXPECT_TRUE(filter.Compile(QStringLiteral("  udp  "), buffer, sizeof buffer, error));
  EXPECT_STREQ(buffer, "udp");
  ASSERT_NE(filter.Snapshot(), nullptr);

  EXPECT_FALSE(filter.Compile(QStringLiteral("udp =="), buffer, sizeof buffer, error));
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(filter.Snapshot(), nullptr);

  const QString longest = QStringLiteral("tcp") + QString(248, QLatin1Char(' ')) + QStringLiteral("&&ip");
  ASSERT_EQ(longest.size(), 255);
  EXPECT_TRUE(filter.Compile(longest, buffer, sizeof buffer, error)) << error.toStdString();
  EXPECT_EQ(strlen(buffer), 255u);
  EXPECT_FALSE(filter.Compile(longest + QStringLiteral("x"), buffer, sizeof buffer, error));
  EXPECT_EQ(error, QStringLiteral("The expression is too long (at most 255 characters)"));
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(filter.Snapshot(), nullptr);

  EXPECT_TRUE(filter.Compile(QString(), buffer, sizeof buffer, error));
  EXPECT_EQ(filter.Snapshot(), nullptr);

  strcpy(buffer, "ip.ttl > 3");
  filter.CompileFromBuffer(buffer, sizeof buffer);
  ASSERT_NE(filter.Snapshot(), nullptr);
  EXPECT_STREQ(buffer, "ip.ttl > 3");

  const QStringList help = EthDisplayFilterFieldHelp();
  ASSERT_EQ(help.size(), 72);
  EXPECT_EQ(help.first(), QStringLiteral("eth - Ethernet frame (always present)"));
  EXPECT_EQ(help.last(), QStringLiteral("rcp.err - RCP err (1 = error response)"));
}

// A snapshot outlives a Compile that replaces it on another thread.
TEST(EthDisplayFilterCompile, SnapshotSurvivesACompileOnAnotherThread) {
  EthDisplayFilter filter;
  char buffer[256] = {};
  QString error;
  ASSERT_TRUE(filter.Compile(QStringLiteral("eth"), buffer, sizeof buffer, error));
  std::atomic<bool> stop{false};
  std::thread compiler([&] {
    char own[256];
    QString e;
    for (int i = 0; i < 2000; ++i)
      filter.Compile(i % 2 ? QStringLiteral("data.len > 3") : QStringLiteral("eth"), own, sizeof own, e);
    stop = true;
  });
  EthFilterFrame frame;
  frame.payload = QByteArray(10, 0);
  int evaluations = 0;
  // Evaluate while the compiler runs, and a few times at least: on a busy
  // machine the compiler thread may finish before the first snapshot.
  while (!stop || evaluations < 100) {
    const auto snapshot = filter.Snapshot();
    if (snapshot) {
      EXPECT_TRUE(snapshot->Matches(frame));
      ++evaluations;
    }
  }
  compiler.join();
  EXPECT_GT(evaluations, 0);
}

TEST(EthDisplayFilterCompile, RandomTokenSoupNeverCrashes) {
  static const char* const kTokens[] = {"ip",       "udp.port", "in",       "{",          "}",
                                        "(",        ")",        "==",       "!=",         "<",
                                        ">=",       "&&",       "||",       "!",          "not",
                                        "and",      "or",       "contains", "\"",         "\"x\"",
                                        "0x1F",     "-1",       "::",       "10.0.0.1/8", "02:00:00:00:00:01",
                                        "data",     ",",        "=",        "~",          "é",
                                        "ipv6.addr"};
  QRandomGenerator rng(140);
  for (int i = 0; i < 5000; ++i) {
    QString text;
    const int count = int(rng.bounded(12));
    for (int k = 0; k < count; ++k) {
      text += QString::fromUtf8(kTokens[rng.bounded(int(std::size(kTokens)))]);
      if (rng.bounded(3)) text += QLatin1Char(' ');
    }
    text = text.trimmed();
    EthDisplayFilterExpr expr;
    QString error;
    if (expr.Parse(text, error)) continue;
    if (error.startsWith(QLatin1String("Unterminated")) ||
        error.startsWith(QLatin1String("Unexpected character")))
      continue;
    const int at = error.lastIndexOf(QLatin1String("(at position "));
    ASSERT_GE(at, 0) << error.toStdString();
    const int position = error.mid(at + 13).chopped(1).toInt();
    EXPECT_GE(position, 1) << text.toStdString();
    EXPECT_LE(position, text.size() + 1) << text.toStdString();
  }
}

EthFilterFrame Frame(uint16_t type, const QByteArray& payload) {
  EthFilterFrame frame;
  frame.dst = 0x02001B5E0001ull;
  frame.src = 0x020000000002ull;
  frame.type_or_length = type;
  frame.payload = payload;
  return frame;
}

EthFilterFrame Udp(uint16_t src_port, uint16_t dst_port, const QByteArray& payload, uint8_t ttl = 64) {
  QByteArray ip = ethtest::Ipv4Header(17, 28 + payload.size());
  ip[8] = char(ttl);
  ip[12] = char(192);
  ip[13] = char(168);
  ip[14] = 1;
  ip[15] = 1;
  return Frame(0x0800, ip + ethtest::UdpHeader(src_port, dst_port, payload.size()) + payload);
}

EthFilterFrame Ipv6Udp(const QByteArray& src, const QByteArray& dst) {
  const QByteArray udp = ethtest::UdpHeader(1, 2, 0);
  return Frame(0x86DD, Be32(0x60000000) + Be16(8) + Bytes({17, 5}) + src + dst + udp);
}

QByteArray V6(std::initializer_list<int> groups) {
  QByteArray out;
  for (int g : groups) out += Be16(uint32_t(g));
  return out;
}

bool Match(const char* text, const EthFilterFrame& frame) {
  EthDisplayFilterExpr expr;
  QString error;
  EXPECT_TRUE(expr.Parse(QString::fromUtf8(text), error)) << text << ": " << error.toStdString();
  return expr.Matches(frame);
}

TEST(EthDisplayFilterMatch, FieldsAndOperators) {
  const EthFilterFrame arp = Frame(0x0806, QByteArray(28, 0));
  const EthFilterFrame udp =
      Udp(40000, 30490,
          ethtest::SomeIp(0x1234, 1, QByteArray(4, 0)) + ethtest::SomeIp(0xFFFF, 2, QByteArray(4, 0)));
  QByteArray later_fragment_icmp = ethtest::Ipv4Header(1, 28, 5, 1) + Bytes({8, 0, 0, 0, 0, 0, 0, 0});
  QByteArray short_header_icmp = ethtest::Ipv4Header(1, 28, 4) + Bytes({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const EthFilterFrame icmp = Frame(0x0800, ethtest::Ipv4Header(1, 28) + Bytes({8, 0, 0, 0, 0, 0, 0, 0}));
  const EthFilterFrame tagged =
      Frame(0x8100, Bytes({0x20, 7, 0x08, 0x00}) + ethtest::Ipv4Header(17, 28) + ethtest::UdpHeader(1, 2, 0));
  const EthFilterFrame control = Frame(0x22F0, Bytes({0x82, 0x80, 3, 0}) + QByteArray(20, 0));
  const EthFilterFrame aaf =
      Frame(0x22F0, Bytes({0x02, 0x81, 3, 0}) + QByteArray(12, 0) + Bytes({2, 0x50, 2, 24, 0, 4, 0, 0}));
  const EthFilterFrame multicast =
      Ipv6Udp(V6({0xfe80, 0, 0, 0, 0, 0, 0, 1}), V6({0xff02, 0, 0, 0, 0, 0, 0, 0xfb}));

  const struct {
    const char* text;
    const EthFilterFrame& frame;
    bool match;
  } cases[] = {
      {"ip.ttl != 5", arp, false},
      {"not ip.ttl == 5", arp, true},
      {"ip.addr == 192.168.0.0/16", udp, true},
      {"ip.addr == 10.0.0.0/8", udp, true},
      {"ip.addr != 192.168.1.1", udp, false},
      {"ip.src == 0.0.0.0/0", udp, true},
      {"ip.src == 0.0.0.0/0", arp, false},
      {"udp.port in {30490 30501}", udp, true},
      {"udp.port in {30491, 30501}", udp, false},
      {"udp.dstport >= 30490 && udp.srcport < 40001", udp, true},
      {"someip.serviceid == 0xFFFF", udp, true},
      {"someip.serviceid != 0x1234", udp, false},
      {"someipsd", udp, false},
      {"eth.type == 0x8100", tagged, true},
      {"vlan.etype == 0x0800", tagged, true},
      {"vlan.id == 7 && vlan.priority == 1", tagged, true},
      {"eth.len", Frame(0, QByteArray(10, 0)), false},
      {"llc", Frame(2, Bytes({0x42, 0x42})), false},
      {"llc.dsap == 0x42", Frame(3, Bytes({0x42, 0x43, 3})), true},
      {"avtp.subtype == 0x82", control, true},
      {"avtp.seq", control, false},
      {"avtp.seq == 3 && aaf.sample_rate == 48000 && aaf.channels == 2", aaf, true},
      {"icmp.type == 8", icmp, true},
      {"icmp", Frame(0x0800, later_fragment_icmp), false},
      {"icmp", Frame(0x0800, short_header_icmp), false},
      {"ipv6.addr == ff02::/16", multicast, true},
      {"ipv6.src == fe80::1", multicast, true},
      {"ipv6.src != fe80::1", arp, false},
      {"ipv6.dst in {ff02::1 ff02::fb}", multicast, true},
      {"ipv6.dst == ff02::/15", multicast, true},
      {"data contains \"GET\"", Frame(0x0800, QByteArray("xxGETyy")), true},
      {"data contains 47:45:54", Frame(0x0800, QByteArray("xxGEyy")), false},
      {"data == 0x0102", Frame(0x9000, Bytes({1, 2})), true},
      {"data != 0x0102", Frame(0x9000, Bytes({1, 2})), false},
      {"eth.dst == 02:00:1b:5e:00:01", arp, true},
      {"eth.addr == 02-00-00-00-00-02", arp, true},
      {"eth.src in {02:00:1b:5e:00:01}", arp, false},
      {"eth.addr != 02:00:00:00:00:02", arp, false},
      {"data.len == 28", arp, true},
      {"arp.opcode == 0", arp, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Match(c.text, c.frame), c.match) << c.text;
}

TEST(EthDisplayFilterMatch, FieldsAboveTheHeaderAreDecodedOnlyWhenNamed) {
  EthDisplayFilterExpr expr;
  QString error;
  ASSERT_TRUE(expr.Parse(QStringLiteral("eth.src == 02:00:00:00:00:02 && data.len > 3"), error));
  EXPECT_FALSE(expr.needs_decode);
  // A frame whose payload would not even decode as what its type says.
  EXPECT_TRUE(expr.Matches(Frame(0x0800, QByteArray(5, char(0xFF)))));
  EthDisplayFilterExpr blank;
  ASSERT_TRUE(blank.Parse(QStringLiteral("   "), error));
  EXPECT_EQ(blank.root, -1);
  EXPECT_TRUE(blank.Matches(Frame(0, QByteArray())));
}

}  // namespace

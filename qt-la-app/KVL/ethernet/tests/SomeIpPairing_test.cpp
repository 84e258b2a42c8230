// SOME/IP request/response pairing, notification intervals, method
// statistics and the routing of messages to them.
#include "ethernet/tests/SomeIpAnalysisFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ethtest;

using PairingTest = SomeIpAnalysisTest;

constexpr uint16_t kService = 0x4711;

const SomeIpMethodStats* Stats(const EthRptResults& results, uint16_t service, uint16_t method) {
  for (const SomeIpMethodStats& s : results.someip_method_stats)
    if (s.service_id == service && s.method_id == method) return &s;
  return nullptr;
}

TEST_F(PairingTest, ResponseOutcomes) {
  struct Case {
    uint8_t type;
    uint8_t code;
    const char* status;
    const char* severity;  // nullptr: no item
  };
  const Case cases[] = {
      {0x80, 0x00, "OK", nullptr},
      {0x81, 0x00, "ERROR response, return code 0x00", "Error"},
      {0x80, 0x0A, "Response with return code 0x0A", "Warning"},
      {0x81, 0x03, "ERROR response, return code 0x03", "Error"},
  };
  // Each case under its own session ID, on its own method.
  const Hop hop;
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    const uint16_t method = uint16_t(1 + i);
    Send(hop, Msg(kService, method, 0x00, 7, 9), 1000 + i * 10000);
    Send(Reverse(hop), Msg(kService, method, c.type, 7, 9, 1, c.code), 4000 + i * 10000);
  }
  ASSERT_EQ(results.transactions.size(), 4);
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    const EthTransaction& t = results.transactions[i];
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.problem, c.severity != nullptr) << c.status;
    EXPECT_EQ(t.detail,
              QStringLiteral("UDP 0x4711 / 0x000%1, client 0x0007, session 0x0009, interface 1").arg(i + 1));
    EXPECT_EQ(t.client, "10.0.0.1:30501");
    EXPECT_EQ(t.server, "10.0.0.2:30502");
    const SomeIpMethodStats* s = Stats(results, kService, uint16_t(1 + i));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->requests, 1);
    EXPECT_EQ(s->ok_responses, c.severity ? 0 : 1) << c.status;
    EXPECT_EQ(s->error_responses, c.severity ? 1 : 0) << c.status;
    EXPECT_EQ(s->latency_count, 1);
    EXPECT_EQ(s->latency_min_ps, 3000u);
    EXPECT_EQ(s->latency_max_ps, 3000u);
    QVector<EthExpertItem> items;
    for (const EthExpertItem& item : results.expert_items)
      if (item.row == 2 * i + 2) items << item;
    if (!c.severity) {
      EXPECT_TRUE(items.isEmpty()) << c.status;
      continue;
    }
    ASSERT_EQ(items.size(), 1) << c.status;
    EXPECT_EQ(items[0].severity, c.severity);
    EXPECT_EQ(items[0].subject, "10.0.0.2:30502 -> 10.0.0.1:30501");
    EXPECT_EQ(items[0].summary, t.detail + QStringLiteral(": ") + c.status);
  }
  EXPECT_EQ(results.expert_items.size(), 3);
}

TEST_F(PairingTest, ReusedRequestIdClosesTheEarlierRequest) {
  const Hop hop;
  Send(hop, Msg(kService, 1, 0x00, 1, 5));
  Send(hop, Msg(kService, 1, 0x00, 1, 5));
  Send(Reverse(hop), Msg(kService, 1, 0x80, 1, 5));
  analyzer.Finish(LastTime());
  ASSERT_EQ(results.transactions.size(), 2);
  EXPECT_EQ(results.transactions[0].status, "No response (Request ID reused by a later request)");
  EXPECT_TRUE(results.transactions[0].problem);
  EXPECT_EQ(results.transactions[1].status, "OK");
  EXPECT_EQ(results.transactions[1].req_row, 2);
  EXPECT_EQ(results.transactions[1].resp_row, 3);
  ASSERT_EQ(results.expert_items.size(), 1);
  EXPECT_EQ(results.expert_items[0].severity, "Warning");
  EXPECT_EQ(results.expert_items[0].row, 1);
  EXPECT_EQ(
      results.expert_items[0].summary,
      "UDP 0x4711 / 0x0001, client 0x0001, session 0x0005, interface 1: No response (Request ID reused by "
      "a later request)");
  const SomeIpMethodStats* s = Stats(results, kService, 1);
  EXPECT_EQ(s->requests, 2);
  EXPECT_EQ(s->no_responses, 1);
  EXPECT_EQ(s->ok_responses, 1);
}

TEST_F(PairingTest, OrphanResponseHasNoRequestAndNoLatency) {
  const Hop hop;
  Send(Reverse(hop), Msg(kService, 2, 0x80, 1, 1));
  ASSERT_EQ(results.transactions.size(), 1);
  const EthTransaction& t = results.transactions[0];
  EXPECT_EQ(t.req_row, 0);
  EXPECT_EQ(t.req_time_ps, 0);
  EXPECT_EQ(t.resp_row, 1);
  EXPECT_EQ(t.client, "10.0.0.1:30501");
  EXPECT_EQ(t.status, "Orphan response (no matching request captured): OK");
  EXPECT_TRUE(t.problem);
  ASSERT_EQ(results.expert_items.size(), 1);
  EXPECT_EQ(results.expert_items[0].severity, "Info");
  EXPECT_EQ(results.expert_items[0].summary,
            t.detail + QStringLiteral(": response without a captured request"));
  const SomeIpMethodStats* s = Stats(results, kService, 2);
  EXPECT_EQ(s->orphan_responses, 1);
  EXPECT_EQ(s->latency_count, 0);
}

TEST_F(PairingTest, InterfaceVersionAndTransportArePartOfTheKey) {
  Hop udp;
  Hop tcp;
  tcp.tcp = true;
  Send(udp, Msg(kService, 1, 0x00, 1, 1, 1));
  Send(Reverse(udp), Msg(kService, 1, 0x80, 1, 1, 2));  // other interface version
  Send(udp, Msg(kService, 1, 0x00, 1, 2, 1));
  Send(Reverse(tcp), Msg(kService, 1, 0x80, 1, 2, 1));  // over TCP
  analyzer.Finish(LastTime());
  int orphans = 0, unanswered = 0;
  for (const EthTransaction& t : results.transactions) {
    orphans += t.status.startsWith(QLatin1String("Orphan"));
    unanswered += t.status == QLatin1String("No response");
  }
  EXPECT_EQ(orphans, 2);
  EXPECT_EQ(unanswered, 2);
}

TEST_F(PairingTest, NotificationIntervalsAndOtherKinds) {
  const Hop hop;
  Send(hop, Msg(kService, 0x8001, 0x02), 1000);
  EXPECT_EQ(Stats(results, kService, 0x8001)->interval_count, 0);
  Send(hop, Msg(kService, 0x8001, 0x02), 51000);
  Send(hop, Msg(kService, 3, 0x01), 52000);                // fire and forget
  Send(hop, Msg(kService, 4, 0x40), 53000);                // acknowledgement: counted nowhere
  Send(Reverse(hop), Msg(kService, 0x8001, 0x02), 54000);  // other sender: its own key
  const SomeIpMethodStats* n = Stats(results, kService, 0x8001);
  EXPECT_EQ(n->notifications, 3);
  EXPECT_EQ(n->interval_count, 1);
  EXPECT_EQ(n->interval_min_ps, 50000u);
  EXPECT_EQ(n->interval_max_ps, 50000u);
  EXPECT_EQ(n->interval_sum_ps, 50000u);
  EXPECT_EQ(n->first_row, 1);
  EXPECT_EQ(Stats(results, kService, 3)->fire_and_forget, 1);
  const SomeIpMethodStats* ack = Stats(results, kService, 4);
  ASSERT_NE(ack, nullptr);
  EXPECT_EQ(ack->first_row, 4);
  EXPECT_EQ(ack->requests + ack->notifications + ack->fire_and_forget, 0);
  EXPECT_TRUE(results.transactions.isEmpty());
  EXPECT_EQ(results.someip_message_count, 5);
}

TEST_F(PairingTest, NotesBecomeWarningsAndSdStaysOutOfStatistics) {
  const Hop hop;
  SomeIpMessage noted = Msg(kService, 1, 0x02);
  noted.notes << "first"
              << "second"
              << "third";
  Send(hop, noted);
  SomeIpMessage sd = Sd(1, false);
  sd.notes << "sd note";
  Send(hop, sd);
  EXPECT_EQ(Items(), (QStringList{"Warning|0x4711 / 0x0001: first", "Warning|0x4711 / 0x0001: second",
                                  "Warning|0x4711 / 0x0001: third", "Warning|0xFFFF / 0x8100: sd note"}));
  EXPECT_EQ(results.expert_items[0].group, "SOME/IP");
  EXPECT_EQ(results.expert_items[0].subject, "10.0.0.1:30501 -> 10.0.0.2:30502");
  EXPECT_EQ(results.expert_items[3].group, "SOME/IP-SD");
  ASSERT_EQ(results.someip_method_stats.size(), 1);
  EXPECT_EQ(results.someip_method_stats[0].notes, 3);
  EXPECT_EQ(results.someip_sd_message_count, 1);
  EXPECT_EQ(results.someip_message_count, 2);
}

TEST_F(PairingTest, OpenRequestsEndUnansweredInKeyOrderAndStatsAreSorted) {
  const Hop hop;
  Send(hop, Msg(0x5000, 1, 0x00, 1, 2));
  Send(hop, Msg(0x4000, 9, 0x00, 1, 1));
  Send(hop, Msg(0x4000, 2, 0x00, 1, 3));
  analyzer.Finish(LastTime());
  // Keys sort by text: "...|16384|2|...", "...|16384|9|...", "...|20480|1|...".
  QVector<int> rows;
  for (const EthExpertItem& item : results.expert_items) {
    EXPECT_EQ(item.severity, "Warning");
    EXPECT_TRUE(item.summary.endsWith(QLatin1String(": no response"))) << item.summary.toStdString();
    rows << item.row;
  }
  EXPECT_EQ(rows, (QVector<int>{3, 2, 1}));
  for (const EthTransaction& t : results.transactions) EXPECT_EQ(t.status, "No response");
  ASSERT_EQ(results.someip_method_stats.size(), 3);
  EXPECT_EQ(results.someip_method_stats[0].method_id, 2);
  EXPECT_EQ(results.someip_method_stats[1].method_id, 9);
  EXPECT_EQ(results.someip_method_stats[2].service_id, 0x5000);
  for (const SomeIpMethodStats& s : results.someip_method_stats) EXPECT_EQ(s.no_responses, 1);
}

TEST_F(PairingTest, TpRequestPairsOnItsFirstSegment) {
  const Hop hop;
  Send(hop, Tp(1392, true, QByteArray(1392, 'b')));
  Send(hop, Tp(0, true, QByteArray(1392, 'a')));
  Send(hop, Tp(2784, false, QByteArray(100, 'c')));
  Send(Reverse(hop), Msg(0x4711, 1, 0x80));
  analyzer.Finish(LastTime());
  ASSERT_EQ(results.transactions.size(), 1);
  EXPECT_EQ(results.transactions[0].req_row, 2);
  EXPECT_EQ(results.transactions[0].status, "OK");
  EXPECT_EQ(Stats(results, 0x4711, 1)->requests, 1);
  EXPECT_EQ(results.someip_tp_segment_count, 3);
}

}  // namespace

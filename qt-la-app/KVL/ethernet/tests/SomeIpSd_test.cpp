// SOME/IP service discovery in the capture analysis: Session ID and Reboot
// flag tracking per address pair, offered and searched services,
// subscriptions, and their states at the end of the capture.
#include "ethernet/tests/SomeIpAnalysisFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ethtest;

using SdTest = SomeIpAnalysisTest;

constexpr int64_t kSecond = 1000000000000LL;

TEST_F(SdTest, SessionSequences) {
  struct Step {
    uint16_t session;
    bool reboot;
  };
  struct Case {
    Step first, second;
    QStringList items;
  };
  const QString jumped =
      QStringLiteral("Info|Session ID jumped %1 -> %2: %3 SD message(s) of this pair not captured");
  const Case cases[] = {
      {{0xFFFF, false}, {1, false}, {}},
      {{0xFFFF, false},
       {0, false},
       {"Warning|Session ID went backwards (65535 -> 0) without the Reboot flag"}},
      {{5, false}, {5, false}, {"Warning|Session ID went backwards (5 -> 5) without the Reboot flag"}},
      {{10, false}, {14, false}, {jumped.arg(10).arg(14).arg(3)}},
      {{0xFFFF, true}, {1, false}, {}},
      {{10, true},
       {11, false},
       {"Warning|Reboot flag cleared before the Session ID wrapped (Session ID 10 -> 11)"}},
      {{100, true},
       {50, false},
       {jumped.arg(100).arg(50).arg(65485),
        "Warning|Reboot flag cleared before the Session ID wrapped (Session ID 100 -> 50)"}},
      {{7, false}, {8, true}, {"Info|Reboot of 10.0.0.1 detected: Reboot flag changed 0 -> 1"}},
      {{40, true},
       {3, true},
       {"Info|Reboot of 10.0.0.1 detected: Session ID restarted (40 -> 3) while the Reboot flag is set"}},
  };
  for (const Case& c : cases) {
    results.Clear();
    analyzer = SomeIpAnalyzer(&results);
    const Hop hop;
    Send(hop, Sd(c.first.session, c.first.reboot));
    Send(hop, Sd(c.second.session, c.second.reboot));
    EXPECT_EQ(Items(), c.items) << c.first.session << " -> " << c.second.session;
    for (const EthExpertItem& item : results.expert_items) {
      EXPECT_EQ(item.group, "SOME/IP-SD");
      EXPECT_EQ(item.subject, "10.0.0.1 -> 10.0.0.2");
    }
  }
}

TEST_F(SdTest, PairsAreTrackedApart) {
  Hop to_group{"10.0.0.1", 30490, "224.224.224.245", 30490};
  Hop to_b{"10.0.0.1", 30490, "10.0.0.2", 30490};
  Send(to_group, Sd(1, false));
  Send(to_b, Sd(1, false));
  Send(to_group, Sd(2, false));
  Send(to_b, Sd(2, false));
  EXPECT_TRUE(Items().isEmpty()) << Items().join('\n').toStdString();
  EXPECT_EQ(results.someip_sd_message_count, 4);
}

TEST_F(SdTest, RebootInvalidatesOffersAndSubscriptionsOfTheSender) {
  const Hop a{"10.0.0.1", 30490, "224.224.224.245", 30490};
  const Hop b{"10.0.0.2", 30490, "10.0.0.1", 30490};
  Send(a, Sd(1, false,
             {Entry(1, 0x0101, 5), Entry(1, 0x0102, 0), Entry(0, 0x0103, 5), Entry(6, 0x0201, 5, 0x0001),
              Entry(6, 0x0202, 0, 0x0002)}));
  // B acknowledges A's subscription and subscribes to something of A.
  Send(b, Sd(1, false, {Entry(7, 0x0201, 5, 0x0001), Entry(6, 0x0101, 5, 0x0003)}));
  Send(Hop{"10.0.0.1", 30490, "10.0.0.2", 30490}, Sd(1, false, {Entry(7, 0x0101, 0, 0x0003)}));
  Send(a, Sd(2, true));

  ASSERT_EQ(results.sd_services.size(), 3);
  EXPECT_EQ(results.sd_services[0].status, "Invalidated (sender rebooted)");
  EXPECT_TRUE(results.sd_services[0].problem);
  EXPECT_EQ(results.sd_services[1].status, "Stopped");
  EXPECT_FALSE(results.sd_services[1].problem);
  EXPECT_EQ(results.sd_services[2].status, "Invalidated (sender rebooted)");
  ASSERT_EQ(results.sd_subscriptions.size(), 3);
  EXPECT_EQ(results.sd_subscriptions[0].status, "Invalidated (subscriber rebooted)");
  EXPECT_EQ(results.sd_subscriptions[0].publisher, "10.0.0.2");
  EXPECT_EQ(results.sd_subscriptions[1].status, "Stopped");
  // A is only the publisher here; the NACK it sent keeps its status.
  EXPECT_EQ(results.sd_subscriptions[2].subscriber, "10.0.0.2");
  EXPECT_EQ(results.sd_subscriptions[2].status, "Rejected (NACK)");

  analyzer.Finish(uint64_t(LastTime()));
  QStringList end;
  for (const EthExpertItem& item : results.expert_items)
    if (!item.summary.startsWith(QLatin1String("Reboot of")))
      end << item.severity + QLatin1Char('|') + item.summary;
  EXPECT_EQ(end,
            (QStringList{"Info|Offer 0x0101 instance 0x0001: Invalidated (sender rebooted)",
                         "Info|Find 0x0103 instance 0x0001: Invalidated (sender rebooted)",
                         "Info|Subscription to 0x0201 eventgroup 0x0001: Invalidated (subscriber rebooted)",
                         "Warning|Subscription to 0x0101 eventgroup 0x0003: Rejected (NACK)"}));
}

TEST_F(SdTest, ReofferInTheRebootMessageStaysOffered) {
  const Hop a{"10.0.0.1", 30490, "224.224.224.245", 30490};
  Send(a, Sd(1, false, {Entry(1, 0x0101, 5)}));
  Send(a, Sd(2, true, {Entry(1, 0x0101, 5)}));
  ASSERT_EQ(results.sd_services.size(), 1);
  EXPECT_EQ(results.sd_services[0].status, "Offered");
  EXPECT_FALSE(results.sd_services[0].problem);
  EXPECT_EQ(results.sd_services[0].entries, 2);
}

TEST_F(SdTest, TtlExpiryAtTheEndOfTheCapture) {
  const Hop a{"10.0.0.1", 30490, "224.224.224.245", 30490};
  Send(a, Sd(1, false, {Entry(1, 0x0101, 3), Entry(1, 0x0102, 0xFFFFFF)}), 1 * kSecond);
  Send(a, Sd(2, false, {Entry(1, 0x0103, 3)}), 1 * kSecond + kSecond / 2);
  // 0x0101: 3.5 s before the end; 0x0103: exactly 3 s.
  analyzer.Finish(uint64_t(4 * kSecond + kSecond / 2));
  EXPECT_EQ(results.sd_services[0].status, "Expired (TTL ran out before the capture ended)");
  EXPECT_TRUE(results.sd_services[0].problem);
  EXPECT_EQ(results.sd_services[1].status, "Offered");
  EXPECT_EQ(results.sd_services[2].status, "Offered");
  EXPECT_EQ(Items(),
            (QStringList{"Warning|Offer 0x0101 instance 0x0001: Expired (TTL ran out before the capture "
                         "ended)"}));
  EXPECT_EQ(results.expert_items[0].subject, "10.0.0.1");
  EXPECT_EQ(results.expert_items[0].row, 1);
}

TEST_F(SdTest, SubscriptionOutcomes) {
  const Hop client{"10.0.0.3", 30490, "10.0.0.1", 30490};
  const Hop server = Reverse(client);
  Send(client, Sd(1, false, {Entry(6, 0x0201, 100, 0x0001)}));  // never acknowledged
  Send(client, Sd(2, false, {Entry(6, 0x0201, 100, 0x0002), Entry(6, 0x0201, 100, 0x10002)}));
  Send(server, Sd(1, false, {Entry(7, 0x0201, 100, 0x0002)}));  // acknowledged
  Send(server, Sd(2, false, {Entry(7, 0x0201, 0, 0x10002)}));   // NACK
  Send(server, Sd(3, false, {Entry(7, 0x0201, 0, 0x0005)}));    // NACK, overwritten below
  Send(client, Sd(3, false, {Entry(6, 0x0201, 0, 0x0005)}));
  Send(server, Sd(4, false, {Entry(7, 0x0202, 100, 0x0001)}));  // Ack without Subscribe
  analyzer.Finish(uint64_t(LastTime()));

  ASSERT_EQ(results.sd_subscriptions.size(), 5);
  EXPECT_EQ(results.sd_subscriptions[0].status, "Subscribed, never acknowledged");
  EXPECT_EQ(results.sd_subscriptions[1].status, "Acknowledged");
  EXPECT_EQ(results.sd_subscriptions[1].publisher, "10.0.0.1");
  EXPECT_EQ(results.sd_subscriptions[2].counter, 1);
  EXPECT_EQ(results.sd_subscriptions[2].status, "Rejected (NACK)");
  EXPECT_EQ(results.sd_subscriptions[3].status, "Stopped");
  EXPECT_EQ(results.sd_subscriptions[4].status, "Acknowledged");
  EXPECT_EQ(results.sd_subscriptions[4].subscriber, "10.0.0.3");
  EXPECT_EQ(Items(),
            (QStringList{"Warning|Subscription to 0x0201 eventgroup 0x0001: Subscribed, never acknowledged",
                         "Warning|Subscription to 0x0201 eventgroup 0x0002: Rejected (NACK)"}));
}

TEST_F(SdTest, OfferEndpointsAreListedOnce) {
  SomeIpMessage offer = Sd(1, false);
  SomeIpSdEntry entry = Entry(1, 0x0101, 5);
  entry.index1 = 0;
  entry.count1 = 2;
  entry.index2 = 0;
  entry.count2 = 3;
  offer.entries = {entry};
  offer.options = {{0x04, "IPv4 Endpoint", "10.0.0.1, UDP port 30501"},
                   {0x14, "IPv4 Multicast", "239.0.0.1, UDP port 30600"},
                   {0x06, "IPv6 Endpoint", ""}};
  EXPECT_EQ(SomeIpSdEndpointsText(offer, entry), "IPv4 Endpoint 10.0.0.1, UDP port 30501");
  const Hop a{"10.0.0.1", 30490, "224.224.224.245", 30490};
  Send(a, offer);
  // A later Offer without endpoint options keeps the text.
  Send(a, Sd(2, false, {Entry(1, 0x0101, 5)}));
  EXPECT_EQ(results.sd_services[0].endpoints, "IPv4 Endpoint 10.0.0.1, UDP port 30501");
}

}  // namespace

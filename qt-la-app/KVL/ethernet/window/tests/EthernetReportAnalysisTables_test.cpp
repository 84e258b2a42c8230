// The eight analysis tables of the Ethernet report window over hand-built
// results: the cells at their edges and the packet a double-click shows.
#include "ethernet/analysis/EthRptSession.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/IpProtocolTexts.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int64_t kSecond = 1000000000000ll;

class AnalysisTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.key = QStringLiteral("k");
    EthRptResults& r = session.results;
    r.packet_count = 12;
    r.first_time_ps = kSecond;
    r.last_time_ps = 3 * kSecond;
    for (int frame = 1; frame <= 12; ++frame) {
      EthPacketRow row;
      row.row = frame;
      row.time_ps = kSecond + frame;
      row.protocol = QStringLiteral("UDP");
      r.packet_rows.append(row);
    }
  }

  // The window on the session's results, shown on the page of the
  // navigation item whose base text is given.
  void Open(const QString& page) {
    window = std::make_unique<EthernetReportDlg>(
        [](EthernetReportPacketList&, const EthernetReportDlg::ProgressFunction&) {});
    window->SetShowFrameHandler([this](int frame) { shown.append(frame); });
    window->AttachSession(&session, [] { return QStringLiteral("k"); });
    window->resize(1400, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidget* nav = window->Form()->m_pNavTree;
    for (QTreeWidgetItemIterator it(nav); *it; ++it)
      if ((*it)->data(0, Qt::UserRole + 1).toString() == page) nav->setCurrentItem(*it);
  }

  static QString Cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data(Qt::DisplayRole).toString();
  }
  static QVariant Sort(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data(Qt::UserRole);
  }
  static QString Header(QTableView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal).toString();
  }
  // Double-clicks the cell as a user does; returns the frames shown.
  QList<int> DoubleClick(QTableView* view, int row, int column) {
    shown.clear();
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    return shown;
  }

  EthRptSession session;
  std::unique_ptr<EthernetReportDlg> window;
  QList<int> shown;
};

TEST_F(AnalysisTablesTest, TransactionsWithoutRequestShowTheResponse) {
  EthTransaction answered;
  answered.protocol = QStringLiteral("DNS");
  answered.req_row = 2;
  answered.resp_row = 3;
  answered.req_time_ps = kSecond + kSecond / 2;
  answered.resp_time_ps = answered.req_time_ps + 2000000000;  // 2 ms later
  EthTransaction orphan;
  orphan.protocol = QStringLiteral("ICMP");
  orphan.resp_row = 5;
  orphan.resp_time_ps = 2 * kSecond;
  orphan.problem = true;
  session.results.transactions = {answered, orphan};
  Open(QStringLiteral("Transactions"));
  QTableView* view = window->Form()->m_pTransView;
  ASSERT_TRUE(view->isVisible());
  const QStringList headers{"Protocol", "Req Row", "Resp Row", "Time (s)", "Latency",
                            "Client",   "Server",  "Detail",   "Status"};
  for (int c = 0; c < headers.size(); ++c) EXPECT_EQ(Header(view, c), headers[c]);
  EXPECT_EQ(view->model()->columnCount(), headers.size());
  EXPECT_EQ(Cell(view, 0, 3), "1.500000");
  EXPECT_EQ(Cell(view, 0, 4), "2.000 ms");
  EXPECT_EQ(Cell(view, 1, 1), "");
  EXPECT_EQ(Cell(view, 1, 3), "2.000000");
  EXPECT_EQ(Cell(view, 1, 4), "");
  EXPECT_EQ(Sort(view, 1, 4).toLongLong(), -1);
  EXPECT_EQ(view->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>().isValid(), true)
      << "an issue row is coloured";
  EXPECT_FALSE(view->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
  EXPECT_EQ(DoubleClick(view, 0, 0), QList<int>{2}) << "the request";
  EXPECT_EQ(DoubleClick(view, 1, 0), QList<int>{5}) << "no request: the response";
  EXPECT_EQ(DoubleClick(view, 0, 2), QList<int>{3}) << "a row column shows its own row";
}

TEST_F(AnalysisTablesTest, IpFragmentsIdentAndUnknownTotal) {
  EthIpDatagram short4;
  short4.name = QStringLiteral("IPv4");
  short4.protocol = 17;
  short4.identification = 0x1234;
  short4.assembled_bytes = 1480;
  short4.expected_length = -1;
  short4.first_row = 4;
  short4.last_row = 6;
  short4.first_time_ps = kSecond;
  short4.last_time_ps = kSecond + 250000000;  // 250 us
  EthIpDatagram whole6 = short4;
  whole6.name = QStringLiteral("IPv6");
  whole6.identification = 0x12345;
  whole6.assembled_bytes = 3000;
  whole6.expected_length = 3000;
  whole6.protocol = 0xFF;
  session.results.ip_datagrams = {short4, whole6};
  Open(QStringLiteral("IP Fragments"));
  QTableView* view = window->Form()->m_pFragView;
  EXPECT_EQ(view->model()->columnCount(), 11);
  EXPECT_EQ(Cell(view, 0, 3), "250.0 us");
  EXPECT_EQ(Cell(view, 0, 6), "17 (" + IpProtocolName(17) + ")");
  EXPECT_EQ(Sort(view, 0, 6).toUInt(), 17u);
  EXPECT_EQ(Cell(view, 1, 6), "255 (" + IpProtocolName(0xFF) + ")");
  EXPECT_EQ(Cell(view, 0, 7), "0x1234");
  EXPECT_EQ(Cell(view, 1, 7), "0x00012345");
  EXPECT_EQ(Sort(view, 1, 7).toUInt(), 0x12345u);
  EXPECT_EQ(Cell(view, 0, 9), "1480 / ?");
  EXPECT_EQ(Sort(view, 0, 9).toLongLong(), 1480);
  EXPECT_EQ(Cell(view, 1, 9), "3000 / 3000");
  EXPECT_EQ(DoubleClick(view, 0, 4), QList<int>{4});
}

TEST_F(AnalysisTablesTest, TcpStreamsCountSomeIpMessagesOnlyForSomeIp) {
  EthTcpStream http;
  http.key = QStringLiteral("10.0.0.1:80 -> 10.0.0.2:5000");
  http.label = QStringLiteral("HTTP");
  http.someip_messages = 4;
  http.syn_count = 1;
  http.fin_count = 2;
  http.rst_count = 0;
  http.first_row = 7;
  EthTcpStream someip = http;
  someip.label = QStringLiteral("SOME/IP");
  session.results.tcp_streams = {http, someip};
  Open(QStringLiteral("TCP Streams"));
  QTableView* view = window->Form()->m_pTcpView;
  EXPECT_EQ(view->model()->columnCount(), 14);
  EXPECT_EQ(Header(view, 7), "SOME/IP Msgs");
  EXPECT_EQ(Cell(view, 0, 7), "");
  EXPECT_EQ(Sort(view, 0, 7).toInt(), -1);
  EXPECT_EQ(Cell(view, 1, 7), "4");
  EXPECT_EQ(Cell(view, 0, 12), "1/2/0");
  EXPECT_EQ(DoubleClick(view, 1, 4), QList<int>{7});
}

TEST_F(AnalysisTablesTest, SomeIpMethodsLatencyAndPeriodCells) {
  SomeIpMethodStats timed;
  timed.service_id = 0x1234;
  timed.method_id = 0x8001;
  timed.latency_count = 3;
  timed.latency_sum_ps = 10;  // 3.33 ps: unsigned division
  timed.latency_min_ps = 1;
  timed.latency_max_ps = 5;
  timed.first_row = 9;
  SomeIpMethodStats silent;
  silent.service_id = 0x1234;
  silent.method_id = 0x0002;
  silent.no_responses = 1;
  silent.first_row = 10;
  session.results.someip_method_stats = {timed, silent};
  Open(QStringLiteral("SOME/IP Services"));
  QTableView* view = window->Form()->m_pSomeIpView;
  EXPECT_EQ(view->model()->columnCount(), 19);
  EXPECT_EQ(Cell(view, 0, 0), SomeIpServiceText(0x1234));
  EXPECT_EQ(Cell(view, 0, 1), SomeIpMethodText(0x1234, 0x8001));
  EXPECT_EQ(Sort(view, 0, 1).toUInt(), 0x8001u);
  EXPECT_EQ(Cell(view, 0, 2), "Event");
  EXPECT_EQ(Cell(view, 1, 2), "Method");
  EXPECT_EQ(Sort(view, 0, 13).toLongLong(), 3) << "sum / count in whole picoseconds";
  for (int c = 13; c < 19; ++c) {
    EXPECT_EQ(Cell(view, 1, c), "") << c;
    EXPECT_EQ(Sort(view, 1, c).toLongLong(), -1) << c;
  }
  EXPECT_EQ(Cell(view, 0, 16), "") << "no periods";
  EXPECT_TRUE(view->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
  EXPECT_FALSE(view->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
  auto* proxy = qobject_cast<EthernetReportFilterProxy*>(view->model());
  proxy->sort(13, Qt::AscendingOrder);
  EXPECT_EQ(Cell(view, 0, 2), "Method") << "empty latency sorts below every real one";
  EXPECT_EQ(DoubleClick(view, 0, 2), QList<int>{10});
}

TEST_F(AnalysisTablesTest, ServiceDiscoveryRowsShowTheirLastRow) {
  SomeIpSdService offer;
  offer.entry_kind = QStringLiteral("Offer");
  offer.service_id = 0x0100;
  offer.instance_id = 0x0001;
  offer.ttl = 0xFFFFFF;
  offer.first_row = 2;
  offer.last_row = 11;
  SomeIpSdSubscription sub;
  sub.subscriber = QStringLiteral("10.0.0.9:30490");
  sub.service_id = 0x0100;
  sub.eventgroup_id = 0x00AB;
  sub.ttl = 3;
  sub.first_row = 3;
  sub.last_row = 12;
  session.results.sd_services = {offer};
  session.results.sd_subscriptions = {sub};
  Open(QStringLiteral("SOME/IP Service Discovery"));
  QTableView* services = window->Form()->m_pSdServiceView;
  QTableView* subs = window->Form()->m_pSdSubView;
  EXPECT_EQ(services->model()->columnCount(), 14);
  EXPECT_EQ(subs->model()->columnCount(), 13);
  EXPECT_EQ(Cell(services, 0, 3), "0x0001");
  EXPECT_EQ(Cell(services, 0, 6), "infinite");
  EXPECT_EQ(Sort(services, 0, 6).toUInt(), 0xFFFFFFu);
  EXPECT_EQ(Cell(subs, 0, 5), "0x00AB");
  EXPECT_EQ(Cell(subs, 0, 7), "3");
  EXPECT_EQ(DoubleClick(services, 0, 0), QList<int>{11});
  Open(QStringLiteral("SOME/IP Service Discovery"));
  EXPECT_EQ(DoubleClick(window->Form()->m_pSdSubView, 0, 0), QList<int>{12});
}

TEST_F(AnalysisTablesTest, TpAndAvtpTables) {
  SomeIpTpMessage tp;
  tp.transport = QStringLiteral("UDP");
  tp.message_type = 0x20;
  tp.client_id = 0x0042;
  tp.received_bytes = 2800;
  tp.total_length = -1;
  tp.first_row = 8;
  tp.status = QStringLiteral("Incomplete");
  tp.payload = QByteArray("AB&<");
  EthAvtpStream single;
  single.key = QStringLiteral("0x0011223344550001");
  single.packets = 1;
  single.first_row = 5;
  EthAvtpStream same_time = single;
  same_time.packets = 4;
  EthAvtpStream rated = single;
  rated.packets = 11;
  rated.first_time_ps = kSecond;
  rated.last_time_ps = 2 * kSecond;
  session.results.someip_tp_messages = {tp};
  session.results.avtp_streams = {single, same_time, rated};
  Open(QStringLiteral("SOME/IP-TP"));
  QTableView* tpView = window->Form()->m_pTpView;
  EXPECT_EQ(tpView->model()->columnCount(), 14);
  EXPECT_EQ(Cell(tpView, 0, 8), "0x0042");
  EXPECT_EQ(Cell(tpView, 0, 10), "0x20");
  EXPECT_EQ(Cell(tpView, 0, 12), "2800 / ?");
  QTest::mouseClick(tpView->viewport(), Qt::LeftButton, {},
                    tpView->visualRect(tpView->model()->index(0, 0)).center());
  EXPECT_EQ(window->Form()->m_pTpPayloadEdit->toPlainText(),
            "4 bytes reassembled (Incomplete)\n\n" + FormatHexDump(tp.payload, 65536));
  Open(QStringLiteral("AVTP Streams"));
  QTableView* avtp = window->Form()->m_pAvtpView;
  EXPECT_EQ(avtp->model()->columnCount(), 14);
  EXPECT_EQ(Header(avtp, 6), "Rate (pkt/s)");
  EXPECT_EQ(Cell(avtp, 0, 6), "");
  EXPECT_EQ(Sort(avtp, 0, 6).toDouble(), -1.0);
  EXPECT_EQ(Cell(avtp, 1, 6), "") << "every packet at one time";
  EXPECT_EQ(Cell(avtp, 2, 6), "10.0");
  EXPECT_EQ(Cell(avtp, 2, 13), "1.000 s");
  EXPECT_EQ(DoubleClick(avtp, 2, 0), QList<int>{5});
}

}  // namespace

namespace {

class CapturePropertiesTest : public AnalysisTablesTest {
 protected:
  void SetUp() override {
    EthRptResults& r = session.results;
    r.packet_count = 2;
    r.total_bytes = 160;
    r.first_time_ps = kSecond + kSecond / 2;
    r.last_time_ps = r.first_time_ps + kSecond;
    for (int i = 0; i < 2; ++i) {
      EthPacketRow row;
      row.row = i + 1;
      row.time_ps = r.first_time_ps + i * kSecond;
      row.length = i == 0 ? 100 : 60;
      row.info = QStringLiteral("packet");
      r.packet_rows.append(row);
    }
    r.AddExpertItem("ARP", "Error", "", "duplicate", 1, 0);
    r.AddExpertItem("DNS", "Info", "", "query", 2, 0);
    EthTransaction t;
    t.req_row = 1;
    t.resp_row = 2;
    t.problem = true;
    r.transactions = {t};
    r.ip_datagrams = {EthIpDatagram()};
    r.someip_message_count = 7;
    r.someip_sd_message_count = 2;
    r.someip_tp_segment_count = 3;
    session.key = QStringLiteral("k");
  }
  QString Displayed(const QString& label) {
    const QString html = window->PropertiesHtml();
    const int at = html.indexOf("<tr><td>" + label + "</td>");
    if (at < 0) return QString();
    const int from = html.indexOf("<td align='right'>", html.indexOf("<td align='right'>", at) + 1) + 18;
    return html.mid(from, html.indexOf("</td>", from) - from);
  }
};

TEST_F(CapturePropertiesTest, TheDocumentOfOneCaptureIsTheGolden) {
  Open(QStringLiteral("Capture File Properties"));
  QFile golden(QStringLiteral(QRX_ETH_WINDOW_TEST_DIR "/golden/capture_properties.html"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(window->PropertiesHtml(), QString::fromUtf8(golden.readAll()));
  EXPECT_TRUE(window->Form()->m_pPropertiesBrowser->toPlainText().contains("Average bits/s"));
}

TEST_F(CapturePropertiesTest, OnePacketAndAFilterHidingEverything) {
  session.results.packet_count = 1;
  session.results.packet_rows.removeLast();
  session.results.total_bytes = 100;
  session.results.last_time_ps = session.results.first_time_ps;
  Open(QStringLiteral("Packets"));
  for (const char* rate : {"Average pps", "Average bytes/s", "Average bits/s"}) {
    EXPECT_TRUE(window->PropertiesHtml().contains(QStringLiteral("<tr><td>%1</td><td align='right'>N/A</td>"
                                                                 "<td align='right'>N/A</td></tr>")
                                                      .arg(rate)))
        << rate;
  }
  EXPECT_EQ(Displayed("Average packet size, B"), "100");

  EthernetReportForm* ui = window->Form();
  ui->m_pPacketFilterEdit->setText("no such text");
  QTest::mouseClick(ui->m_pPacketFilterApplyBtn, Qt::LeftButton);
  EXPECT_EQ(Displayed("Packets"), "0 (0.0%)");
  EXPECT_EQ(Displayed("Time span, s"), "N/A");
  EXPECT_EQ(Displayed("Average packet size, B"), "N/A");
  EXPECT_EQ(Displayed("Average pps"), "N/A");
  EXPECT_EQ(Displayed("Bytes"), "0");
}

TEST(CaptureProperties, NothingAnalysedYet) {
  EthernetReportDlg window([](EthernetReportPacketList&, const EthernetReportDlg::ProgressFunction&) {});
  EXPECT_EQ(window.PropertiesHtml(),
            "<body style='font-family:Arial;'><p>Not analysed yet -- click <b>Analysis</b>.</p></body>");
  EXPECT_EQ(EthernetReportDlg::RateText(3, 2 * kSecond), "1.5");
  EXPECT_EQ(EthernetReportDlg::RateText(3, 0), "N/A");
}

}  // namespace

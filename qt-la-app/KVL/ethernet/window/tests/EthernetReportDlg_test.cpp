// The report window over generated captures: the analysis cycle, the
// report session and keep folder, closing at awkward moments, and the
// conversation and endpoint tables beside tshark's statistics.

#include "ethernet/window/EthernetReportDlg.h"
#include "ModalDriver.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "ethernet/analysis/EthRptSession.h"
#include "ethernet/analysis/KeptPacketStore.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthRptIoGraphWidget.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <sys/resource.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <csignal>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

EthernetReportPacketList PacketsOf(const std::vector<ethtest::PcapFrame>& frames) {
  EthernetReportPacketList packets;
  for (size_t i = 0; i < frames.size(); ++i) {
    EthernetReportPacket p = frames[i].packet;
    p.row = int32_t(i + 1);
    packets.append(p);
  }
  return packets;
}

// A packet source like the page's: appends the frames and reports progress
// every 2000 records and at the end; counts its calls.
struct Source {
  EthernetReportPacketList packets;
  int calls = 0;
  std::vector<int> progress_seen;  // the progress bar after each report
  std::function<void()> during;    // runs in the middle of the collection
  QPointer<EthernetReportDlg> window;

  EthernetReportDlg::PacketSource Callable() {
    return [this](EthernetReportPacketList& out, const EthernetReportDlg::ProgressFunction& progress) {
      ++calls;
      const int total = packets.size();
      for (int i = 0; i < total; ++i) {
        if (i % 2000 == 0) {
          progress(i, total);
          if (window) progress_seen.push_back(window->Form()->m_pProgressBar->value());
        }
        if (i == total / 2 && during) during();
        out.append(packets[i]);
      }
      progress(total, total);
      if (window) progress_seen.push_back(window->Form()->m_pProgressBar->value());
    };
  }
};

class EthernetReportDlgTest : public ::testing::Test {
 protected:
  std::vector<ethtest::PcapFrame> Generate(const char* kind, int count, int seed) {
    QString error;
    EXPECT_TRUE(ethtest::GeneratePcap(Pcap(), count, seed, false, &error, {QLatin1String(kind)}))
        << error.toStdString();
    std::vector<ethtest::PcapFrame> frames;
    EXPECT_TRUE(ethtest::ReadPcap(Pcap(), frames));
    return frames;
  }

  QList<QByteArray> Tshark(const QStringList& args) {
    QByteArray out;
    QString error;
    const QString tshark = ethtest::Tshark();
    EXPECT_FALSE(tshark.isEmpty()) << "tshark is needed as the reference (scripts/setup.sh installs it)";
    EXPECT_TRUE(ethtest::RunProgram(
        tshark, QStringList{QStringLiteral("-r"), Pcap(), QStringLiteral("-n")} + args, &out, &error))
        << error.toStdString();
    return out.split('\n');
  }

  // A window as the page makes it, analysed to the end.
  EthernetReportDlg* OpenAndAnalyse(Source& source, EthRptSession* session = nullptr,
                                    const QString& key = {}) {
    auto* window = new EthernetReportDlg(source.Callable());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetKeptFolder(kept_.path());
    window->AttachSession(session, [key] { return key; });
    source.window = window;
    window->show();
    QTest::mouseClick(window->Form()->m_pAnalyzeBtn, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([window] { return !window->IsAnalysing(); }));
    return window;
  }

  static QString Cell(QTableView* view, int row, int column, int role = Qt::DisplayRole) {
    return view->model()->index(row, column).data(role).toString();
  }

  QString Pcap() const { return dir_.file(QStringLiteral("capture.pcap")); }

  TempDir dir_;
  TempDir kept_;
};

// The window is deleted later; deferred deletions posted outside an event
// loop need an explicit delivery.
bool WaitForDeletion(const QPointer<EthernetReportDlg>& guard) {
  return WaitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return guard.isNull();
  });
}

TEST_F(EthernetReportDlgTest, AnalysisFillsThePagesAndTheSummary) {
  Source source;
  source.packets = PacketsOf(Generate("--conversations", 4500, 154));
  ASSERT_GT(source.packets.size(), 4000);
  std::unique_ptr<EthernetReportDlg> window(OpenAndAnalyse(source));
  EthernetReportForm* ui = window->Form();

  // Collection runs the bar from 0 to 50.
  ASSERT_GE(source.progress_seen.size(), 3u);
  EXPECT_EQ(source.progress_seen.front(), 0);
  EXPECT_EQ(source.progress_seen.back(), 50);
  EXPECT_TRUE(std::is_sorted(source.progress_seen.begin(), source.progress_seen.end()));

  const EthRptResults& results = window->Results();
  ASSERT_EQ(results.packet_count, source.packets.size());
  EXPECT_TRUE(ui->m_pProgressBar->isHidden());
  EXPECT_TRUE(ui->m_pAnalyzeBtn->isEnabled());
  EXPECT_TRUE(ui->m_pExportBtn->isEnabled());
  EXPECT_EQ(ui->m_pStack->currentWidget(), ui->m_pPacketsPage);
  EXPECT_EQ(ui->m_pPacketView->currentIndex().row(), 0);
  EXPECT_EQ(ui->m_pPacketView->model()->rowCount(), results.packet_count);

  int errors = 0, warnings = 0;
  for (const EthExpertItem& item : results.expert_items) {
    errors += item.severity == "Error";
    warnings += item.severity == "Warning";
  }
  const QString summary =
      QStringLiteral(
          "Packets: %1 \u00B7 Displayed: %1 (100.0%) \u00B7 Duration: %2 \u00B7 Expert: %3 error(s), "
          "%4 warning(s)")
          .arg(results.packet_count)
          .arg(FormatDurationUnits(uint64_t(results.last_time_ps - results.first_time_ps)))
          .arg(errors)
          .arg(warnings);
  EXPECT_EQ(ui->m_pInfoLabel->text(), summary);
  EXPECT_EQ(ui->m_pNavTree->topLevelItem(0)->text(0),
            QStringLiteral("Packets (%1)").arg(results.packet_count));
  EXPECT_EQ(ui->m_pNavTree->topLevelItem(1)->text(0), "Statistics");

  int ipv4 = 0;
  for (const EthConversation& c : results.conversations) ipv4 += c.type == "IPv4";
  EXPECT_GT(ipv4, 0);
  EXPECT_EQ(ui->m_pConvTabs->tabText(1), QStringLiteral("IPv4 (%1)").arg(ipv4));

  // The packet list's "No." and "Time" columns, and a double-click to the page.
  QTableView* packets = ui->m_pPacketView;
  EXPECT_EQ(Cell(packets, 0, 0), QString::number(results.packet_rows[0].row));
  EXPECT_EQ(Cell(packets, 0, 1), "0.000000");
  int shown = 0;
  window->SetShowFrameHandler([&shown](int frame) { shown = frame; });
  const QModelIndex third = packets->model()->index(2, 0);
  packets->scrollTo(third);
  QTest::mouseClick(packets->viewport(), Qt::LeftButton, {}, packets->visualRect(third).center());
  QTest::mouseDClick(packets->viewport(), Qt::LeftButton, {}, packets->visualRect(third).center());
  EXPECT_EQ(shown, results.packet_rows[2].row);

  // The statistics filter leaves the packet list alone and the I/O graph has
  // one value per 100 ms.
  ui->m_pFilterEdit->setText(QStringLiteral("no such text"));
  EXPECT_EQ(ui->m_pConvIp4View->model()->rowCount(), 0);
  EXPECT_EQ(packets->model()->rowCount(), results.packet_count);
  const int intervals = int((results.last_time_ps - results.first_time_ps) / 100000000000ll) + 1;
  EXPECT_EQ(ui->m_pIoGraph->Values().size(), intervals);
}

// The tables' per-direction packets and bytes equal tshark's statistics.
TEST_F(EthernetReportDlgTest, ConversationAndEndpointTablesAreTsharks) {
  Source source;
  source.packets = PacketsOf(Generate("--conversations", 600, 154));
  std::unique_ptr<EthernetReportDlg> window(OpenAndAnalyse(source));
  EthernetReportForm* ui = window->Form();
  const struct {
    const char* theirs;
    QTableView* conv;
    QTableView* endpoints;
    bool ports;
  } families[] = {{"eth", ui->m_pConvEthView, ui->m_pEpEthView, false},
                  {"ip", ui->m_pConvIp4View, ui->m_pEpIp4View, false},
                  {"ipv6", ui->m_pConvIp6View, ui->m_pEpIp6View, false},
                  {"tcp", ui->m_pConvTcpView, ui->m_pEpTcpView, true},
                  {"udp", ui->m_pConvUdpView, ui->m_pEpUdpView, true}};
  const auto normal = [](QString address) {
    address.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return address.replace(QLatin1Char('-'), QLatin1Char(':')).toLower();
  };
  static const QRegularExpression conv_row(
      QStringLiteral("^(\\S+)\\s+<->\\s+(\\S+)\\s+(\\d+)\\s+(\\d+) bytes\\s+(\\d+)\\s+(\\d+) bytes"));
  for (const auto& f : families) {
    SCOPED_TRACE(f.theirs);
    const int shift = f.ports ? 2 : 0;
    // Conversations: (from, to) -> "packets/bytes".
    std::map<std::pair<QString, QString>, QString> ours, theirs;
    QTableView* view = f.conv;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
      const QString a = normal(f.ports ? Cell(view, r, 0) + ":" + Cell(view, r, 1) : Cell(view, r, 0));
      const QString b = normal(f.ports ? Cell(view, r, 2) + ":" + Cell(view, r, 3) : Cell(view, r, 1));
      ours[{a, b}] = Cell(view, r, 4 + shift) + "/" + Cell(view, r, 5 + shift);
      ours[{b, a}] = Cell(view, r, 6 + shift) + "/" + Cell(view, r, 7 + shift);
      EXPECT_EQ(Cell(view, r, 2 + shift).toLongLong(),
                Cell(view, r, 4 + shift).toLongLong() + Cell(view, r, 6 + shift).toLongLong());
    }
    for (const QByteArray& line : Tshark({"-q", "-z", QStringLiteral("conv,") + f.theirs})) {
      const QRegularExpressionMatch m = conv_row.match(QString::fromLatin1(line));
      if (!m.hasMatch()) continue;
      const QString a = normal(m.captured(1)), b = normal(m.captured(2));
      theirs[{b, a}] = m.captured(3) + "/" + m.captured(4);
      theirs[{a, b}] = m.captured(5) + "/" + m.captured(6);
    }
    EXPECT_GT(theirs.size(), 2u);
    EXPECT_EQ(ours, theirs);

    // Endpoints: address -> "packets bytes tx-packets tx-bytes rx-packets rx-bytes".
    std::map<QString, QString> our_eps, their_eps;
    view = f.endpoints;
    const int first = f.ports ? 2 : 1;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
      const QString address = normal(f.ports ? Cell(view, r, 0) + ":" + Cell(view, r, 1) : Cell(view, r, 0));
      QStringList numbers;
      for (int c = first; c < first + 6; ++c) numbers << Cell(view, r, c);
      our_eps[address] = numbers.join(' ');
    }
    for (const QByteArray& line : Tshark({"-q", "-z", QStringLiteral("endpoints,") + f.theirs})) {
      const QStringList tokens = QString::fromLatin1(line).simplified().split(' ');
      if (tokens.size() != (f.ports ? 8 : 7)) continue;
      bool ok = false;
      tokens.last().toLongLong(&ok);
      if (!ok) continue;
      const QString address = normal(f.ports ? tokens[0] + ":" + tokens[1] : tokens[0]);
      their_eps[address] = tokens.mid(f.ports ? 2 : 1).join(' ');
    }
    EXPECT_GT(their_eps.size(), 2u);
    EXPECT_EQ(our_eps, their_eps);
  }
}

// Hand-built results through the report session: cells at their edges.
TEST_F(EthernetReportDlgTest, HandBuiltResultsAtTheEdges) {
  EthRptSession session;
  session.key = QStringLiteral("k");
  EthRptResults& r = session.results;
  r.packet_count = 3;
  r.first_time_ps = 1000;
  r.last_time_ps = 5000;
  for (int i = 0; i < 3; ++i) {
    EthPacketRow row;
    row.row = i == 2 ? 7 : 7 + i;  // frames 7, 8 and 7 again
    row.time_ps = 1000 + i * 1000;
    row.protocol = QStringLiteral("TCP");
    r.packet_rows.append(row);
  }
  EthConversation same_time;
  same_time.type = QStringLiteral("TCP");
  same_time.address_a = QStringLiteral("10.0.0.1");  // no port
  same_time.address_b = QStringLiteral("[fe80::1]:80");
  same_time.bytes_a_to_b = 100;
  same_time.first_time_ps = same_time.last_time_ps = 2000;
  EthConversation rated = same_time;
  rated.address_a = QStringLiteral("10.0.0.2:9");
  rated.last_time_ps = 2000 + 1000000000000ll;  // one second
  EthConversation other = same_time;
  other.type = QStringLiteral("tcp");  // not a family of the tabs
  r.conversations = {same_time, rated, other};
  EthEndpoint ep;
  ep.type = QStringLiteral("TCP");
  ep.address = QStringLiteral("[fe80::1]:80");
  ep.first_row = 0;
  r.endpoints = {ep};

  EthernetReportDlg window([](EthernetReportPacketList&, const EthernetReportDlg::ProgressFunction&) {});
  window.AttachSession(&session, [] { return QStringLiteral("k"); });
  EthernetReportForm* ui = window.Form();
  EXPECT_FALSE(window.IsAnalysing());
  EXPECT_TRUE(ui->m_pInfoLabel->text().endsWith(
      " \u00B7 Kept from the last analysis -- click \"Analysis\" to read the report again"));
  EXPECT_EQ(window.FrameIndex().value(7), 2);  // the later summary wins
  EXPECT_EQ(ui->m_pConvTabs->tabText(3), "TCP (2)");

  QTableView* tcp = ui->m_pConvTcpView;
  auto* proxy = qobject_cast<EthernetReportFilterProxy*>(tcp->model());
  proxy->sort(-1);
  EXPECT_EQ(Cell(tcp, 0, 0), "10.0.0.1");
  EXPECT_EQ(Cell(tcp, 0, 1), "");
  EXPECT_EQ(tcp->model()->index(0, 1).data(Qt::UserRole).toLongLong(), 0);
  EXPECT_EQ(Cell(tcp, 0, 2), "fe80::1");
  EXPECT_EQ(Cell(tcp, 0, 3), "80");
  EXPECT_EQ(Cell(tcp, 0, 12), "");
  EXPECT_EQ(tcp->model()->index(0, 12).data(Qt::UserRole).toDouble(), -1.0);
  EXPECT_EQ(Cell(tcp, 1, 12), "800");
  EXPECT_EQ(tcp->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Packets A \u2192 B"));
  proxy->sort(12, Qt::DescendingOrder);
  EXPECT_EQ(Cell(tcp, 1, 12), "");

  QTableView* eps = ui->m_pEpTcpView;
  EXPECT_EQ(Cell(eps, 0, 0), "fe80::1");
  EXPECT_EQ(Cell(eps, 0, 1), "80");
  EXPECT_EQ(Cell(eps, 0, 8), "");
  EXPECT_EQ(eps->model()->index(0, 8).data(Qt::UserRole).toLongLong(), -1);
}

TEST_F(EthernetReportDlgTest, NoFramesLeavesTheBaseTexts) {
  Source source;
  std::unique_ptr<EthernetReportDlg> window(OpenAndAnalyse(source));
  EthernetReportForm* ui = window->Form();
  EXPECT_EQ(ui->m_pInfoLabel->text(), "No packets were analysed.");
  EXPECT_FALSE(ui->m_pExportBtn->isEnabled());
  EXPECT_FALSE(ui->m_pPacketView->currentIndex().isValid());
  for (QTreeWidgetItemIterator it(ui->m_pNavTree); *it; ++it)
    EXPECT_EQ((*it)->text(0), (*it)->data(0, Qt::UserRole + 1).toString());
  EXPECT_EQ(ui->m_pConvTabs->tabText(0), "Ethernet (0)");
}

TEST_F(EthernetReportDlgTest, SessionReuseAndTheKeepFolder) {
  Source source;
  source.packets = PacketsOf(Generate("--conversations", 200, 21));
  EthRptSession session;
  const QString key = QStringLiteral("0|0|%1|1|2|page").arg(source.packets.size());
  std::unique_ptr<EthernetReportDlg> first(OpenAndAnalyse(source, &session, key));
  const int32_t count = first->Results().packet_count;
  EXPECT_EQ(session.key, key);
  EXPECT_EQ(session.results.packet_count, count);
  // The packets are kept after the job has finished.
  ASSERT_TRUE(WaitFor([&] { return ReadPacketStoreKey(kept_.path()) == key; }));
  first.reset();

  // Same key: the session's results at once, no job and no collection.
  EthernetReportDlg again(source.Callable());
  again.SetKeptFolder(kept_.path());
  again.AttachSession(&session, [key] { return key; });
  EXPECT_FALSE(again.IsAnalysing());
  EXPECT_EQ(again.Results().packet_count, count);
  EXPECT_EQ(source.calls, 1);
  EXPECT_TRUE(again.Form()->m_pInfoLabel->text().endsWith(
      " \u00B7 Kept from the last analysis -- click \"Analysis\" to read the report again"));

  // A fresh session (the report changed and came back): read from the folder.
  EthRptSession fresh;
  EthernetReportDlg read(source.Callable());
  read.SetKeptFolder(kept_.path());
  read.AttachSession(&fresh, [key] { return key; });
  EXPECT_TRUE(read.IsAnalysing());
  EXPECT_FALSE(read.Form()->m_pAnalyzeBtn->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return !read.IsAnalysing(); }));
  EXPECT_EQ(read.Results().packet_count, count);
  EXPECT_EQ(source.calls, 1);
  EXPECT_TRUE(read.Form()->m_pInfoLabel->text().startsWith("Packets: "));
  EXPECT_TRUE(read.Form()->m_pInfoLabel->text().endsWith(" \u00B7 Analysed from the packets kept in " +
                                                         QDir::toNativeSeparators(kept_.path())));
  EXPECT_EQ(fresh.key, key);

  // Another key: the session's analysis is discarded, nothing is read.
  EthernetReportDlg other(source.Callable());
  other.SetKeptFolder(kept_.path());
  other.AttachSession(&fresh, [] { return QStringLiteral("another"); });
  EXPECT_FALSE(other.IsAnalysing());
  EXPECT_TRUE(fresh.key.isEmpty());
  EXPECT_EQ(other.Results().packet_count, 0);
}

TEST_F(EthernetReportDlgTest, UnreadableKeepFolder) {
  const QString key = QStringLiteral("0|0|5|1|2|page");
  // A kept store whose part files were cut short.
  EthernetReportPacketList packets(5);
  for (int i = 0; i < 5; ++i) packets[i].row = i + 1;
  ASSERT_TRUE(SaveKeptPackets(kept_.path(), key, packets, nullptr));
  ASSERT_EQ(ReadPacketStoreKey(kept_.path()), key);
  int cut = 0;
  for (const QFileInfo& part : QDir(kept_.path()).entryInfoList(QDir::Files)) {
    if (part.fileName() == QLatin1String("index.json")) continue;
    QFile file(part.filePath());
    ASSERT_TRUE(file.resize(part.size() / 2));
    ++cut;
  }
  ASSERT_GT(cut, 0);

  EthRptSession session;
  EthernetReportDlg window([](EthernetReportPacketList&, const EthernetReportDlg::ProgressFunction&) {});
  window.SetKeptFolder(kept_.path());
  window.AttachSession(&session, [key] { return key; });
  ASSERT_TRUE(window.IsAnalysing());
  ASSERT_TRUE(WaitFor([&] { return !window.IsAnalysing(); }));
  EXPECT_EQ(window.Form()->m_pInfoLabel->text(),
            "The packets kept in " + QDir::toNativeSeparators(kept_.path()) +
                " could not be read -- click \"Analysis\" to read the report.");
  EXPECT_TRUE(session.key.isEmpty());
  EXPECT_TRUE(session.packets.isEmpty());
  EXPECT_TRUE(window.Form()->m_pAnalyzeBtn->isEnabled());
}

TEST_F(EthernetReportDlgTest, TwoQuickClicksStartOneJob) {
  Source source;
  source.packets = PacketsOf(Generate("--conversations", 100, 5));
  EthernetReportDlg window(source.Callable());
  window.show();
  window.OnAnalyzeClicked();
  window.OnAnalyzeClicked();
  EXPECT_EQ(source.calls, 1);
  ASSERT_TRUE(WaitFor([&] { return !window.IsAnalysing(); }));
  EXPECT_EQ(window.Results().packet_count, source.packets.size());
}

TEST_F(EthernetReportDlgTest, ClosingDuringTheCollectionDefersTheDeletion) {
  Source source;
  source.packets = PacketsOf(Generate("--conversations", 200, 8));
  auto* window = new EthernetReportDlg(source.Callable());
  window->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<EthernetReportDlg> guard(window);
  source.window = window;
  bool still_there = false;
  source.during = [&] {
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    still_there = !guard.isNull();
  };
  window->show();
  window->OnAnalyzeClicked();
  EXPECT_TRUE(still_there);
  ASSERT_TRUE(WaitForDeletion(guard));

  // The page going away under the collection deletes the window at once.
  source.window = nullptr;
  window = new EthernetReportDlg(source.Callable());
  guard = window;
  source.during = [&] { delete window; };
  window->show();
  window->OnAnalyzeClicked();
  EXPECT_TRUE(guard.isNull());
}

TEST_F(EthernetReportDlgTest, ClosingDuringTheAnalysisReturnsAtOnce) {
  Source source;
  const EthernetReportPacketList once = PacketsOf(Generate("--conversations", 400, 9));
  for (int copy = 0; copy < 40; ++copy) source.packets += once;
  auto* window = new EthernetReportDlg(source.Callable());
  window->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<EthernetReportDlg> guard(window);
  window->SetKeptFolder(kept_.path());
  window->AttachSession(nullptr, {});
  window->show();
  window->OnAnalyzeClicked();
  ASSERT_TRUE(window->IsAnalysing());
  window->close();
  ASSERT_TRUE(WaitForDeletion(guard));
  // Nothing was kept: the job saw the cancel.
  EXPECT_TRUE(ReadPacketStoreKey(kept_.path()).isEmpty());
}

// Frame numbers tshark selects with a display filter.
QList<int> TsharkFrames(const QString& pcap, const QString& filter) {
  QByteArray out;
  QString error;
  EXPECT_TRUE(ethtest::RunProgram(ethtest::Tshark(),
                                  {"-r", pcap, "-n", "-Y", filter, "-T", "fields", "-e", "frame.number"},
                                  &out, &error))
      << error.toStdString();
  QList<int> frames;
  for (const QByteArray& line : out.split('\n'))
    if (!line.trimmed().isEmpty()) frames << line.trimmed().toInt();
  return frames;
}

QList<int> ShownFrames(QTableView* view) {
  QList<int> frames;
  for (int r = 0; r < view->model()->rowCount(); ++r) frames << view->model()->index(r, 0).data().toInt();
  std::sort(frames.begin(), frames.end());
  return frames;
}

TEST_F(EthernetReportDlgTest, PacketFilterExpressionsAndTextSearch) {
  Source source;
  source.packets = PacketsOf(Generate("--conversations", 300, 31));
  std::unique_ptr<EthernetReportDlg> window(OpenAndAnalyse(source));
  EthernetReportForm* ui = window->Form();
  QTableView* view = ui->m_pPacketView;
  const QColor base = ui->m_pPacketFilterEdit->palette().color(QPalette::Base);
  const auto apply = [&](const QString& text) {
    ui->m_pPacketFilterEdit->setText(text);
    QTest::mouseClick(ui->m_pPacketFilterApplyBtn, Qt::LeftButton);
  };

  for (const char* filter : {"eth.type == 0x0800", "ip.src == 192.168.1.5", "tcp", "udp", "arp", "ipv6"}) {
    SCOPED_TRACE(filter);
    apply(QString::fromLatin1(filter));
    EXPECT_EQ(ui->m_pPacketFilterStatus->text(), "Filter expression");
    EXPECT_EQ(ui->m_pPacketFilterEdit->palette().color(QPalette::Base), QColor(175, 255, 175));
    const QList<int> theirs = TsharkFrames(Pcap(), QString::fromLatin1(filter));
    EXPECT_FALSE(theirs.isEmpty());
    EXPECT_EQ(ShownFrames(view), theirs);
  }
  EXPECT_TRUE(
      ui->m_pInfoLabel->text().contains(QStringLiteral("Displayed: %1 (").arg(view->model()->rowCount())));

  // Not an expression: a search in info, protocol, addresses and path.
  apply(QStringLiteral("Address RESOLUTION"));
  EXPECT_EQ(ui->m_pPacketFilterStatus->text(), "Text search");
  EXPECT_TRUE(ui->m_pPacketFilterStatus->toolTip().startsWith("Not a filter expression: "));
  EXPECT_EQ(ui->m_pPacketFilterEdit->palette().color(QPalette::Base), QColor(255, 255, 175));
  EXPECT_EQ(ShownFrames(view), TsharkFrames(Pcap(), "arp"));

  // A jump to a packet the filter hides clears the filter.
  const int hidden = TsharkFrames(Pcap(), "tcp").first();
  int shown_on_page = 0;
  window->SetShowFrameHandler([&](int frame) { shown_on_page = frame; });
  ui->m_pNavTree->setCurrentItem(ui->m_pNavTree->topLevelItem(1)->child(2));  // Conversations
  EXPECT_EQ(ui->m_pStack->currentWidget(), ui->m_pConvPage);
  QTableView* tcp = ui->m_pConvTcpView;
  ui->m_pConvTabs->setCurrentIndex(3);
  int row = -1;
  for (int r = 0; r < tcp->model()->rowCount() && row < 0; ++r)
    if (qobject_cast<EthernetReportFilterProxy*>(tcp->model())
            ->mapToSource(tcp->model()->index(r, 0))
            .row() >= 0)
      row = r;
  ASSERT_GE(row, 0);
  const EthRptViewEntry* entry = window->FindViewEntry(tcp);
  const int first_row =
      entry->model->PacketOfRow(entry->proxy->mapToSource(tcp->model()->index(row, 0)).row());
  apply(QStringLiteral("arp"));
  const QRect cell = tcp->visualRect(tcp->model()->index(row, 0));
  QTest::mouseClick(tcp->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(tcp->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(shown_on_page, first_row);
  EXPECT_EQ(ui->m_pStack->currentWidget(), ui->m_pPacketsPage);
  EXPECT_EQ(ui->m_pPacketFilterEdit->text(), "");
  EXPECT_EQ(view->model()->rowCount(), window->Results().packet_count);
  EXPECT_EQ(view->currentIndex().data().toInt(), first_row);
  (void)hidden;

  apply(QStringLiteral("  "));
  EXPECT_EQ(ui->m_pPacketFilterStatus->text(), "");
  EXPECT_EQ(ui->m_pPacketFilterEdit->palette().color(QPalette::Base), base);

  // A group item opens its first child's page.
  ui->m_pNavTree->setCurrentItem(ui->m_pNavTree->topLevelItem(2));
  EXPECT_EQ(ui->m_pStack->currentWidget(), ui->m_pExpertPage);
}

// Reads a CSV export back with Python's csv module: one JSON list per file.
QJsonArray ReadCsv(const QString& path) {
  QByteArray out;
  QString error;
  EXPECT_TRUE(ethtest::RunProgram("python3",
                                  {"-c",
                                   "import csv,json,sys\n"
                                   "raw=open(sys.argv[1],'rb').read()\n"
                                   "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no BOM'\n"
                                   "body=raw[3:].decode('utf-8')\n"
                                   "assert body.endswith('\\r\\n'), 'not CRLF'\nimport io\n"
                                   "print(json.dumps(list(csv.reader(io.StringIO(body, newline='')))))",
                                   path},
                                  &out, &error))
      << error.toStdString();
  return QJsonDocument::fromJson(out).array();
}

bool ExportTo(EthernetReportDlg* window, const QString& path) {
  return window->ExportCurrentPage(path) && QFile::exists(path);
}

TEST_F(EthernetReportDlgTest, CsvExportOfThePageOnScreen) {
  EthRptSession session;
  session.key = QStringLiteral("k");
  EthRptResults& r = session.results;
  r.packet_count = 2;
  r.first_time_ps = 0;
  r.last_time_ps = 2700000000000ll;
  EthPacketRow a, b;
  a.row = 1;
  a.time_ps = 200000000000ll;
  a.length = 60;
  a.info = QStringLiteral("=1+1");
  a.protocol = QStringLiteral("UDP");
  b.row = 2;
  b.time_ps = 2700000000000ll;
  b.length = 70;
  b.info = QStringLiteral("say \"hi\", then\nbye");
  b.source = QStringLiteral("-12.5");
  r.packet_rows = {a, b};
  EthConversation c;
  c.type = QStringLiteral("UDP");
  c.address_a = QStringLiteral("10.0.0.1:5");
  c.address_b = QStringLiteral("10.0.0.2:6");
  EthConversation e = c;
  e.type = QStringLiteral("Ethernet");
  r.conversations = {c, e};

  EthernetReportDlg window([](EthernetReportPacketList&, const EthernetReportDlg::ProgressFunction&) {});
  window.AttachSession(&session, [] { return QStringLiteral("k"); });
  window.show();
  EthernetReportForm* ui = window.Form();
  ASSERT_TRUE(ui->m_pExportBtn->isEnabled());

  // The packet list: quotes, commas and line breaks round-trip; a formula from
  // the wire is neutralised, a plain number is not.
  const QString packets = dir_.file("packets.csv");
  ASSERT_TRUE(ExportTo(&window, packets));
  const QJsonArray rows = ReadCsv(packets);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toArray()[0].toString(), "No.");
  EXPECT_EQ(rows[1].toArray()[6].toString(), "'=1+1");
  EXPECT_EQ(rows[2].toArray()[6].toString(), "say \"hi\", then\nbye");
  EXPECT_EQ(rows[2].toArray()[2].toString(), "-12.5");

  // Conversations: only the visible tab's table.
  ui->m_pNavTree->setCurrentItem(ui->m_pNavTree->topLevelItem(1)->child(2));
  ui->m_pConvTabs->setCurrentIndex(4);
  const QString conv = dir_.file("conv.csv");
  ASSERT_TRUE(ExportTo(&window, conv));
  const QJsonArray conv_rows = ReadCsv(conv);
  ASSERT_EQ(conv_rows.size(), 2);
  EXPECT_EQ(conv_rows[0].toArray()[1].toString(), "Port A");
  EXPECT_EQ(conv_rows[1].toArray()[1].toString(), "5");

  // The I/O page at 1 s: buckets that hold packets only.
  ui->m_pNavTree->setCurrentItem(ui->m_pNavTree->topLevelItem(1)->child(4));
  ui->m_pIoIntervalCombo->setCurrentIndex(3);
  const QString io = dir_.file("io.csv");
  ASSERT_TRUE(ExportTo(&window, io));
  QFile file(io);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            QByteArray("\xEF\xBB\xBF\"Interval start (s)\",\"Packets\"\r\n0.000000,1\r\n2.000000,1\r\n"));

  // An unwritable path and a full disk warn "Cannot write".
  for (const bool full_disk : {false, true}) {
    SCOPED_TRACE(full_disk);
    const QString path = full_disk ? dir_.file("full.csv") : QStringLiteral("/nonexistent-folder/x.csv");
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    if (full_disk) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small = old;
      small.rlim_cur = 10;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    QString warning;
    WhenModalShown(
        [&warning](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) warning = box->text();
          modal->close();
        },
        6000);
    EXPECT_FALSE(window.ExportCurrentPage(path));
    if (full_disk) setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(warning, "Cannot write " + path);
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST_F(EthernetReportDlgTest, ProtocolHierarchyAndExpertTrees) {
  EthRptSession session;
  session.key = QStringLiteral("k");
  EthRptResults& r = session.results;
  r.packet_count = 4;
  r.first_time_ps = r.last_time_ps = 5;  // one instant: no rates
  const QChar sep(0x1F);
  const auto entry = [](int32_t packets, int64_t bytes, int32_t first) {
    EthProtocolHierarchyEntry e;
    e.packets = packets;
    e.bytes = bytes;
    e.first_row = first;
    return e;
  };
  r.protocol_hierarchy.insert("eth", entry(4, 400, 1));
  r.protocol_hierarchy.insert(QStringLiteral("eth%1ipv4").arg(sep), entry(4, 400, 1));
  r.protocol_hierarchy.insert(QStringLiteral("eth%1ipv4%1udp").arg(sep), entry(3, 300, 2));
  r.protocol_hierarchy.insert(QStringLiteral("eth%1vlan%1arp").arg(sep), entry(1, 60, 4));  // no parent
  for (int i = 1; i <= 4; ++i) {
    EthPacketRow row;
    row.row = i;
    r.packet_rows.append(row);
  }
  r.AddExpertItem("TCP", "Warning", "a -> b", "Retransmission", 3, 0);
  r.AddExpertItem("ARP", "Info", "x", "Gratuitous", 4, 0);
  r.AddExpertItem("ARP", "Error", "x", "Duplicate", 0, 0);

  EthernetReportDlg window([](EthernetReportPacketList&, const EthernetReportDlg::ProgressFunction&) {});
  window.AttachSession(&session, [] { return QStringLiteral("k"); });
  EthernetReportForm* ui = window.Form();

  QTreeWidget* proto = ui->m_pProtoTree;
  ASSERT_EQ(proto->topLevelItemCount(), 2);
  QTreeWidgetItem* eth = proto->topLevelItem(0);
  QTreeWidgetItem* ipv4 = eth->child(0);
  EXPECT_EQ(ipv4->text(0), "ipv4");
  EXPECT_EQ(ipv4->text(1), "100.0");
  EXPECT_EQ(ipv4->text(6), "1");                      // 4 - 3 carried on by udp
  EXPECT_EQ(eth->text(6), "0");                       // every packet carries more
  EXPECT_EQ(eth->text(5), "");                        // span 0
  EXPECT_EQ(proto->topLevelItem(1)->text(0), "arp");  // its parent path is missing
  EXPECT_EQ(ipv4->child(0)->data(0, Qt::UserRole + 2).toInt(), 2);

  QTreeWidget* expert = ui->m_pExpertTree;
  ASSERT_EQ(expert->topLevelItemCount(), 3);
  EXPECT_EQ(expert->topLevelItem(0)->text(0), "Error");
  EXPECT_EQ(expert->topLevelItem(2)->text(0), "Note");
  EXPECT_EQ(expert->topLevelItem(2)->background(0).color(), QColor(200, 235, 255));
  QTreeWidgetItem* group = expert->topLevelItem(1)->child(0);
  EXPECT_EQ(group->text(1), "TCP");
  EXPECT_FALSE(group->data(0, Qt::UserRole + 2).isValid());
  QTreeWidgetItem* leaf = group->child(0);
  EXPECT_EQ(leaf->text(2), "3");
  EXPECT_EQ(leaf->toolTip(0), "a -> b: Retransmission");
  EXPECT_EQ(expert->topLevelItem(0)->child(0)->child(0)->text(2), "");

  // A double-click on an item with a frame jumps to that packet.
  int shown = 0;
  window.SetShowFrameHandler([&shown](int frame) { shown = frame; });
  emit expert->itemDoubleClicked(group, 0);
  EXPECT_EQ(shown, 0);
  emit expert->itemDoubleClicked(leaf, 0);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(ui->m_pPacketView->currentIndex().data().toInt(), 3);

  // The statistics filter keeps the ancestors of a matching child.
  ui->m_pFilterEdit->setText(QStringLiteral("UDP"));
  EXPECT_FALSE(eth->isHidden());
  EXPECT_FALSE(ipv4->child(0)->isHidden());
  EXPECT_TRUE(proto->topLevelItem(1)->isHidden());
}

}  // namespace

namespace {

TEST(EthernetReportDlgTexts, MacBytesAndPlainText) {
  const QByteArray six = QByteArray::fromHex("0004a3112233");
  EXPECT_EQ(EthernetReportDlg::MacTextToBytes("00:04:a3:11:22:33"), six);
  EXPECT_EQ(EthernetReportDlg::MacTextToBytes("00-04-A3-11-22-33"), six);
  EXPECT_EQ(EthernetReportDlg::MacTextToBytes("0004a3112233ff"), six) << "the first 12 digits";
  EXPECT_EQ(EthernetReportDlg::MacTextToBytes("01:02"), QByteArray::fromHex("010200000000"));
  EXPECT_EQ(EthernetReportDlg::MacTextToBytes(""), QByteArray(6, '\0'));
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<td class=\"v\">a &amp; b</td>", "a & b"},
      {"&lt;tag&gt;", "<tag>"},
      {"&amp;lt;", "&lt;"},  // ampersand last: no double reading
      {" <b>IPv4</b> ", "IPv4"},
      {"&quot;x&quot;&#39;y&#39;&nbsp;", "\"x\"'y'"},
  };
  for (const auto& c : cases) EXPECT_EQ(EthernetReportDlg::HtmlToPlainText(c.html), c.text) << c.html;
}

}  // namespace

TEST_F(EthernetReportDlgTest, PacketDetailFollowsTheCurrentPacket) {
  Source source;
  source.packets = PacketsOf(Generate("--transactions", 60, 21));
  std::unique_ptr<EthernetReportDlg> window(OpenAndAnalyse(source));
  EthernetReportForm* ui = window->Form();
  const EthRptResults& results = window->Results();
  QTableView* view = ui->m_pPacketView;
  QTreeWidget* tree = ui->m_pPacketDetailTree;
  ASSERT_GT(view->model()->rowCount(), 10);
  ASSERT_FALSE(results.expert_items.isEmpty()) << "unanswered exchanges make expert items";

  // A packet with expert items and one without.
  int withExperts = -1, without = -1;
  for (int r = 0; r < results.packet_rows.size(); ++r) {
    bool has = false;
    for (const EthExpertItem& e : results.expert_items) has = has || e.row == results.packet_rows[r].row;
    if (has && withExperts < 0) withExperts = r;
    if (!has && without < 0 && results.packet_rows[r].protocol_path.contains("ip")) without = r;
  }
  ASSERT_GE(withExperts, 0);
  ASSERT_GE(without, 0);

  const auto clickRow = [&](int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  };
  clickRow(without);
  const EthPacketRow& plain = results.packet_rows[without];
  ASSERT_GE(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* frame = tree->topLevelItem(0);
  EXPECT_EQ(frame->text(0), QStringLiteral("Frame %1: %2 bytes captured").arg(plain.row).arg(plain.length));
  EXPECT_FALSE(frame->isExpanded());
  ASSERT_EQ(frame->childCount(), 5);
  EXPECT_EQ(frame->child(2)->text(0), QStringLiteral("Frame number (report row): %1").arg(plain.row));
  EXPECT_EQ(frame->child(4)->text(0), QStringLiteral("[Protocols in frame: %1]").arg(plain.protocol_path));
  EXPECT_FALSE(tree->topLevelItem(1)->text(0).startsWith("[Expert Info")) << "no expert item, no expert top";
  bool ipSection = false;
  for (int i = 1; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree->topLevelItem(i);
    if (top->text(0).startsWith("Internet Protocol Version 4, Src: ")) {
      ipSection = true;
      EXPECT_TRUE(top->isExpanded());
      EXPECT_GT(top->childCount(), 3);
    }
  }
  EXPECT_TRUE(ipSection);
  const QByteArray head = EthernetReportDlg::MacTextToBytes(source.packets[without].dst);
  EXPECT_TRUE(ui->m_pPacketBytesEdit->toPlainText().startsWith(FormatHexDump(head, 6).left(20)));

  clickRow(withExperts);
  QTreeWidgetItem* expert = tree->topLevelItem(1);
  ASSERT_TRUE(expert->text(0).startsWith("[Expert Info: "));
  EXPECT_TRUE(expert->isExpanded());
  const EthExpertItem* first = nullptr;
  int count = 0;
  for (const EthExpertItem& e : results.expert_items)
    if (e.row == results.packet_rows[withExperts].row) {
      if (!first) first = &e;
      ++count;
    }
  EXPECT_EQ(expert->text(0), QStringLiteral("[Expert Info: %1 item(s)]").arg(count));
  EXPECT_EQ(expert->childCount(), count);
  EXPECT_EQ(expert->background(0).color(), SeverityBackground(first->severity));
  EXPECT_EQ(
      expert->child(0)->text(0),
      QStringLiteral("[%1/%2] %3").arg(SeverityDisplayText(first->severity), first->group, first->summary));

  // A filter that hides every packet leaves nothing current: both panes empty.
  ui->m_pPacketFilterEdit->setText("eth.type == 0x1234");
  QTest::mouseClick(ui->m_pPacketFilterApplyBtn, Qt::LeftButton);
  EXPECT_EQ(view->model()->rowCount(), 0);
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_TRUE(ui->m_pPacketBytesEdit->toPlainText().isEmpty());
}

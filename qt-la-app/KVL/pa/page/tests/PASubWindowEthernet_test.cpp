// The page's hand-over to the Ethernet windows: which rows become frames,
// the data key the report compares, and the windows reached from the page.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

#include <memory>

#include "ModalDriver.h"
#include "WaitFor.h"
#include "core/EnvSettings.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/RcpSettingsDlg.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PACellText.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cCommonFilterDlg.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/records/PAFilterModel.h"

namespace {

// An Ethernet-PHY style table: number, destination, source, EtherType,
// payload, and a last column the payload must stay before.
const PAColumnDescriptor kEthColumns[] = {
    {1, 2, "No.", 60, 0},         {1, 1, "Destination", 120, 0}, {1, 1, "Source", 120, 0},
    {1, 1, "EtherType", 90, 0},   {2, 4, "Data", 200, 1},        {1, 1, "Info", 100, 0},
    {0, 0, "", 0, 0},
};
// Only five columns: the payload cell 4 is the last one and does not count.
const PAColumnDescriptor kShortColumns[] = {
    {1, 2, "No.", 60, 0}, {1, 1, "Destination", 120, 0}, {1, 1, "Source", 120, 0},
    {1, 1, "EtherType", 90, 0}, {2, 4, "Data", 200, 1}, {0, 0, "", 0, 0},
};

int CreateEth(PAProtocolContext* c, int id) {
  const int views = PATestModule::detail::Create(c, id);
  c->ReplaceColumnTable(id == 702 ? kShortColumns : kEthColumns, nullptr);
  return views ? 1 : 0;
}
int NoPcap(PAProtocolContext*) { return 0; }

// A check box that turns the test module's filter (it hides odd rows) on.
class OddRowsFilter : public cCommonFilterDlg {
 public:
  OddRowsFilter(PAProtocolContext* context, int view) : context_(context), view_(view) {
    box = new QCheckBox(QStringLiteral("Hide odd rows"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    ConnectChildWidgets(this);
  }
  void FilterApply() override {
    QByteArray blob(32768, '\0');
    const int n = context_->GetFilterData(blob.data(), blob.size(), view_);
    qToLittleEndian<qint32>(box->isChecked() ? 1 : 0, blob.data() + 4);
    if (n > 0) context_->SetFilterData(blob.constData(), view_);
    changed = 0;
  }
  void FilterClear() override {
    box->setChecked(false);
    changed = 0;
  }
  void FilterUpdate2UI() override {}
  QCheckBox* box;

 private:
  PAProtocolContext* context_;
  int view_;
};
QWidget* CreateFilterWidget(PAProtocolContext* c, int view) { return new OddRowsFilter(c, view); }

PAProtocolDescriptor Eth(int id, bool pcap = true) {
  PAProtocolDescriptor d = PATestModule::Descriptor(id);
  d.Create = CreateEth;
  d.CreateFilterWidget = CreateFilterWidget;
  if (!pcap) d.GetFeatureFlags = NoPcap;
  return d;
}
const PAProtocolDescriptor kTable[] = {Eth(700), Eth(701, false), Eth(702), PAProtocolDescriptor{}};

const QByteArray kPayload = QByteArray::fromHex("450000140001000040110000c0a80001c0a80002");

class PAPageEthernet : public ::testing::Test {
 protected:
  PASubWindow* Page(int protocolId) {
    page = std::make_unique<PASubWindow>(nullptr, VirtualSubWindow::KindPa, kTable);
    page->ProtocolId = uint(protocolId);
    EXPECT_TRUE(page->SelectContextProtocol());
    page->RebuildResultWindows();
    page->SetModel();
    page->resize(852, 635);
    return page.get();
  }
  void AddFrame(const QString& type, const QVariant& payload, quint64 time) {
    PAReportRecord row;
    row.timeStamp = time;
    row.cells[0] = QVariant(quint64(page->MainRecordCount() + 1));
    row.cells[1] = QStringLiteral("02-00-00-00-00-09");
    row.cells[2] = QStringLiteral("02-00-00-00-00-01");
    row.cells[3] = type;
    row.cells[4] = payload;
    page->AddRecord(0, row);
  }
  QVariant Tagged(const QByteArray& bytes) { return MakeTaggedBytes(bytes.constData(), unsigned(bytes.size())); }
  std::unique_ptr<PASubWindow> page;
};

TEST_F(PAPageEthernet, RowsBecomeFramesNumberedByTheirPosition) {
  Page(700);
  AddFrame(QStringLiteral("0800 (IPv4)"), Tagged(kPayload), 1000);
  AddFrame(QStringLiteral("0800"), QVariant(), 2000);  // no payload: left out, still counted
  AddFrame(QStringLiteral("86DD"), QString::fromLatin1(kPayload.toHex(' ')), 3000);
  AddFrame(QStringLiteral("IPv4"), Tagged(kPayload), 4000);  // not a hexadecimal EtherType
  page->RefreshTables();

  EthernetReportPacketList packets;
  QList<QPair<int, int>> steps;
  page->CollectReportPackets(0, "Ethernet Report", packets, [&](int done, int total) { steps.append({done, total}); });
  ASSERT_EQ(packets.size(), 2);
  EXPECT_EQ(packets[0].ethertype, 0x0800);
  EXPECT_EQ(packets[0].data, kPayload);
  EXPECT_EQ(packets[0].dst, "02-00-00-00-00-09");
  EXPECT_EQ(packets[0].src, "02-00-00-00-00-01");
  EXPECT_EQ(packets[0].time_ps, 1000);
  EXPECT_EQ(packets[0].row, 1);
  EXPECT_EQ(packets[1].ethertype, 0x86DD);
  EXPECT_EQ(packets[1].row, 3);
  EXPECT_EQ(steps, (QList<QPair<int, int>>{{0, 4}, {4, 4}}));

  QVector<EthernetMediaPacket> media;
  page->CollectMediaPackets(0, media, {});
  ASSERT_EQ(media.size(), 2);
  EXPECT_EQ(media[1].time_ps, 3000);
  EXPECT_EQ(media[1].data, kPayload);
}

TEST_F(PAPageEthernet, ThePayloadMustLieBeforeTheLastColumn) {
  Page(702);
  AddFrame(QStringLiteral("0800"), Tagged(kPayload), 1000);
  page->RefreshTables();
  EthernetReportPacketList packets;
  page->CollectReportPackets(0, "Ethernet Report", packets, {});
  EXPECT_TRUE(packets.isEmpty());
}

TEST_F(PAPageEthernet, AnEmptyTableReportsNoWorkAndHasNoKey) {
  Page(700);
  EthernetReportPacketList packets;
  QList<QPair<int, int>> steps;
  page->CollectReportPackets(0, "Ethernet Report", packets, [&](int done, int total) { steps.append({done, total}); });
  EXPECT_TRUE(packets.isEmpty());
  EXPECT_EQ(steps, (QList<QPair<int, int>>{{0, 0}}));
  EXPECT_EQ(page->ReportDataKey(0), QString());
}

TEST_F(PAPageEthernet, TheKeyFollowsTheFilter) {
  Page(700);
  for (int i = 0; i < 6; ++i) AddFrame(QStringLiteral("0800"), Tagged(kPayload), quint64(i + 1) * 1000);
  page->RefreshTables();
  const QString plain = page->ReportDataKey(0);
  const QStringList fields = plain.split('|');
  ASSERT_EQ(fields.size(), 6);
  EXPECT_EQ(fields.mid(0, 5), (QStringList{"0", "0", "6", "1000", "6000"}));
  EXPECT_FALSE(fields[5].isEmpty()) << "the page's name while it has no file";

  // The test module's filter hides odd rows.
  auto* filter = dynamic_cast<OddRowsFilter*>(page->FilterWidget(0));
  ASSERT_NE(filter, nullptr);
  filter->box->setChecked(true);
  QTest::mouseClick(page->Form()->m_FilterApply, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] {
    page->RefreshTables();
    return !page->FilterModel(0)->IsPassThrough() && page->FilterModel(0)->rowCount() == 3;
  }));
  const QString filtered = page->ReportDataKey(0);
  EXPECT_EQ(filtered.split('|').mid(0, 5), (QStringList{"0", "1", "3", "1000", "5000"}));
  EXPECT_NE(filtered, plain);

  EthernetReportPacketList packets;
  page->CollectReportPackets(0, "Ethernet Report", packets, {});
  ASSERT_EQ(packets.size(), 3);
  EXPECT_EQ(packets[2].time_ps, 5000);
  EXPECT_EQ(packets[2].row, 3) << "numbered within the shown rows";
}

TEST_F(PAPageEthernet, TheReportOpensFromTheToolBarOnceAndIsRaisedAfterwards) {
  Page(700);
  for (int i = 0; i < 4; ++i) AddFrame(QStringLiteral("0800 (IPv4)"), Tagged(kPayload), quint64(i) * 1000);
  page->RefreshTables();
  page->show();
  auto* button = page->Form()->toolBar->findChild<QToolButton*>("ethernetButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  QAction* open = button->menu()->findChild<QAction*>("actionEthernetReport");
  ASSERT_NE(open, nullptr);
  open->trigger();
  QPointer<EthernetReportDlg> first = page->EthernetReport();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isModal());
  open->trigger();
  EXPECT_EQ(page->EthernetReport(), first.data());
  first->close();
  ASSERT_TRUE(WaitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first.isNull();
  }));
  EXPECT_EQ(page->EthernetReport(), nullptr);
}

// Each refusal: the message box's title and text, and no window made.
TEST_F(PAPageEthernet, RefusalsNameTheirReason) {
  struct Case {
    int protocol;
    bool rows;
    void (PASubWindow::*slot)();
    QString title;
    QString text;
  };
  const Case cases[] = {
      {701, true, &PASubWindow::onEthernetReport, "Ethernet Report",
       "Ethernet Report is only supported for protocols with PCAP support."},
      {700, false, &PASubWindow::onEthernetReport, "Ethernet Report", "No report data to scan."},
      {701, true, &PASubWindow::onExportAvtpMedia, "Export AVTP Media",
       "Export AVTP Media is only supported for protocols with PCAP support."},
      {700, false, &PASubWindow::onExportAvtpMedia, "Export AVTP Media", "No report data to scan."},
  };
  for (const Case& c : cases) {
    Page(c.protocol);
    if (c.rows) AddFrame(QStringLiteral("0800"), Tagged(kPayload), 1);
    page->RefreshTables();
    QString title, text;
    WhenModalShown([&](QWidget* modal) {
      title = modal->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
      modal->close();
    });
    (page.get()->*c.slot)();
    EXPECT_EQ(title, c.title) << c.text.toStdString();
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(page->EthernetReport(), nullptr);
  }
}

TEST_F(PAPageEthernet, RcpSettingsOpenWithoutPcapSupportAndWithoutASource) {
  for (int protocol : {701, 700}) {
    Page(protocol);
    AddFrame(QStringLiteral("0800"), Tagged(kPayload), 1);
    page->RefreshTables();
    bool scanEnabled = false;
    QString title;
    WhenModalShown([&](QWidget* modal) {
      title = modal->windowTitle();
      if (auto* dialog = qobject_cast<RcpSettingsDlg*>(modal)) scanEnabled = dialog->ScanButton()->isEnabled();
      modal->close();
    });
    page->onRcpSettings();
    EXPECT_EQ(title, "RCP Endpoint Settings");
    EXPECT_EQ(scanEnabled, protocol == 700) << "a packet source only with PCAP support";
  }
}

TEST_F(PAPageEthernet, TheEthernetButtonShowsOnlyForPcapProtocols) {
  Page(701);
  page->show();
  auto* button = page->Form()->toolBar->findChild<QToolButton*>("ethernetButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
}

// Packet files read back by Wireshark's tools.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000)) return QStringLiteral("<timeout>");
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST_F(PAPageEthernet, PcapAndPcapngCarryTheFrames) {
  WriteEnvSetting(16, 0);
  Page(700);
  AddFrame(QStringLiteral("0800 (IPv4)"), Tagged(kPayload), 1500000000000ull);  // 1.5 s
  // A tag-1 cell holds any number of bytes.
  AddFrame(QStringLiteral("86dd"), QByteArray(1, '\x01') + QByteArray(70000, 'x'), 2000001000000ull);
  AddFrame(QStringLiteral("0800"), QString(), 3000000000000ull);  // no payload: no frame
  PAReportRecord shortAddress;
  shortAddress.timeStamp = 4;
  shortAddress.cells[1] = QStringLiteral("01-02-03-04-05");
  shortAddress.cells[2] = QStringLiteral("02-00-00-00-00-01");
  shortAddress.cells[3] = QStringLiteral("0800");
  shortAddress.cells[4] = Tagged(kPayload);
  page->AddRecord(0, shortAddress);
  page->RefreshTables();

  QTemporaryDir dir;
  const QString pcap = dir.filePath("ours.pcap"), pcapng = dir.filePath("ours.pcapng");
  ASSERT_TRUE(page->WritePcap(pcap));
  ASSERT_TRUE(page->WritePcapng(pcapng));
  const QString expected =
      "1.500000000\t34\t34\t02:00:00:00:00:09\t02:00:00:00:00:01\t0x0800\n"
      "2.000001000\t70014\t65535\t02:00:00:00:00:09\t02:00:00:00:00:01\t0x86dd";
  for (const QString& file : {pcap, pcapng}) {
    EXPECT_EQ(RunTool("tshark", {"-r", file, "-T", "fields", "-e", "frame.time_epoch", "-e", "frame.len", "-e",
                             "frame.cap_len", "-e", "eth.dst", "-e", "eth.src", "-e", "eth.type"})
                  .toStdString(),
              expected.toStdString())
        << file.toStdString();
  }
  const QString info = RunTool("capinfos", {"-t", "-E", "-c", pcap}) + RunTool("capinfos", {"-t", "-E", "-c", pcapng});
  EXPECT_TRUE(info.contains("Wireshark/tcpdump/... - pcap")) << info.toStdString();
  EXPECT_TRUE(info.contains("Wireshark/... - pcapng")) << info.toStdString();
  EXPECT_EQ(info.count("Ethernet"), 2) << info.toStdString();
  EXPECT_EQ(info.count(QRegularExpression("Number of packets:\\s+2")), 2) << info.toStdString();

  const QString converted = dir.filePath("x.pcap");
  RunTool("editcap", {"-F", "pcap", pcapng, converted});
  QFile a(pcap), b(converted);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll().mid(24), b.readAll().mid(24));
}

TEST_F(PAPageEthernet, PacketTimesCanBeginAtZero) {
  Page(700);
  AddFrame(QStringLiteral("0800"), Tagged(kPayload), 5000000000ull);
  AddFrame(QStringLiteral("0800"), Tagged(kPayload), 1000000000ull);  // earlier than record 1
  AddFrame(QStringLiteral("0800"), Tagged(kPayload), 8000000000ull);
  WriteEnvSetting(16, 3);
  EXPECT_EQ(page->PacketTimeUs(5000000000ull, 0), 0u);
  EXPECT_EQ(page->PacketTimeUs(1000000000ull, 0), 0u);
  EXPECT_EQ(page->PacketTimeUs(8000000000ull, 0), 3000u);
  WriteEnvSetting(16, 0);
  EXPECT_EQ(page->PacketTimeUs(8000000000ull, 0), 8000u);
  EXPECT_EQ(page->PacketTimeUs(PAReportRecord::kNoTime, 0), 0u);
}

TEST_F(PAPageEthernet, NoFrameWritesNoFile) {
  Page(700);
  AddFrame(QStringLiteral("0800"), QString(), 1);
  page->RefreshTables();
  QTemporaryDir dir;
  QString title, text;
  WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
    modal->close();
  });
  EXPECT_FALSE(page->SavePacketFile(dir.filePath("none.pcap"), QString()));
  EXPECT_EQ(title, "Save as PCAP/PCAPNG");
  EXPECT_EQ(text, "Failed to save packet file!");
  EXPECT_FALSE(page->WritePcapng(dir.filePath("none.pcapng")));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  Page(701);
  AddFrame(QStringLiteral("0800"), Tagged(kPayload), 1);
  page->RefreshTables();
  WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
    modal->close();
  });
  page->on_SavePCAP();
  EXPECT_EQ(title, "Save as PCAP");
  EXPECT_EQ(text, "Save as PCAP is only supported for protocols with PCAP support.");
}

}  // namespace

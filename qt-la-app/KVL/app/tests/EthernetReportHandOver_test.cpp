// The Ethernet report from a protocol-analyzer page of the running program:
// rows with Ethernet frames, the report window over them, its reuse and
// the jump back to the page's row.

#include "app/tests/PageWindowFixture.h"

#include "ethernet/tests/EthAnalysisFrames.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportForm.h"
#include "pa/page/PASubWindow.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ModalDriver.h"
#include "WaitFor.h"

namespace {

// Report rows as a protocol module with PCAP support writes them: number,
// destination, source, EtherType with its name, payload bytes.
void AddEthernetRows(PASubWindow* page, int count) {
  for (int i = 0; i < count; ++i) {
    const QByteArray udp = ethtest::UdpDatagram(uint16_t(5000 + i % 3), 53, QByteArray(8 + i % 5, char(i)));
    const QByteArray ip =
        ethtest::Ipv4Packet(i % 2 ? "10.0.0.1" : "10.0.0.2", "10.0.0.9", 17, uint16_t(i), 0, false, udp);
    page->AddRecord(0, {QString::number(i + 1), QStringLiteral("02-00-00-00-00-09"),
                        QStringLiteral("02-00-00-00-00-0%1").arg(1 + i % 2), QStringLiteral("0800 (IPv4)"),
                        QString::fromLatin1(ip.toHex(' '))});
  }
  // A row without payload is left out but still counts in the numbering.
  page->AddRecord(0, {QString::number(count + 1), QStringLiteral("02-00-00-00-00-09"),
                      QStringLiteral("02-00-00-00-00-01"), QStringLiteral("0800"), QString()});
}

TEST_F(PageWindowTest, EthernetReportOfAPaPage) {
  window->onAddPA_triggered();
  auto* page = qobject_cast<PASubWindow*>(window->PageAt(0));
  ASSERT_NE(page, nullptr);
  // The page's protocol decides whether the Ethernet windows are offered.
  if (!page->ArePaActionsVisible()) {
    QString text;
    WhenModalShown([&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
      modal->close();
    });
    page->onEthernetReport();
    EXPECT_EQ(text, "Ethernet Report is only supported for protocols with PCAP support.");
    EXPECT_EQ(page->EthernetReport(), nullptr);
    return;
  }
  const int before = page->MainRecordCount();  // rows of the page that carry no frame
  AddEthernetRows(page, 40);
  page->RefreshTables();

  EthernetReportPacketList collected;
  page->CollectReportPackets(page->PacketTable(), "Ethernet Report", collected, {});
  ASSERT_EQ(collected.size(), 40);
  EXPECT_EQ(collected[0].ethertype, 0x0800);
  EXPECT_EQ(collected[0].row, before + 1);
  EXPECT_EQ(collected[39].row, before + 40);

  page->onEthernetReport();
  QPointer<EthernetReportDlg> report = page->EthernetReport();
  ASSERT_NE(report, nullptr);
  page->onEthernetReport();
  EXPECT_EQ(page->EthernetReport(), report.data());  // raised, not made again
  report->close();
}

}  // namespace

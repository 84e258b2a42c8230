// The detail panes under the packet list: the current frame as a tree read
// back from the engine's HTML detail table (so that it agrees with the PA
// page's detail), its bytes as a dump, and the payload of the current
// SOME/IP-TP message.

#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>

namespace {

constexpr int kDumpLimit = 65536;

// The title of a bold section heading, with the addresses the user looks
// for first, as protocol analyzers show them.
QString SectionTitle(const QString& heading, const EthFrameInfo& info) {
  if (heading == QLatin1String("Ethernet"))
    return EthernetReportDlg::tr("Ethernet II, Src: %1, Dst: %2").arg(info.src, info.dst);
  if (heading == QLatin1String("IPv4"))
    return EthernetReportDlg::tr("Internet Protocol Version 4, Src: %1, Dst: %2")
        .arg(info.ipv4.src_text, info.ipv4.dst_text);
  if (heading == QLatin1String("IPv6"))
    return EthernetReportDlg::tr("Internet Protocol Version 6, Src: %1, Dst: %2")
        .arg(info.ipv6.src_text, info.ipv6.dst_text);
  if (heading == QLatin1String("UDP"))
    return EthernetReportDlg::tr("User Datagram Protocol, Src Port: %1, Dst Port: %2")
        .arg(info.udp.src_port)
        .arg(info.udp.dst_port);
  if (heading == QLatin1String("TCP"))
    return EthernetReportDlg::tr(
               "Transmission Control Protocol, Src Port: %1, Dst Port: %2, Seq: %3, Len: %4")
        .arg(info.tcp.src_port)
        .arg(info.tcp.dst_port)
        .arg(info.tcp.seq)
        .arg(qMax(0, info.payload_length));
  return heading;
}

QTreeWidgetItem* AddItem(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
  QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, text);
  return item;
}

}  // namespace

QByteArray EthernetReportDlg::MacTextToBytes(const QString& text) {
  static const QRegularExpression notHex(QStringLiteral("[^0-9A-Fa-f]"));
  QString digits = text;
  digits.remove(notHex);
  QByteArray bytes = QByteArray::fromHex(digits.left(12).toLatin1());
  const int got = qMin(bytes.size(), 6);
  bytes.resize(6);
  for (int i = got; i < 6; ++i) bytes[i] = 0;
  return bytes;
}

QString EthernetReportDlg::HtmlToPlainText(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QString text = html;
  text.remove(tag);
  text.replace(QLatin1String("&lt;"), QLatin1String("<"));
  text.replace(QLatin1String("&gt;"), QLatin1String(">"));
  text.replace(QLatin1String("&quot;"), QLatin1String("\""));
  text.replace(QLatin1String("&#39;"), QLatin1String("'"));
  text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
  text.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return text.trimmed();
}

void EthernetReportDlg::ShowPacketDetail(int row) {
  QTreeWidget* tree = m_ui->m_pPacketDetailTree;
  tree->clear();
  m_ui->m_pPacketBytesEdit->clear();
  if (row < 0 || row >= m_packets.size() || row >= m_results.packet_rows.size()) return;
  const EthernetReportPacket& packet = m_packets[row];
  const EthPacketRow& summary = m_results.packet_rows[row];
  EthFrameInfo info;
  info.Decode(packet.dst, packet.src, packet.ethertype, packet.data);

  QTreeWidgetItem* frame =
      AddItem(tree, nullptr, tr("Frame %1: %2 bytes captured").arg(summary.row).arg(summary.length));
  AddItem(tree, frame, tr("Arrival time: %1 s").arg(FormatPsAsSeconds(uint64_t(packet.time_ps))));
  AddItem(tree, frame,
          tr("Time since the first packet: %1 s")
              .arg(FormatPsAsSeconds(uint64_t(packet.time_ps) - uint64_t(m_results.first_time_ps))));
  AddItem(tree, frame, tr("Frame number (report row): %1").arg(summary.row));
  AddItem(tree, frame, tr("Frame length: %1 bytes (FCS not included)").arg(summary.length));
  AddItem(tree, frame, tr("[Protocols in frame: %1]").arg(summary.protocol_path));

  QVector<const EthExpertItem*> experts;
  for (const EthExpertItem& item : m_results.expert_items)
    if (item.row == summary.row) experts.append(&item);
  if (!experts.isEmpty()) {
    QTreeWidgetItem* top = AddItem(tree, nullptr, tr("[Expert Info: %1 item(s)]").arg(experts.size()));
    for (const EthExpertItem* e : experts) {
      QTreeWidgetItem* item =
          AddItem(tree, top,
                  QStringLiteral("[%1/%2] %3").arg(SeverityDisplayText(e->severity), e->group, e->summary));
      item->setBackground(0, SeverityBackground(e->severity));
      item->setIcon(
          0, QIcon(e->severity == QLatin1String("Error") ? QStringLiteral(":/icon/res/XWT_Close_Red.png")
                                                         : QStringLiteral(":/icon/res/Warning.png")));
    }
    top->setBackground(0, SeverityBackground(experts.first()->severity));
    top->setExpanded(true);
  }

  QString html;
  info.DetailHtml(html);
  const auto minimal =
      QRegularExpression::InvertedGreedinessOption | QRegularExpression::DotMatchesEverythingOption;
  static const QRegularExpression rowPattern(QStringLiteral("<tr[^>]*>(.*)</tr>"), minimal);
  static const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>(.*)</td>"), minimal);
  QTreeWidgetItem* section = nullptr;
  for (auto rows = rowPattern.globalMatch(html); rows.hasNext();) {
    const QString inner = rows.next().captured(1);
    if (inner.contains(QLatin1String("<th"))) continue;
    if (inner.contains(QLatin1String("colspan"))) {
      const QString text = HtmlToPlainText(inner);
      if (inner.contains(QLatin1String("<b>"))) {
        section = AddItem(tree, nullptr, SectionTitle(text, info));
        section->setExpanded(true);
      } else if (!text.isEmpty()) {
        QTreeWidgetItem* item = AddItem(tree, section, text);
        QFont font = tree->font();
        font.setItalic(true);
        item->setFont(0, font);
      }
      continue;
    }
    QStringList cells;
    for (auto found = cellPattern.globalMatch(inner); found.hasNext();)
      cells.append(HtmlToPlainText(found.next().captured(1)));
    if (cells.isEmpty()) continue;
    const QString text = cells.size() >= 2 ? cells[0] + QStringLiteral(": ") + cells[1] : cells[0];
    QTreeWidgetItem* item = AddItem(tree, section, text);
    if (cells[0].startsWith(QLatin1String("Warning")) || inner.contains(QLatin1String("red")))
      item->setForeground(0, QColor(180, 0, 0));
  }

  QByteArray bytes = MacTextToBytes(packet.dst) + MacTextToBytes(packet.src);
  bytes.append(char(packet.ethertype >> 8));
  bytes.append(char(packet.ethertype & 0xFF));
  bytes.append(packet.data);
  m_ui->m_pPacketBytesEdit->setPlainText(FormatHexDump(bytes, kDumpLimit));
}

void EthernetReportDlg::OnPacketCurrentChanged(const QModelIndex& current, const QModelIndex&) {
  const EthRptViewEntry* entry = FindViewEntry(m_ui->m_pPacketView);
  if (!entry || !current.isValid()) return;
  ShowPacketDetail(entry->proxy->mapToSource(current).row());
}

void EthernetReportDlg::OnTpCurrentChanged(const QModelIndex& current, const QModelIndex&) {
  const EthRptViewEntry* entry = FindViewEntry(m_ui->m_pTpView);
  const int row = entry && current.isValid() ? entry->proxy->mapToSource(current).row() : -1;
  if (row < 0 || row >= m_results.someip_tp_messages.size()) {
    m_ui->m_pTpPayloadEdit->clear();
    return;
  }
  const SomeIpTpMessage& message = m_results.someip_tp_messages[row];
  m_ui->m_pTpPayloadEdit->setPlainText(
      tr("%1 bytes reassembled (%2)").arg(message.payload.size()).arg(message.status) +
      QStringLiteral("\n\n") + FormatHexDump(message.payload, kDumpLimit));
}

// The packet list and the conversation and endpoint tables of the Ethernet
// report window: column functions that read the window's current results.

#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <QTableView>

namespace {

// Seconds since the capture's first packet, sorted by the signed difference.
EthRptCell RelativeSecondsCell(int64_t time_ps, int64_t first_ps) {
  const int64_t diff = int64_t(uint64_t(time_ps) - uint64_t(first_ps));
  return {FormatPsAsSeconds(uint64_t(diff)), QVariant(qlonglong(diff))};
}

EthRptCell BitsPerSecondCell(int64_t bytes, int64_t first_ps, int64_t last_ps) {
  if (last_ps == first_ps) return {QString(), QVariant(-1.0)};
  const double rate = double(bytes) * 8.0 * 1e12 / double(uint64_t(last_ps) - uint64_t(first_ps));
  return {QString::number(rate, 'f', 0), QVariant(rate)};
}

EthRptCell PortCell(const QString& port) {
  bool ok = false;
  const qlonglong value = port.toLongLong(&ok, 10);
  return {port, QVariant(ok ? value : 0LL)};
}

QString HostPart(const QString& text, bool split) {
  if (!split) return text;
  QString host, port;
  SplitAddressPort(text, &host, &port);
  return host;
}

QString PortPart(const QString& text) {
  QString host, port;
  SplitAddressPort(text, &host, &port);
  return port;
}

}  // namespace

void EthernetReportDlg::BuildPacketView() {
  QTableView* view = m_ui->m_pPacketView;
  EthernetReportTableModel* model = AttachTableView(view);
  view->setToolTip(tr("Double-click a packet to select it in the PA report"));
  const auto row = [this](int r) -> const EthPacketRow& { return m_results.packet_rows[r]; };
  model->SetRowCountFunction([this] { return m_results.packet_rows.size(); });
  model->AddColumn(
      tr("No."), [row](int r) { return MakeNumberCell(row(r).row); }, true);
  model->AddColumn(
      tr("Time"), [this, row](int r) { return RelativeSecondsCell(row(r).time_ps, m_results.first_time_ps); },
      true);
  model->AddColumn(
      tr("Source"), [row](int r) { return MakeTextCell(row(r).source); }, false);
  model->AddColumn(
      tr("Destination"), [row](int r) { return MakeTextCell(row(r).destination); }, false);
  model->AddColumn(
      tr("Protocol"), [row](int r) { return MakeTextCell(row(r).protocol); }, false);
  model->AddColumn(
      tr("Length"), [row](int r) { return MakeNumberCell(row(r).length); }, true);
  model->AddColumn(
      tr("Info"), [row](int r) { return MakeTextCell(row(r).info); }, false);
  model->SetIssuePredicate([row](int r) { return row(r).expert_level > 1; });
  model->SetBackgroundFunction([row](int r) { return PacketRowBackground(row(r).highlight); });
  model->SetForegroundFunction([row](int r) { return PacketRowForeground(row(r).highlight); });
  model->SetPacketOfRowFunction([row](int r) { return row(r).row; });
  view->setSortingEnabled(true);
}

void EthernetReportDlg::BuildConversationAndEndpointViews() {
  QTableView* conv[5] = {m_ui->m_pConvEthView, m_ui->m_pConvIp4View, m_ui->m_pConvIp6View,
                         m_ui->m_pConvTcpView, m_ui->m_pConvUdpView};
  QTableView* endpoints[5] = {m_ui->m_pEpEthView, m_ui->m_pEpIp4View, m_ui->m_pEpIp6View, m_ui->m_pEpTcpView,
                              m_ui->m_pEpUdpView};
  for (int f = 0; f < 5; ++f) {
    BuildConversationView(conv[f], f);
    BuildEndpointView(endpoints[f], f);
  }
}

void EthernetReportDlg::BuildConversationView(QTableView* view, int family) {
  EthernetReportTableModel* model = AttachTableView(view);
  const bool split = family >= 3;
  const auto conv = [this, family](int r) -> const EthConversation& {
    return m_results.conversations[m_convRows[family][r]];
  };
  model->SetRowCountFunction([this, family] { return m_convRows[family].size(); });
  model->AddColumn(
      tr("Address A"), [conv, split](int r) { return MakeTextCell(HostPart(conv(r).address_a, split)); },
      false);
  if (split)
    model->AddColumn(
        tr("Port A"), [conv](int r) { return PortCell(PortPart(conv(r).address_a)); }, true);
  model->AddColumn(
      tr("Address B"), [conv, split](int r) { return MakeTextCell(HostPart(conv(r).address_b, split)); },
      false);
  if (split)
    model->AddColumn(
        tr("Port B"), [conv](int r) { return PortCell(PortPart(conv(r).address_b)); }, true);
  model->AddColumn(
      tr("Packets"),
      [conv](int r) { return MakeNumberCell(int32_t(conv(r).packets_a_to_b + conv(r).packets_b_to_a)); },
      true);
  model->AddColumn(
      tr("Bytes"), [conv](int r) { return MakeNumberCell(conv(r).bytes_a_to_b + conv(r).bytes_b_to_a); },
      true);
  const QString arrow = QString(QChar(0x2192));
  model->AddColumn(
      tr("Packets A %1 B").arg(arrow), [conv](int r) { return MakeNumberCell(conv(r).packets_a_to_b); },
      true);
  model->AddColumn(
      tr("Bytes A %1 B").arg(arrow), [conv](int r) { return MakeNumberCell(conv(r).bytes_a_to_b); }, true);
  model->AddColumn(
      tr("Packets B %1 A").arg(arrow), [conv](int r) { return MakeNumberCell(conv(r).packets_b_to_a); },
      true);
  model->AddColumn(
      tr("Bytes B %1 A").arg(arrow), [conv](int r) { return MakeNumberCell(conv(r).bytes_b_to_a); }, true);
  model->AddColumn(
      tr("Rel Start"),
      [this, conv](int r) { return RelativeSecondsCell(conv(r).first_time_ps, m_results.first_time_ps); },
      true);
  model->AddColumn(
      tr("Duration"),
      [conv](int r) { return RelativeSecondsCell(conv(r).last_time_ps, conv(r).first_time_ps); }, true);
  model->AddColumn(
      tr("Bits/s A %1 B").arg(arrow),
      [conv](int r) {
        const EthConversation& c = conv(r);
        return BitsPerSecondCell(c.bytes_a_to_b, c.first_time_ps, c.last_time_ps);
      },
      true);
  model->AddColumn(
      tr("Bits/s B %1 A").arg(arrow),
      [conv](int r) {
        const EthConversation& c = conv(r);
        return BitsPerSecondCell(c.bytes_b_to_a, c.first_time_ps, c.last_time_ps);
      },
      true);
  model->AddColumn(
      tr("Protocols"), [conv](int r) { return MakeTextCell(conv(r).protocols.join(QStringLiteral(", "))); },
      false);
  model->SetPacketOfRowFunction([conv](int r) { return conv(r).first_row; });
}

void EthernetReportDlg::BuildEndpointView(QTableView* view, int family) {
  EthernetReportTableModel* model = AttachTableView(view);
  const bool split = family >= 3;
  const auto ep = [this, family](int r) -> const EthEndpoint& {
    return m_results.endpoints[m_endpointRows[family][r]];
  };
  model->SetRowCountFunction([this, family] { return m_endpointRows[family].size(); });
  model->AddColumn(
      tr("Address"), [ep, split](int r) { return MakeTextCell(HostPart(ep(r).address, split)); }, false);
  if (split)
    model->AddColumn(
        tr("Port"), [ep](int r) { return PortCell(PortPart(ep(r).address)); }, true);
  model->AddColumn(
      tr("Packets"),
      [ep](int r) { return MakeNumberCell(int32_t(ep(r).sent_packets + ep(r).received_packets)); }, true);
  model->AddColumn(
      tr("Bytes"), [ep](int r) { return MakeNumberCell(ep(r).sent_bytes + ep(r).received_bytes); }, true);
  model->AddColumn(
      tr("Tx Packets"), [ep](int r) { return MakeNumberCell(ep(r).sent_packets); }, true);
  model->AddColumn(
      tr("Tx Bytes"), [ep](int r) { return MakeNumberCell(ep(r).sent_bytes); }, true);
  model->AddColumn(
      tr("Rx Packets"), [ep](int r) { return MakeNumberCell(ep(r).received_packets); }, true);
  model->AddColumn(
      tr("Rx Bytes"), [ep](int r) { return MakeNumberCell(ep(r).received_bytes); }, true);
  model->AddColumn(
      tr("First Packet"), [ep](int r) { return MakeCountCell(ep(r).first_row); }, true);
  model->SetPacketOfRowFunction([ep](int r) { return ep(r).first_row; });
}

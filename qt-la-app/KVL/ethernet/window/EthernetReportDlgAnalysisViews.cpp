// The eight analysis tables of the Ethernet report window: transactions, IP
// reassemblies, TCP streams, SOME/IP methods and events, service discovery
// services and subscriptions, SOME/IP-TP reassemblies and AVTP streams.

#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/IpProtocolTexts.h"
#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <QTableView>

namespace {

constexpr bool kRight = true;
constexpr bool kLeft = false;

EthRptCell ServiceCell(uint16_t service) { return {SomeIpServiceText(service), QVariant(uint(service))}; }

EthRptCell MethodCell(uint16_t service, uint16_t method) {
  return {SomeIpMethodText(service, method), QVariant(uint(method))};
}

EthRptCell Hex16Cell(uint16_t value) { return {FormatHex16(value), QVariant(uint(value))}; }

EthRptCell TtlCell(uint32_t ttl) { return {SdTtlText(int32_t(ttl)), QVariant(uint(ttl))}; }

EthRptCell SpanCell(int64_t first_ps, int64_t last_ps) { return MakeDurationCell(last_ps - first_ps); }

}  // namespace

void EthernetReportDlg::BuildAnalysisViews() {
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pTransView);
    const auto rec = [this](int r) -> const EthTransaction& { return m_results.transactions[r]; };
    model->SetRowCountFunction([this] { return m_results.transactions.size(); });
    model->AddColumn(
        tr("Protocol"), [rec](int r) { return MakeTextCell(rec(r).protocol); }, kLeft);
    model->AddColumn(
        tr("Req Row"), [rec](int r) { return MakeCountCell(rec(r).req_row); }, kRight);
    model->AddColumn(
        tr("Resp Row"), [rec](int r) { return MakeCountCell(rec(r).resp_row); }, kRight);
    model->AddColumn(
        tr("Time (s)"),
        [rec](int r) {
          const EthTransaction& t = rec(r);
          return MakeSecondsCell(uint64_t(t.req_row > 0 ? t.req_time_ps : t.resp_time_ps));
        },
        kRight);
    model->AddColumn(
        tr("Latency"),
        [rec](int r) {
          const EthTransaction& t = rec(r);
          return MakeOptionalDurationCell(t.req_row > 0 && t.resp_row > 0, t.resp_time_ps - t.req_time_ps);
        },
        kRight);
    model->AddColumn(
        tr("Client"), [rec](int r) { return MakeTextCell(rec(r).client); }, kLeft);
    model->AddColumn(
        tr("Server"), [rec](int r) { return MakeTextCell(rec(r).server); }, kLeft);
    model->AddColumn(
        tr("Detail"), [rec](int r) { return MakeTextCell(rec(r).detail); }, kLeft);
    model->AddColumn(
        tr("Status"), [rec](int r) { return MakeTextCell(rec(r).status); }, kLeft);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction(
        [rec](int r) { return rec(r).req_row > 0 ? rec(r).req_row : rec(r).resp_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pFragView);
    const auto rec = [this](int r) -> const EthIpDatagram& { return m_results.ip_datagrams[r]; };
    model->SetRowCountFunction([this] { return m_results.ip_datagrams.size(); });
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Last Row"), [rec](int r) { return MakeCountCell(rec(r).last_row); }, kRight);
    model->AddColumn(
        tr("First Time (s)"), [rec](int r) { return MakeSecondsCell(uint64_t(rec(r).first_time_ps)); },
        kRight);
    model->AddColumn(
        tr("Duration"), [rec](int r) { return SpanCell(rec(r).first_time_ps, rec(r).last_time_ps); }, kRight);
    model->AddColumn(
        tr("Family"), [rec](int r) { return MakeTextCell(rec(r).name); }, kLeft);
    model->AddColumn(
        tr("Flow"), [rec](int r) { return MakeTextCell(rec(r).label); }, kLeft);
    model->AddColumn(
        tr("Protocol"),
        [rec](int r) {
          const uint8_t p = rec(r).protocol;
          return EthRptCell{QStringLiteral("%1 (%2)").arg(p).arg(IpProtocolName(p)), QVariant(uint(p))};
        },
        kLeft);
    model->AddColumn(
        tr("Ident"), [rec](int r) { return IpIdentCell(rec(r).identification); }, kLeft);
    model->AddColumn(
        tr("Fragments"), [rec](int r) { return MakeNumberCell(rec(r).fragment_count); }, kRight);
    model->AddColumn(
        tr("Bytes (got / total)"),
        [rec](int r) { return GotOfTotalCell(rec(r).assembled_bytes, rec(r).expected_length); }, kRight);
    model->AddColumn(
        tr("State"), [rec](int r) { return MakeTextCell(rec(r).status); }, kLeft);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).first_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pTcpView);
    const auto rec = [this](int r) -> const EthTcpStream& { return m_results.tcp_streams[r]; };
    model->SetRowCountFunction([this] { return m_results.tcp_streams.size(); });
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Last Row"), [rec](int r) { return MakeCountCell(rec(r).last_row); }, kRight);
    model->AddColumn(
        tr("First Time (s)"), [rec](int r) { return MakeSecondsCell(uint64_t(rec(r).first_time_ps)); },
        kRight);
    model->AddColumn(
        tr("Duration"), [rec](int r) { return SpanCell(rec(r).first_time_ps, rec(r).last_time_ps); }, kRight);
    model->AddColumn(
        tr("Flow"), [rec](int r) { return MakeTextCell(rec(r).key); }, kLeft);
    model->AddColumn(
        tr("Protocol"), [rec](int r) { return MakeTextCell(rec(r).label); }, kLeft);
    model->AddColumn(
        tr("Segments"), [rec](int r) { return MakeNumberCell(rec(r).segments); }, kRight);
    model->AddColumn(
        tr("SOME/IP Msgs"),
        [rec](int r) {
          if (rec(r).label != QLatin1String("SOME/IP")) return EthRptCell{QString(), QVariant(-1)};
          return MakeNumberCell(rec(r).someip_messages);
        },
        kRight);
    model->AddColumn(
        tr("Bytes"), [rec](int r) { return MakeNumberCell(rec(r).bytes_in_order); }, kRight);
    model->AddColumn(
        tr("Retrans."), [rec](int r) { return MakeNumberCell(rec(r).retransmissions); }, kRight);
    model->AddColumn(
        tr("Out-of-order"), [rec](int r) { return MakeNumberCell(rec(r).out_of_order); }, kRight);
    model->AddColumn(
        tr("Missing Bytes"), [rec](int r) { return MakeNumberCell(rec(r).lost_bytes); }, kRight);
    model->AddColumn(
        tr("SYN/FIN/RST"),
        [rec](int r) {
          const EthTcpStream& s = rec(r);
          return MakeTextCell(QStringLiteral("%1/%2/%3").arg(s.syn_count).arg(s.fin_count).arg(s.rst_count));
        },
        kLeft);
    model->AddColumn(
        tr("State"), [rec](int r) { return MakeTextCell(rec(r).status); }, kLeft);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).first_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pSomeIpView);
    const auto rec = [this](int r) -> const SomeIpMethodStats& { return m_results.someip_method_stats[r]; };
    model->SetRowCountFunction([this] { return m_results.someip_method_stats.size(); });
    model->AddColumn(
        tr("Service"), [rec](int r) { return ServiceCell(rec(r).service_id); }, kLeft);
    model->AddColumn(
        tr("Method / Event"), [rec](int r) { return MethodCell(rec(r).service_id, rec(r).method_id); },
        kLeft);
    model->AddColumn(
        tr("Kind"),
        [rec](int r) { return MakeTextCell((rec(r).method_id & 0x8000) ? tr("Event") : tr("Method")); },
        kLeft);
    model->AddColumn(
        tr("Category"), [rec](int r) { return MakeTextCell(SomeIpServiceCategory(rec(r).service_id)); },
        kLeft);
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Requests"), [rec](int r) { return MakeNumberCell(rec(r).requests); }, kRight);
    model->AddColumn(
        tr("Fire&Forget"), [rec](int r) { return MakeNumberCell(rec(r).fire_and_forget); }, kRight);
    model->AddColumn(
        tr("Responses"), [rec](int r) { return MakeNumberCell(rec(r).ok_responses); }, kRight);
    model->AddColumn(
        tr("Errors"), [rec](int r) { return MakeNumberCell(rec(r).error_responses); }, kRight);
    model->AddColumn(
        tr("No Response"), [rec](int r) { return MakeNumberCell(rec(r).no_responses); }, kRight);
    model->AddColumn(
        tr("Orphans"), [rec](int r) { return MakeNumberCell(rec(r).orphan_responses); }, kRight);
    model->AddColumn(
        tr("Notifications"), [rec](int r) { return MakeNumberCell(rec(r).notifications); }, kRight);
    model->AddColumn(
        tr("Warnings"), [rec](int r) { return MakeNumberCell(rec(r).notes); }, kRight);
    const auto latency = [rec](int r, int which) {
      const SomeIpMethodStats& s = rec(r);
      const bool has = s.latency_count > 0;
      const uint64_t v = !has         ? 0
                         : which == 0 ? s.latency_sum_ps / uint64_t(s.latency_count)
                         : which == 1 ? s.latency_min_ps
                                      : s.latency_max_ps;
      return MakeOptionalDurationCell(has, int64_t(v));
    };
    const auto period = [rec](int r, int which) {
      const SomeIpMethodStats& s = rec(r);
      const bool has = s.interval_count > 0;
      const uint64_t v = !has         ? 0
                         : which == 0 ? s.interval_sum_ps / uint64_t(s.interval_count)
                         : which == 1 ? s.interval_min_ps
                                      : s.interval_max_ps;
      return MakeOptionalDurationCell(has, int64_t(v));
    };
    model->AddColumn(
        tr("Avg Latency"), [latency](int r) { return latency(r, 0); }, kRight);
    model->AddColumn(
        tr("Min Latency"), [latency](int r) { return latency(r, 1); }, kRight);
    model->AddColumn(
        tr("Max Latency"), [latency](int r) { return latency(r, 2); }, kRight);
    model->AddColumn(
        tr("Avg Period"), [period](int r) { return period(r, 0); }, kRight);
    model->AddColumn(
        tr("Min Period"), [period](int r) { return period(r, 1); }, kRight);
    model->AddColumn(
        tr("Max Period"), [period](int r) { return period(r, 2); }, kRight);
    model->SetIssuePredicate([rec](int r) {
      const SomeIpMethodStats& s = rec(r);
      return s.error_responses > 0 || s.no_responses > 0 || s.orphan_responses > 0 || s.notes > 0;
    });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).first_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pSdServiceView);
    const auto rec = [this](int r) -> const SomeIpSdService& { return m_results.sd_services[r]; };
    model->SetRowCountFunction([this] { return m_results.sd_services.size(); });
    model->AddColumn(
        tr("Kind"), [rec](int r) { return MakeTextCell(rec(r).entry_kind); }, kLeft);
    model->AddColumn(
        tr("Source"), [rec](int r) { return MakeTextCell(rec(r).sender); }, kLeft);
    model->AddColumn(
        tr("Service"), [rec](int r) { return ServiceCell(rec(r).service_id); }, kLeft);
    model->AddColumn(
        tr("Instance"), [rec](int r) { return Hex16Cell(rec(r).instance_id); }, kLeft);
    model->AddColumn(
        tr("Major"), [rec](int r) { return MakeNumberCell(rec(r).major_version); }, kRight);
    model->AddColumn(
        tr("Minor"), [rec](int r) { return MakeNumberCell(rec(r).minor_version); }, kRight);
    model->AddColumn(
        tr("TTL (s)"), [rec](int r) { return TtlCell(rec(r).ttl); }, kRight);
    model->AddColumn(
        tr("Entries"), [rec](int r) { return MakeNumberCell(rec(r).entries); }, kRight);
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Last Row"), [rec](int r) { return MakeCountCell(rec(r).last_row); }, kRight);
    model->AddColumn(
        tr("First Time (s)"), [rec](int r) { return MakeSecondsCell(rec(r).first_time_ps); }, kRight);
    model->AddColumn(
        tr("Last Time (s)"), [rec](int r) { return MakeSecondsCell(rec(r).last_time_ps); }, kRight);
    model->AddColumn(
        tr("Endpoints"), [rec](int r) { return MakeTextCell(rec(r).endpoints); }, kLeft);
    model->AddColumn(
        tr("State"), [rec](int r) { return MakeTextCell(rec(r).status); }, kLeft);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).last_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pSdSubView);
    const auto rec = [this](int r) -> const SomeIpSdSubscription& { return m_results.sd_subscriptions[r]; };
    model->SetRowCountFunction([this] { return m_results.sd_subscriptions.size(); });
    model->AddColumn(
        tr("Subscriber"), [rec](int r) { return MakeTextCell(rec(r).subscriber); }, kLeft);
    model->AddColumn(
        tr("Server"), [rec](int r) { return MakeTextCell(rec(r).publisher); }, kLeft);
    model->AddColumn(
        tr("Service"), [rec](int r) { return ServiceCell(rec(r).service_id); }, kLeft);
    model->AddColumn(
        tr("Instance"), [rec](int r) { return Hex16Cell(rec(r).instance_id); }, kLeft);
    model->AddColumn(
        tr("Major"), [rec](int r) { return MakeNumberCell(rec(r).major_version); }, kRight);
    model->AddColumn(
        tr("Eventgroup"), [rec](int r) { return Hex16Cell(rec(r).eventgroup_id); }, kLeft);
    model->AddColumn(
        tr("Counter"), [rec](int r) { return MakeNumberCell(rec(r).counter); }, kRight);
    model->AddColumn(
        tr("TTL (s)"), [rec](int r) { return TtlCell(rec(r).ttl); }, kRight);
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Last Row"), [rec](int r) { return MakeCountCell(rec(r).last_row); }, kRight);
    model->AddColumn(
        tr("First Time (s)"), [rec](int r) { return MakeSecondsCell(rec(r).first_time_ps); }, kRight);
    model->AddColumn(
        tr("Last Time (s)"), [rec](int r) { return MakeSecondsCell(rec(r).last_time_ps); }, kRight);
    model->AddColumn(
        tr("State"), [rec](int r) { return MakeTextCell(rec(r).status); }, kLeft);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).last_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pTpView);
    const auto rec = [this](int r) -> const SomeIpTpMessage& { return m_results.someip_tp_messages[r]; };
    model->SetRowCountFunction([this] { return m_results.someip_tp_messages.size(); });
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Last Row"), [rec](int r) { return MakeCountCell(rec(r).last_row); }, kRight);
    model->AddColumn(
        tr("First Time (s)"), [rec](int r) { return MakeSecondsCell(rec(r).first_time_ps); }, kRight);
    model->AddColumn(
        tr("Duration"),
        [rec](int r) { return SpanCell(int64_t(rec(r).first_time_ps), int64_t(rec(r).last_time_ps)); },
        kRight);
    model->AddColumn(
        tr("Proto"), [rec](int r) { return MakeTextCell(rec(r).transport); }, kLeft);
    model->AddColumn(
        tr("Flow"), [rec](int r) { return MakeTextCell(rec(r).endpoints); }, kLeft);
    model->AddColumn(
        tr("Service"), [rec](int r) { return ServiceCell(rec(r).service_id); }, kLeft);
    model->AddColumn(
        tr("Method"), [rec](int r) { return MethodCell(rec(r).service_id, rec(r).method_id); }, kLeft);
    model->AddColumn(
        tr("Client ID"), [rec](int r) { return Hex16Cell(rec(r).client_id); }, kLeft);
    model->AddColumn(
        tr("Session ID"), [rec](int r) { return Hex16Cell(rec(r).session_id); }, kLeft);
    model->AddColumn(
        tr("Msg Type"),
        [rec](int r) {
          return EthRptCell{FormatHex8(rec(r).message_type), QVariant(uint(rec(r).message_type))};
        },
        kLeft);
    model->AddColumn(
        tr("Segments"), [rec](int r) { return MakeNumberCell(rec(r).segments); }, kRight);
    model->AddColumn(
        tr("Bytes (got / total)"),
        [rec](int r) { return GotOfTotalCell(rec(r).received_bytes, rec(r).total_length); }, kRight);
    model->AddColumn(
        tr("State"), [rec](int r) { return MakeTextCell(rec(r).status); }, kLeft);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).first_row; });
  }
  {
    EthernetReportTableModel* model = AttachTableView(m_ui->m_pAvtpView);
    const auto rec = [this](int r) -> const EthAvtpStream& { return m_results.avtp_streams[r]; };
    model->SetRowCountFunction([this] { return m_results.avtp_streams.size(); });
    model->AddColumn(
        tr("Stream"), [rec](int r) { return MakeTextCell(rec(r).key); }, kLeft);
    model->AddColumn(
        tr("Subtype"), [rec](int r) { return MakeTextCell(rec(r).subtype_name); }, kLeft);
    model->AddColumn(
        tr("Format"), [rec](int r) { return MakeTextCell(rec(r).format); }, kLeft);
    model->AddColumn(
        tr("Destination"), [rec](int r) { return MakeTextCell(rec(r).destination); }, kLeft);
    model->AddColumn(
        tr("Packets"), [rec](int r) { return MakeNumberCell(rec(r).packets); }, kRight);
    model->AddColumn(
        tr("Bytes"), [rec](int r) { return MakeNumberCell(rec(r).bytes); }, kRight);
    model->AddColumn(
        tr("Rate (pkt/s)"),
        [rec](int r) { return AvtpRateCell(rec(r).packets, rec(r).first_time_ps, rec(r).last_time_ps); },
        kRight);
    model->AddColumn(
        tr("Lost (seq)"), [rec](int r) { return MakeNumberCell(rec(r).lost_packets); }, kRight);
    model->AddColumn(
        tr("Repeated"), [rec](int r) { return MakeNumberCell(rec(r).repeated_packets); }, kRight);
    model->AddColumn(
        tr("Reordered"), [rec](int r) { return MakeNumberCell(rec(r).reordered_packets); }, kRight);
    model->AddColumn(
        tr("First Row"), [rec](int r) { return MakeCountCell(rec(r).first_row); }, kRight);
    model->AddColumn(
        tr("Last Row"), [rec](int r) { return MakeCountCell(rec(r).last_row); }, kRight);
    model->AddColumn(
        tr("First Time (s)"), [rec](int r) { return MakeSecondsCell(uint64_t(rec(r).first_time_ps)); },
        kRight);
    model->AddColumn(
        tr("Duration"), [rec](int r) { return SpanCell(rec(r).first_time_ps, rec(r).last_time_ps); }, kRight);
    model->SetIssuePredicate([rec](int r) { return rec(r).problem; });
    model->SetPacketOfRowFunction([rec](int r) { return rec(r).first_row; });
  }
}

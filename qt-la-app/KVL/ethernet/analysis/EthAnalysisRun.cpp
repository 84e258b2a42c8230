// The analysis of a whole capture: time order, the RCP endpoint pass, one
// pass over the packets through every analysis step, the finish steps and
// the final ordering of the result lists.

#include "ethernet/analysis/AvtpStreamChecker.h"
#include "ethernet/analysis/ConversationTracker.h"
#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/analysis/EthExpertInfo.h"
#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthProtocolClassification.h"
#include "ethernet/analysis/EthRcpEndpointPass.h"
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/analysis/EthRptReleaseBundle.h"
#include "ethernet/analysis/EthTransactionTracker.h"
#include "ethernet/analysis/IpFragmentInfo.h"
#include "ethernet/analysis/IpReassembler.h"
#include "ethernet/analysis/SomeIpAnalyzer.h"
#include "ethernet/analysis/TcpStreamTracker.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthReportTexts.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kCheckEvery = 500;

void FillContext(const EthernetReportPacket& packet, const EthFrameInfo& frame, bool reassembled,
                 EthPacketContext& c) {
  c.packet = &packet;
  c.frame = &frame;
  c.reassembled = reassembled;
  c.length = reassembled ? int32_t(packet.data.size()) : int32_t(packet.data.size()) + 14;
  c.has_ip = frame.has_ipv4 || frame.has_ipv6;
  if (!c.has_ip) return;
  c.src_ip = frame.has_ipv4 ? frame.ipv4.src_text : frame.ipv6.src_text;
  c.dst_ip = frame.has_ipv4 ? frame.ipv4.dst_text : frame.ipv6.dst_text;
  c.is_udp = frame.has_udp;
  c.is_tcp = frame.has_tcp;
  // A segment whose frame also reports UDP takes the TCP ports.
  if (c.is_tcp) {
    c.src_port = frame.tcp.src_port;
    c.dst_port = frame.tcp.dst_port;
  } else if (c.is_udp) {
    c.src_port = frame.udp.src_port;
    c.dst_port = frame.udp.dst_port;
  }
  if (c.is_tcp || c.is_udp) {
    c.src_endpoint = EndpointText(c.src_ip, c.src_port);
    c.dst_endpoint = EndpointText(c.dst_ip, c.dst_port);
  }
}

// Puts the packets in the order of a stable sort by time (compared
// unsigned); only (time, position) pairs are sorted, and nothing is touched
// when they are in order already. False when a stop came first.
bool PutInTimeOrder(EthernetReportPacketList& packets, const EthRptAnalysisJob& job) {
  const int n = packets.size();
  bool ordered = true;
  for (int i = 1; i < n && ordered; ++i)
    ordered = uint64_t(packets[i].time_ps) >= uint64_t(packets[i - 1].time_ps);
  if (ordered) return true;
  std::vector<std::pair<uint64_t, int>> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = {uint64_t(packets[i].time_ps), i};
  std::sort(order.begin(), order.end());
  if (job.StopRequested()) return false;
  EthernetReportPacketList sorted;
  sorted.reserve(n);
  for (const auto& entry : order) sorted.push_back(packets[entry.second]);
  packets = std::move(sorted);
  return true;
}

template <typename T, typename Key>
void StableSortBy(QVector<T>& list, Key key) {
  std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
}

// The state objects of one run.
struct RunState {
  explicit RunState(EthRptResults* results)
      : reassembler(results),
        conversations(results),
        tcp(results),
        transactions(results),
        avtp(results),
        someip(results) {}
  IpReassembler reassembler;
  ConversationTracker conversations;
  TcpStreamTracker tcp;
  EthTransactionTracker transactions;
  AvtpStreamChecker avtp;
  SomeIpAnalyzer someip;
};

// The maps of a long run hold millions of entries; freeing them takes
// seconds, which a stop should not wait for.
void ReleaseInBackground(std::unique_ptr<RunState> state) {
  std::shared_ptr<RunState> owned(std::move(state));
  RunBackgroundJob([held = std::move(owned)]() mutable { held.reset(); });
}

// Cancelled: the results become empty at once, the partial ones are freed
// in the background.
void DropResults(EthRptResults& results, std::unique_ptr<RunState> state) {
  auto bundle = std::make_unique<EthRptReleaseBundle>();
  bundle->results = std::move(results);
  results = EthRptResults();
  DeleteInBackground(std::move(bundle));
  ReleaseInBackground(std::move(state));
}

}  // namespace

void EthRptAnalysisJob::Run(const ProgressCallback& progress) {
  results.Clear();
  if (packets.size() >= 2 && !PutInTimeOrder(packets, *this)) return;
  if (StopRequested()) return;
  EthRcpEndpointPass(packets, results, &cancel);
  if (StopRequested()) {
    results.Clear();
    return;
  }

  const int32_t count = packets.size();
  auto state = std::make_unique<RunState>(&results);
  results.packet_rows.resize(count);
  EthFrameInfo frame;
  for (int32_t i = 0; i < count; ++i) {
    if (i % kCheckEvery == 0) {
      if (StopRequested()) {
        DropResults(results, std::move(state));
        return;
      }
      if (progress) progress(i, count);
    }
    const EthernetReportPacket& p = packets[i];
    const int32_t length = int32_t(p.data.size()) + 14;
    if (results.packet_count == 0 || uint64_t(p.time_ps) < uint64_t(results.first_time_ps))
      results.first_time_ps = p.time_ps;
    if (uint64_t(p.time_ps) > uint64_t(results.last_time_ps)) results.last_time_ps = p.time_ps;
    results.packet_count += 1;
    results.total_bytes += length;
    EthPacketRow& row = results.packet_rows[i];
    row.FillBasics(p, length);

    EthernetReportPacket out;
    IpFragmentInfo fragment;
    const int reassembly = state->reassembler.AddPacket(p, out, fragment);
    if (reassembly != IpReassembler::NotFragment) {
      state->conversations.AddFragment(p, fragment.is_ipv6, fragment.src_address, fragment.dst_address,
                                       length);
      row.FillFragment(fragment);
    }
    if (reassembly == IpReassembler::Held) continue;

    frame.Decode(out.dst, out.src, out.ethertype, out.data);
    EthPacketContext context;
    FillContext(out, frame, reassembly == IpReassembler::Completed, context);
    const bool someip_stream =
        context.is_tcp && state->tcp.IsSomeIpStream(context.src_endpoint, context.dst_endpoint);
    state->conversations.AddFrame(context, someip_stream);
    state->transactions.OnPacket(context);
    if (frame.has_avtp) state->avtp.AddFrame(context);

    QVector<SomeIpMessage> someip;
    bool stream_carries_someip = false;
    if (context.is_tcp) {
      QVector<QByteArray> cut;
      stream_carries_someip = state->tcp.AddSegment(context, cut);
      for (const QByteArray& bytes : cut) {
        SomeIpMessage message;
        int consumed = 0;
        if (ParseSomeIpMessage(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), false,
                               message, consumed))
          someip.push_back(std::move(message));
      }
    } else if (context.is_udp && frame.has_someip) {
      someip.reserve(1 + frame.someip_more.size());
      someip.push_back(frame.someip);
      someip += frame.someip_more;
    }
    const int fragments = context.reassembled && !results.ip_datagrams.isEmpty()
                              ? results.ip_datagrams.last().fragment_count
                              : 0;
    context.FillRowTexts(EthProtocolStack(frame), someip, someip_stream || stream_carries_someip, fragments,
                         row);
    if (!someip.isEmpty()) state->someip.AnalyzeMessages(context, someip);
  }
  if (progress) progress(count, count);
  if (StopRequested()) {
    DropResults(results, std::move(state));
    return;
  }

  state->reassembler.Finish();
  state->tcp.Finish();
  state->transactions.Finish();
  state->avtp.Finish();
  state->someip.Finish(uint64_t(results.last_time_ps));

  StableSortBy(results.ip_datagrams, [](const EthIpDatagram& d) { return uint64_t(d.first_time_ps); });
  StableSortBy(results.tcp_streams, [](const EthTcpStream& s) { return uint64_t(s.first_time_ps); });
  StableSortBy(results.transactions, [](const EthTransaction& t) {
    return t.req_row > 0 ? uint64_t(t.req_time_ps) : uint64_t(t.resp_time_ps);
  });
  SortExpertItems(results);
  MarkExpertRows(results);
  ReleaseInBackground(std::move(state));
}

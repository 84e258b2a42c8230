#include "ethernet/analysis/AvtpStreamChecker.h"

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"

namespace {

QString FormatOf(const EthFrameInfo& frame) {
  if (frame.has_aaf)
    return QStringLiteral("AAF format %1, %2 ch, %3 bit, rate code %4")
        .arg(frame.aaf.format)
        .arg(frame.aaf.channels_per_frame)
        .arg(frame.aaf.bit_depth)
        .arg(frame.aaf.nsr);
  if (frame.has_cvf) return CvfFormatSubtypeName(frame.cvf);
  return QString();
}

}  // namespace

void AvtpStreamChecker::AddFrame(const EthPacketContext& context) {
  const EthFrameInfo& frame = *context.frame;
  const EthernetReportPacket& packet = *context.packet;
  const EthAvtpHeader& avtp = frame.avtp;
  const QString key = !avtp.sv || avtp.is_control
                          ? avtp.subtype_name + QStringLiteral(" to ") + frame.dst
                          : QStringLiteral("%1").arg(avtp.stream_id, 16, 16, QLatin1Char('0')).toUpper();
  auto found = index_.find(key);
  if (found == index_.end()) {
    EthAvtpStream stream;
    stream.key = key;
    stream.subtype_name = avtp.subtype_name;
    stream.format = FormatOf(frame);
    stream.destination = frame.dst;
    stream.first_row = packet.row;
    stream.first_time_ps = packet.time_ps;
    results_->avtp_streams.push_back(stream);
    found = index_.emplace(key, results_->avtp_streams.size() - 1).first;
  }
  EthAvtpStream& s = results_->avtp_streams[found->second];
  s.packets += 1;
  s.bytes += context.length;
  s.last_row = packet.row;
  s.last_time_ps = packet.time_ps;
  if (avtp.is_control) return;

  const int sequence = avtp.sequence;
  QString text;
  if (s.last_sequence >= 0) {
    const int d = (sequence - s.last_sequence + 256) % 256;
    if (d == 0) {
      s.repeated_packets += 1;
      text = QStringLiteral("sequence number %1 repeated").arg(sequence);
    } else if (d >= 128) {
      s.reordered_packets += 1;
      text =
          QStringLiteral("sequence number went back %1 -> %2 (reordered)").arg(s.last_sequence).arg(sequence);
    } else if (d >= 2) {
      s.lost_packets += d - 1;
      text = QStringLiteral("%1 packet(s) missing (sequence %2 -> %3)")
                 .arg(d - 1)
                 .arg(s.last_sequence)
                 .arg(sequence);
    }
  }
  if (!text.isEmpty()) {
    s.problem = true;
    if (s.problem_count < kProblemsListed)
      results_->AddExpertItem(QStringLiteral("AVTP"), QStringLiteral("Warning"),
                              QStringLiteral("Stream ") + key, text, packet.row, packet.time_ps);
    s.problem_count += 1;
  }
  s.last_sequence = sequence;
}

void AvtpStreamChecker::Finish() {
  for (const EthAvtpStream& s : results_->avtp_streams) {
    if (s.problem_count <= kProblemsListed) continue;
    results_->AddExpertItem(
        QStringLiteral("AVTP"), QStringLiteral("Warning"), QStringLiteral("Stream ") + s.key,
        QStringLiteral(
            "%1 more sequence problem(s) not listed one by one: %2 lost, %3 repeated, %4 reordered in total")
            .arg(s.problem_count - kProblemsListed)
            .arg(s.lost_packets)
            .arg(s.repeated_packets)
            .arg(s.reordered_packets),
        s.last_row, s.last_time_ps);
  }
}

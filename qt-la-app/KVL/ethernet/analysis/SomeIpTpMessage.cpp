#include "ethernet/analysis/SomeIpTpMessage.h"

#include <QStringList>
#include <QVector>

#include <utility>

namespace {

const QString kDuplicateTail = QStringLiteral(" duplicate segment(s)]");

QString DuplicateNote(int32_t count) { return QStringLiteral(" [%1").arg(count) + kDuplicateTail; }

QString GapList(const QVector<std::pair<uint32_t, uint32_t>>& gaps) {
  QStringList shown;
  for (int i = 0; i < gaps.size() && i < 3; ++i)
    shown << QStringLiteral("%1-%2").arg(gaps[i].first).arg(gaps[i].second);
  QString text = shown.join(QStringLiteral(", "));
  if (gaps.size() > 3) text += QStringLiteral(", ... (%1 gaps)").arg(gaps.size());
  return text;
}

}  // namespace

void SomeIpTpMessage::UpdateStatus(SomeIpTpMessage& record, const std::map<uint32_t, QByteArray>& segments,
                                   bool last_seen, uint32_t total, bool overlap, bool short_segment) {
  QVector<std::pair<uint32_t, uint32_t>> gaps;
  QByteArray payload;
  uint64_t cursor = 0;
  int64_t received = 0;
  for (const auto& [offset, bytes] : segments) {
    const uint64_t end = uint64_t(offset) + uint64_t(bytes.size());
    if (offset > cursor) {
      gaps.push_back({uint32_t(cursor), offset - 1});
      received += bytes.size();
    } else {
      if (end > cursor) {
        received += int64_t(end - cursor);
        if (gaps.isEmpty()) payload.append(bytes.constData() + (cursor - offset), int(end - cursor));
      }
    }
    if (end > cursor) cursor = end;
  }
  if (last_seen && cursor < total) gaps.push_back({uint32_t(cursor), total - 1});

  record.received_bytes = received;
  record.complete = last_seen && cursor >= total && gaps.isEmpty();
  record.total_length = last_seen ? int64_t(total) : -1;
  record.payload = payload;
  QString status;
  if (record.complete) {
    status = QStringLiteral("Complete");
  } else {
    QStringList parts;
    if (!gaps.isEmpty()) parts << QStringLiteral("missing bytes %1").arg(GapList(gaps));
    if (!last_seen) parts << QStringLiteral("last segment (More Segments = 0) not received");
    status = QStringLiteral("Incomplete: ") + parts.join(QStringLiteral("; "));
  }
  if (overlap) status += QStringLiteral(" [segments overlap with different data]");
  if (short_segment) status += QStringLiteral(" [a segment is shorter than its Length says]");
  if (record.duplicates > 0) status += DuplicateNote(record.duplicates);
  record.status = status;
  record.problem = !record.complete || overlap || short_segment;
}

void SomeIpTpMessage::UpdateDuplicateNote(SomeIpTpMessage& record) {
  if (record.status.contains(QStringLiteral(" [")) && record.status.endsWith(kDuplicateTail))
    record.status.truncate(record.status.lastIndexOf(QStringLiteral(" [")));
  if (record.duplicates > 0) record.status += DuplicateNote(record.duplicates);
}

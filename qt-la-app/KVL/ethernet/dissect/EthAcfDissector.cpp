#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"

#include <algorithm>

namespace {

constexpr int kMaxDataShown = 64;

QString Bit(uint8_t byte, int bit) { return QString::number((byte >> bit) & 1); }

QString StreamId(const uint8_t* b) {
  return QStringLiteral("%1 / %2").arg(MacText(b + 4), HexValueText(uint32_t(b[10] << 8 | b[11]), 4));
}

}  // namespace

QString AcfMessageTypeName(uint8_t type) {
  static const char* const kNames[] = {"FlexRay", "CAN",       "CAN Brief", "LIN",     "MOST",
                                       "GPC",     "Serial",    "Parallel",  "Sensor",  "Sensor Brief",
                                       "AECP",    "Ancillary", nullptr,     "ACF_GBB", "ACF_ABB"};
  if (type < 15 && kNames[type]) return QString::fromLatin1(kNames[type]);
  return QStringLiteral("ACF type %1").arg(HexValueText(type, 2));
}

QString FormatHexBytesWithTotal(const QByteArray& bytes, int max_count) {
  const QString shown = FormatHexBytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                       std::min(bytes.size(), max_count), max_count);
  return bytes.size() > max_count ? shown + QStringLiteral(" ... (%1 bytes)").arg(bytes.size()) : shown;
}

void DissectAvtpControl(const uint8_t* b, int32_t length, const EthFrameInfo& frame, EthDetailList& details,
                        QVector<AcfMessage>& messages) {
  if (!b || length < 1) return;
  const bool ntscf = b[0] == 0x82;
  if ((ntscf && length < 12) || (!ntscf && b[0] == 0x05 && length < 24) || (!ntscf && b[0] != 0x05)) return;
  EthDetailSection header;
  header.color = QStringLiteral("#FCF3CF");
  int header_length = 0;
  int data_length = 0;
  if (ntscf) {
    header_length = 12;
    data_length = (b[1] & 7) * 256 + b[2];
    header.title = QStringLiteral("IEEE 1722 NTSCF (Non-Time-Synchronous Control Format)");
    header.AddLine(QStringLiteral("Stream Valid"), Bit(b[1], 7));
    header.AddLine(QStringLiteral("Data Length"), QStringLiteral("%1 bytes").arg(data_length));
    header.AddLine(QStringLiteral("Sequence Num"), QString::number(b[3]));
  } else {
    header_length = 24;
    data_length = b[20] << 8 | b[21];
    header.title = QStringLiteral("IEEE 1722 TSCF (Time-Synchronous Control Format)");
    header.AddLine(QStringLiteral("Stream Valid / Media Restart / Timestamp Valid"),
                   QStringLiteral("%1 / %2 / %3").arg(Bit(b[1], 7), Bit(b[1], 3), Bit(b[1], 0)));
    header.AddLine(QStringLiteral("Sequence Num"), QString::number(b[2]));
    header.AddLine(QStringLiteral("Timestamp Uncertain"), Bit(b[3], 0));
    header.AddLine(
        QStringLiteral("AVTP Timestamp"),
        QString::number(uint32_t(b[12]) << 24 | uint32_t(b[13]) << 16 | uint32_t(b[14]) << 8 | b[15]));
    header.AddLine(QStringLiteral("Stream Data Length"), QStringLiteral("%1 bytes").arg(data_length));
  }
  header.AddLine(QStringLiteral("Stream ID"), StreamId(b));
  details.push_back(header);

  int64_t end = int64_t(header_length) + data_length;
  if (data_length == 0 || end > length) end = length;
  int64_t offset = header_length;
  while (offset + 2 <= end) {
    const uint8_t* m = b + offset;
    const uint8_t type = m[0] >> 1;
    const int quadlets = (m[0] & 1) * 256 + m[1];
    const int64_t message_length = int64_t(quadlets) * 4;
    EthDetailSection section;
    section.color = QStringLiteral("#FEF9E7");
    AcfMessage message;
    message.type = type;
    message.offset = int32_t(offset);
    message.length = uint32_t(message_length);
    if (quadlets == 0 || offset + message_length > end) {
      section.title = QStringLiteral("ACF message");
      section.AddLine(QStringLiteral("Warning"),
                      QStringLiteral("acf_msg_length %1 quadlets does not fit the %2 byte(s) left")
                          .arg(quadlets)
                          .arg(end - offset));
      details.push_back(section);
      return;
    }
    if ((type == 13 && message_length >= 16) || (type == 14 && message_length >= 8)) {
      DissectRcpMessage(m, int32_t(message_length), frame.dst, frame.src, section, message);
    } else {
      section.title = QStringLiteral("ACF %1").arg(AcfMessageTypeName(type));
      section.AddLine(QStringLiteral("ACF Message Type"),
                      QStringLiteral("%1 (%2)").arg(AcfMessageTypeName(type), HexValueText(type, 2)));
      section.AddLine(QStringLiteral("ACF Message Length"),
                      QStringLiteral("%1 quadlets (%2 bytes)").arg(quadlets).arg(message_length));
      section.AddLine(
          QStringLiteral("Data"),
          FormatHexBytesWithTotal(QByteArray(reinterpret_cast<const char*>(m + 2), int(message_length - 2)),
                                  kMaxDataShown));
    }
    details.push_back(section);
    messages.push_back(message);
    offset += message_length;
  }
}

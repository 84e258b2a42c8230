#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"

QString IgmpTypeName(uint8_t type) {
  switch (type) {
    case 0x11:
      return QStringLiteral("Membership Query");
    case 0x12:
      return QStringLiteral("IGMPv1 Membership Report");
    case 0x16:
      return QStringLiteral("IGMPv2 Membership Report");
    case 0x17:
      return QStringLiteral("Leave Group");
    case 0x22:
      return QStringLiteral("IGMPv3 Membership Report");
    default:
      return QString();
  }
}

QString IgmpRecordTypeName(uint8_t record_type) {
  static const char* const kNames[] = {"MODE_IS_INCLUDE",        "MODE_IS_EXCLUDE",
                                       "CHANGE_TO_INCLUDE_MODE", "CHANGE_TO_EXCLUDE_MODE",
                                       "ALLOW_NEW_SOURCES",      "BLOCK_OLD_SOURCES"};
  return record_type >= 1 && record_type <= 6 ? QString::fromLatin1(kNames[record_type - 1]) : QString();
}

void DissectIgmp(const uint8_t* b, int32_t length, EthDetailList& details) {
  if (!b || length < 8) return;
  EthDetailSection s;
  s.title = QStringLiteral("IGMP");
  s.color = QStringLiteral("#EAF2F8");
  const uint8_t type = b[0];
  const QString name = IgmpTypeName(type);
  s.AddLine(QStringLiteral("Type"),
            HexValueText(type, 2) + (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)));
  const QString checksum = HexValueText(uint16_t(b[2] << 8 | b[3]), 4);
  if (type == 0x22) {
    s.AddLine(QStringLiteral("Checksum"), checksum);
    const int count = b[6] << 8 | b[7];
    s.AddLine(QStringLiteral("Group Records"), QString::number(count));
    int64_t offset = 8;
    for (int i = 0; i < count && i < 16 && offset + 8 <= length; ++i) {
      const uint8_t* r = b + offset;
      const int sources = r[2] << 8 | r[3];
      QString record = IgmpRecordTypeName(r[0]);
      if (record.isEmpty()) record = QString::number(r[0]);
      s.AddLine(QStringLiteral("Record %1").arg(i + 1),
                QStringLiteral("%1, group %2, %3 source(s)").arg(record, Ipv4Text(r + 4)).arg(sources));
      offset += 8 + 4 * int64_t(sources) + 4 * int64_t(r[1]);
    }
  } else {
    if (type == 0x11)
      s.AddLine(QStringLiteral("Max Response Time"), QStringLiteral("%1 s").arg(b[1] / 10.0, 0, 'f', 1));
    s.AddLine(QStringLiteral("Checksum"), checksum);
    s.AddLine(QStringLiteral("Group Address"), Ipv4Text(b + 4));
    if (type == 0x11 && length >= 12) {
      s.AddLine(QStringLiteral("S Flag / QRV"), QStringLiteral("%1 / %2").arg((b[8] >> 3) & 1).arg(b[8] & 7));
      s.AddLine(QStringLiteral("QQIC"), QString::number(b[9]));
      s.AddLine(QStringLiteral("Number of Sources"), QString::number(b[10] << 8 | b[11]));
    }
  }
  details.push_back(s);
}

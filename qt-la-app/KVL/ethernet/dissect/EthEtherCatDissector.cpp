#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"

#include <algorithm>

namespace {

constexpr int kMaxListedDatagrams = 16;

uint16_t Le16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
uint32_t Le32(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

QString FrameTypeName(int type) {
  switch (type) {
    case 1:
      return QStringLiteral("EtherCAT commands (datagrams)");
    case 4:
      return QStringLiteral("Network variables");
    case 5:
      return QStringLiteral("Mailbox");
    default:
      return QString();
  }
}

}  // namespace

QString EtherCatCommandName(uint8_t command) {
  static const char* const kNames[] = {"NOP", "APRD", "APWR", "APRW", "FPRD", "FPWR", "FPRW", "BRD",
                                       "BWR", "BRW",  "LRD",  "LWR",  "LRW",  "ARMW", "FRMW"};
  return command < 15 ? QString::fromLatin1(kNames[command]) : QString();
}

int DissectEtherCat(const uint8_t* b, int32_t length, bool over_udp, EthDetailList& details) {
  if (!b || length < 2) return 0;
  EthDetailSection s;
  s.title = over_udp ? QStringLiteral("EtherCAT (over UDP)") : QStringLiteral("EtherCAT");
  s.color = QStringLiteral("#E8DAEF");
  const uint16_t h = Le16(b);
  const int payload = h & 0x7FF;
  const int type = h >> 12;
  s.AddLine(QStringLiteral("Length"), QStringLiteral("%1 bytes").arg(payload));
  const QString type_name = FrameTypeName(type);
  s.AddLine(
      QStringLiteral("Type"),
      QString::number(type) + (type_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(type_name)));
  if (type == 1) {
    const int64_t end = std::min<int64_t>(length, payload + 2);
    if (end >= 14) {
      int64_t pos = 2;
      int count = 0;
      while (true) {
        const uint8_t* d = b + pos;
        const uint8_t command = d[0];
        const uint16_t word = Le16(d + 6);
        const int data_length = word & 0x7FF;
        const QString address = (command >= 10 && command <= 12)
                                    ? QStringLiteral("logical %1").arg(HexValueText(Le32(d + 2), 8))
                                    : QStringLiteral("ADP %1 / ADO %2")
                                          .arg(HexValueText(Le16(d + 2), 4), HexValueText(Le16(d + 4), 4));
        const int64_t next = pos + 12 + data_length;
        const QString wkc =
            next <= length ? QString::number(Le16(d + 10 + data_length)) : QStringLiteral("(truncated)");
        if (count < kMaxListedDatagrams) {
          const QString name = EtherCatCommandName(command);
          s.AddLine(QStringLiteral("Datagram %1").arg(count + 1),
                    QStringLiteral("%1 (%2), index %3, %4, data %5 bytes%6%7, IRQ %8, WKC %9")
                        .arg(name.isEmpty() ? QStringLiteral("cmd") : name)
                        .arg(command)
                        .arg(d[1])
                        .arg(address)
                        .arg(data_length)
                        .arg((word & 0x4000) ? QStringLiteral(", circulating") : QString(),
                             (word & 0x8000) ? QStringLiteral(", more follow") : QString(),
                             HexValueText(Le16(d + 8), 4), wkc));
        }
        ++count;
        pos = next;
        if (!(word & 0x8000) || pos + 12 > end) break;
      }
      if (count > kMaxListedDatagrams)
        s.AddLine(QStringLiteral("..."),
                  QStringLiteral("%1 more datagram(s)").arg(count - kMaxListedDatagrams));
    }
  }
  details.push_back(s);
  return 0;
}

#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"

void DissectArp(const uint8_t* b, int32_t length, bool is_rarp, EthDetailList& details) {
  if (!b || length < 8) return;
  EthDetailSection s;
  s.title = is_rarp ? QStringLiteral("RARP") : QStringLiteral("ARP");
  s.color = QStringLiteral("#E8F8F5");
  const uint16_t hardware = uint16_t(b[0] << 8 | b[1]);
  const uint16_t protocol = uint16_t(b[2] << 8 | b[3]);
  const uint16_t opcode = uint16_t(b[6] << 8 | b[7]);
  s.AddLine(QStringLiteral("Hardware Type"),
            QString::number(hardware) + (hardware == 1 ? QStringLiteral(" (Ethernet)") : QString()));
  s.AddLine(QStringLiteral("Protocol Type"),
            HexValueText(protocol, 4) + (protocol == 0x0800 ? QStringLiteral(" (IPv4)") : QString()));
  s.AddLine(QStringLiteral("Hardware / Protocol Size"), QStringLiteral("%1 / %2").arg(b[4]).arg(b[5]));
  const QString name = ArpOpcodeName(opcode);
  s.AddLine(QStringLiteral("Opcode"),
            QString::number(opcode) + (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)));
  if (b[4] == 6 && b[5] == 4 && length >= 28) {
    const QString sender_mac = MacText(b + 8), sender_ip = Ipv4Text(b + 14);
    const QString target_mac = MacText(b + 18), target_ip = Ipv4Text(b + 24);
    s.AddLine(QStringLiteral("Sender MAC / IP"), QStringLiteral("%1 / %2").arg(sender_mac, sender_ip));
    s.AddLine(QStringLiteral("Target MAC / IP"), QStringLiteral("%1 / %2").arg(target_mac, target_ip));
    QString summary;
    if (opcode == 1) {
      if (sender_ip == target_ip)
        summary = QStringLiteral("Gratuitous ARP for %1").arg(sender_ip);
      else if (sender_ip == QLatin1String("0.0.0.0"))
        summary = QStringLiteral("ARP probe: is %1 in use?").arg(target_ip);
      else
        summary = QStringLiteral("Who has %1? Tell %2").arg(target_ip, sender_ip);
    } else if (opcode == 2) {
      summary = QStringLiteral("%1 is at %2").arg(sender_ip, sender_mac);
    }
    if (!summary.isEmpty()) s.AddLine(QStringLiteral("Summary"), summary);
  }
  details.push_back(s);
}

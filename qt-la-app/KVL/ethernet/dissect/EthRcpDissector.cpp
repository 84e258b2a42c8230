// OPEN Alliance RCP messages inside ACF: header, endpoint, rows, payload.
#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMaxShown = 64;
constexpr int kMaxRegisterRows = 64;

QString Hex(uint32_t value, int width) { return HexValueText(value, width); }

bool IsAcknowledge(const AcfMessage& m) { return m.rsp && m.ack_evt == 15; }

int Evt(const AcfMessage& m) { return m.ack_evt & 7; }

bool IsPinEndpoint(const AcfMessage& m) {
  return m.endpoint_type == QLatin1String("GPIO") || m.endpoint_type == QLatin1String("PWM_OUT");
}

bool IsConfigurationWrite(const AcfMessage& m) { return !m.rsp && m.op && Evt(m) == 7 && !IsPinEndpoint(m); }

QString RegisterListing(const AcfMessage& m, EthDetailSection& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(m.payload.constData());
  const int n = m.payload.size();
  const int start = p[0] << 8 | p[1];
  s.AddLine(QStringLiteral("Start Address"), Hex(uint32_t(start), 4));
  for (int i = 2; i < n && i <= kMaxRegisterRows + 1; ++i) {
    const int address = start + i - 2;
    const QString name = RcpRegisterName(m.endpoint_type, address);
    s.AddLine(QStringLiteral("  %1%2").arg(Hex(uint32_t(address), 4),
                                           name.isEmpty() ? QString() : QStringLiteral(" ") + name),
              Hex(p[i], 2));
  }
  return m.byte_bus_id != 0 ? QStringLiteral("config %1, %2 byte(s)").arg(Hex(uint32_t(start), 4)).arg(n - 2)
                            : QStringLiteral("register %1").arg(Hex(uint32_t(start), 4));
}

void PayloadRow(const AcfMessage& m, EthDetailSection& s) {
  if (!m.payload.isEmpty())
    s.AddLine(QStringLiteral("Payload"), FormatHexBytesWithTotal(m.payload, kMaxShown));
}

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

QString RcpErrorName(int32_t code) {
  static const char* const kNames[] = {"UNSUPPORTED_CMD",
                                       "SEQUENCER_NOT_KNOWN",
                                       "UNAUTHORIZED_ACCESS",
                                       "LOCKED_MEM_ACCESS",
                                       "REQUEST_CANCELED",
                                       "REQUEST_NOT_FOUND",
                                       "EP_ERROR",
                                       "EP_NOT_FOUND",
                                       "PWM_IN_NO_SIGNAL",
                                       "REQ_STORAGE_OVERFLOW",
                                       "REQUEST_REJECTED",
                                       "POCI_FAILURE",
                                       "PRESENTATION_TIME_TOO_FAR",
                                       "GPTP_FAIL",
                                       "INVALID_PARAMETER",
                                       "CHAIN_ABORTED",
                                       "CHAIN_ERROR"};
  return code >= 1 && code <= 17 ? QString::fromLatin1(kNames[code - 1])
                                 : QStringLiteral("error %1").arg(code);
}

QString RcpIoList(uint32_t pins) {
  if (pins == 0) return QStringLiteral("none");
  QStringList list;
  for (int bit = 0; bit < 32; ++bit)
    if (pins & (1u << bit)) list << QStringLiteral("IO%1").arg(bit);
  return list.join(QStringLiteral(", "));
}

QString RcpRegisterName(const QString& type, int32_t address) {
  switch (address) {
    case 0:
      return QStringLiteral("EP_LEN");
    case 2:
      return QStringLiteral("EP_ENABLE_CLR");
    case 3:
      return QStringLiteral("EP_OPTIONS");
    default:
      break;
  }
  if (type == QLatin1String("GPIO")) {
    if (address == 1) return QStringLiteral("IO_MAX");
    if (address == 4 || address == 5) return QStringLiteral("BASE_CLK");
    if (address == 6 || address == 7) return QStringLiteral("EP_STATUS");
    if (address == 8) return QStringLiteral("CLK_DIVIDER");
    if (address >= 9 && address <= 40) return QStringLiteral("DEBOUNCE_IO%1").arg(address - 9);
  } else if (type == QLatin1String("SPI")) {
    if (address == 1) return QStringLiteral("NR_CS");
    if (address == 4 || address == 5) return QStringLiteral("EP_STATUS");
    if (address >= 6 && address <= 53) {
      static const char* const kChannel[] = {"spi_baud_rate", "spi_baud_rate", "cfg (CPOL/CPHA/CS)",
                                             "CS lead time",  "CS trail time", "bits max",
                                             "pause min",     "reserved"};
      return QStringLiteral("CH%1 %2").arg((address - 6) / 8).arg(QLatin1String(kChannel[(address - 6) % 8]));
    }
  } else if (type == QLatin1String("I2C")) {
    switch (address) {
      case 1:
        return QStringLiteral("Reserved");
      case 4:
      case 5:
        return QStringLiteral("base_clk");
      case 6:
      case 7:
        return QStringLiteral("ep_status");
      case 8:
        return QStringLiteral("clock_divider");
      case 9:
        return QStringLiteral("i2c_mode");
      case 10:
        return QStringLiteral("trail");
      default:
        break;
    }
  }
  return QString();
}

QString AcfMessage::MessageName() const {
  if (rsp) {
    if (ack_evt == 15) return QStringLiteral("Acknowledge");
    if (err) return QStringLiteral("Error Response");
    return op ? QStringLiteral("Write Response") : QStringLiteral("Read Response");
  }
  if (IsConfigurationWrite(*this)) return QStringLiteral("Configuration Write");
  return op ? QStringLiteral("Write Request") : QStringLiteral("Read Request");
}

QString AcfMessage::InfoText() const {
  QString text = MessageName();
  if (!endpoint_type.isEmpty())
    text = endpoint_type +
           (endpoint_name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(endpoint_name)) +
           QLatin1Char(' ') + text;
  else if (byte_bus_id == 0)
    text = QStringLiteral("EP0 ") + text;
  text += QStringLiteral(" bus %1 txn %2").arg(byte_bus_id).arg(transaction_num);
  if (!summary.isEmpty()) text += QStringLiteral(": ") + summary;
  return text;
}

QString RcpDescribePayload(const AcfMessage& m, EthDetailSection& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(m.payload.constData());
  const int n = m.payload.size();
  if (IsAcknowledge(m)) return QString();
  if (m.rsp && m.err) {
    if (n == 0) return QString();
    const int code = (n >= 2 && p[0] == 0) ? p[1] : p[0];
    s.AddLine(QStringLiteral("Error Code"), QStringLiteral("%1 (%2)").arg(code).arg(RcpErrorName(code)));
    return RcpErrorName(code);
  }
  if (IsConfigurationWrite(m)) return n < 2 ? QString() : RegisterListing(m, s);
  if (m.byte_bus_id == 0) {
    if (!m.rsp && n >= 2) return RegisterListing(m, s);
    if (m.rsp && !m.op && n >= 14) {
      s.AddLine(QStringLiteral("If read from 0x0000: magic"), Hex(Be32(p), 8));
      s.AddLine(QStringLiteral("If read from 0x0000: svr_version"), Hex(Be32(p + 4), 8));
      s.AddLine(QStringLiteral("If read from 0x0000: vendor_id"), Hex(uint32_t(p[8] << 8 | p[9]), 4));
      s.AddLine(QStringLiteral("If read from 0x0000: device_id"), Hex(uint32_t(p[10] << 8 | p[11]), 4));
      s.AddLine(QStringLiteral("If read from 0x0000: svr_ep_count"), QString::number(p[12] << 8 | p[13]));
      return QString();
    }
  }
  const int evt = Evt(m);
  if (IsPinEndpoint(m)) {
    const bool write_request = m.op && !m.rsp;
    if (write_request)
      s.AddLine(QStringLiteral("Write Semantics (evt[2:0])"),
                QStringLiteral("%1 (%2)").arg(RcpWriteOpName(uint32_t(evt))).arg(evt));
    if (m.endpoint_type == QLatin1String("GPIO") && n == 4) {
      const uint32_t v = Be32(p);
      s.AddLine(m.rsp ? QStringLiteral("Pin Levels") : QStringLiteral("Pin Mask"), Hex(v, 8));
      s.AddLine(QStringLiteral("  High / set pins"), RcpIoList(v));
      return write_request ? QStringLiteral("%1 %2").arg(RcpWriteOpName(uint32_t(evt)), Hex(v, 8))
                           : Hex(v, 8);
    }
    PayloadRow(m, s);
    return QString();
  }
  if (m.endpoint_type == QLatin1String("SPI")) {
    s.AddLine(QStringLiteral("Channel (evt[2:0])"), QString::number(evt));
    const QString data = n == 0 ? QStringLiteral("(none)") : FormatHexBytesWithTotal(m.payload, kMaxShown);
    if (!m.rsp) {
      s.AddLine(QStringLiteral("Transfer Length"),
                QStringLiteral("%1 byte(s)").arg(std::max<int>(n, m.seg_or_read_size)));
      s.AddLine(QStringLiteral("PICO (MOSI) Data"), data);
      return QStringLiteral("ch%1 tx %2 B, read %3 B").arg(evt).arg(n).arg(m.seg_or_read_size);
    }
    s.AddLine(QStringLiteral("POCI (MISO) Data"), data);
    return QStringLiteral("ch%1 rx %2 B").arg(evt).arg(n);
  }
  if (m.endpoint_type == QLatin1String("I2C")) {
    if (m.rsp) {
      if (n == 0) return QString();
      s.AddLine(QStringLiteral("Read Data"), FormatHexBytesWithTotal(m.payload, kMaxShown));
      return QStringLiteral("%1 B").arg(n);
    }
    if (n == 0) return QString();
    const uint8_t b = p[0];
    s.AddLine(QStringLiteral("Target Address"),
              QStringLiteral("%1 (8-bit byte %2, %3)")
                  .arg(Hex(b >> 1, 2), Hex(b, 2), (b & 1) ? QStringLiteral("R") : QStringLiteral("W")));
    if (n > 1) s.AddLine(QStringLiteral("Write Data"), FormatHexBytesWithTotal(m.payload.mid(1), kMaxShown));
    return QStringLiteral("addr %1 %2")
        .arg(Hex(b >> 1, 2), m.op ? QStringLiteral("write %1 B").arg(n - 1)
                                  : QStringLiteral("read %1 B").arg(m.seg_or_read_size));
  }
  PayloadRow(m, s);
  return QString();
}

void DissectRcpMessage(const uint8_t* b, int32_t length, const QString& dst, const QString& src,
                       EthDetailSection& s, AcfMessage& m) {
  const int header = m.type == 13 ? 16 : 8;
  m.pad = b[2] >> 6;
  m.mtv = (b[2] >> 5) & 1;
  m.byte_bus_id = uint16_t((b[2] & 7) << 8 | b[3]);
  m.ack_evt = b[4] >> 4;
  m.hs = (b[4] >> 1) & 1;
  m.cs = b[4] & 1;
  m.transaction_num = b[5];
  m.op = b[6] >> 7;
  m.rsp = (b[6] >> 6) & 1;
  m.err = (b[6] >> 5) & 1;
  m.ms = (b[6] >> 4) & 1;
  m.seg_or_read_size = uint16_t((b[6] & 0x0F) << 8 | b[7]);
  if (m.type == 13)
    for (int i = 8; i < 16; ++i) m.message_timestamp = m.message_timestamp << 8 | b[i];
  const int payload = length - m.pad - header;
  if (payload > 0) m.payload = QByteArray(reinterpret_cast<const char*>(b + header), payload);
  m.is_rcp = true;
  if (m.byte_bus_id == 0) m.endpoint_type = QStringLiteral("EP0");
  QString type, name;
  if (RcpEndpointRegistry::Instance().Lookup(m.rsp ? src : dst, m.byte_bus_id, type, name)) {
    m.endpoint_type = type;
    m.endpoint_name = name;
  }
  s.title = QStringLiteral("OPEN Alliance RCP (%1)").arg(AcfMessageTypeName(m.type));
  s.AddLine(QStringLiteral("Message"), m.MessageName());
  s.AddLine(QStringLiteral("ACF Message Length"),
            QStringLiteral("%1 quadlets (%2 bytes), pad %3").arg(length / 4).arg(length).arg(m.pad));
  s.AddLine(QStringLiteral("Byte Bus ID"), QString::number(m.byte_bus_id));
  if (!m.endpoint_type.isEmpty())
    s.AddLine(QStringLiteral("Endpoint"),
              m.endpoint_type +
                  (m.endpoint_name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(m.endpoint_name)));
  s.AddLine(QStringLiteral("Transaction Num"), QString::number(m.transaction_num));
  s.AddLine(QStringLiteral("op / rsp / err / ms"),
            QStringLiteral("%1 (%2) / %3 / %4 / %5")
                .arg(m.op ? 1 : 0)
                .arg(m.op ? QStringLiteral("write") : QStringLiteral("read"))
                .arg(m.rsp ? 1 : 0)
                .arg(m.err ? 1 : 0)
                .arg(m.ms ? 1 : 0));
  s.AddLine(QStringLiteral("evt"), QStringLiteral("%1 (ack %2, evt[2:0] %3)")
                                       .arg(HexValueText(m.ack_evt, 1))
                                       .arg(m.ack_evt >> 3)
                                       .arg(Evt(m)));
  s.AddLine(QStringLiteral("hs / cs"), QStringLiteral("%1 / %2").arg(m.hs ? 1 : 0).arg(m.cs ? 1 : 0));
  s.AddLine(m.op ? QStringLiteral("Segment Num") : QStringLiteral("Read Size"),
            QString::number(m.seg_or_read_size));
  if (m.type == 13)
    s.AddLine(
        QStringLiteral("Message Timestamp"),
        QString::number(m.message_timestamp) + (m.mtv ? QString() : QStringLiteral(" (mtv 0: not valid)")));
  s.AddLine(QStringLiteral("Payload Length"), QStringLiteral("%1 bytes").arg(m.payload.size()));
  m.summary = RcpDescribePayload(m, s);
}

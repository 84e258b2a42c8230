#include "ethernet/dissect/SomeIpDecode.h"

#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/SomeIpTexts.h"

#include <algorithm>

namespace {

constexpr uint32_t kSdMessageId = 0xFFFF8100u;
constexpr int kMaxSdOptions = 64;

uint16_t Be16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }
uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

QString UpperHex(uint32_t value, int width) {
  return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

// Name, the Length a value needs (which is also the Length the rules ask)
// and whether the option is an endpoint; 0 means no rule.
struct SdOptionKind {
  QString name;
  int required_length = 0;
  int address_bytes = 0;  // 4 or 16 for endpoints
};

SdOptionKind OptionKind(uint8_t type) {
  switch (type) {
    case 0x01:
      return {QStringLiteral("Configuration"), 0, 0};
    case 0x02:
      return {QStringLiteral("Load Balancing"), 5, 0};
    case 0x04:
      return {QStringLiteral("IPv4 Endpoint"), 9, 4};
    case 0x14:
      return {QStringLiteral("IPv4 Multicast"), 9, 4};
    case 0x24:
      return {QStringLiteral("IPv4 SD Endpoint"), 9, 4};
    case 0x06:
      return {QStringLiteral("IPv6 Endpoint"), 21, 16};
    case 0x16:
      return {QStringLiteral("IPv6 Multicast"), 21, 16};
    case 0x26:
      return {QStringLiteral("IPv6 SD Endpoint"), 21, 16};
    default:
      return {QStringLiteral("Option 0x%1").arg(UpperHex(type, 2)), 0, 0};
  }
}

QString ConfigurationText(const uint8_t* data, int size) {
  QStringList parts;
  int i = 0;
  while (i < size) {
    const int n = data[i];
    if (n == 0 || i + 1 + n > size) break;
    parts << QString::fromLatin1(reinterpret_cast<const char*>(data + i + 1), n);
    i += 1 + n;
  }
  return parts.join(QStringLiteral("; "));
}

SomeIpSdEntry ReadEntry(const uint8_t* e) {
  SomeIpSdEntry entry;
  entry.type = e[0];
  entry.index1 = e[1];
  entry.index2 = e[2];
  entry.count1 = e[3] >> 4;
  entry.count2 = e[3] & 0x0F;
  entry.service_id = Be16(e + 4);
  entry.instance_id = Be16(e + 6);
  entry.major_version = e[8];
  entry.ttl = uint32_t(e[9]) << 16 | uint32_t(e[10]) << 8 | e[11];
  entry.minor_version = Be32(e + 12);
  return entry;
}

void DecodeSd(const uint8_t* data, SomeIpMessage& m) {
  QStringList& notes = m.notes;
  if (m.protocol_version != 1 || m.interface_version != 1 || m.message_type != 0x02 || m.return_code != 0) {
    notes << QStringLiteral(
        "Uses the SD Message ID 0xFFFF8100 but its header is not a valid SD header (SD requires Protocol "
        "Version 1, Interface Version 1, Message Type NOTIFICATION, Return Code E_OK)");
    return;
  }
  if (m.size < 24) {
    notes << QStringLiteral("SD message is too short for the Flags and Entries Length fields");
    return;
  }
  m.is_sd = true;
  const uint8_t flags = data[16];
  if (m.client_id != 0)
    notes
        << QStringLiteral("SD Client ID is 0x%1 (PRS_SOMEIPSD expects 0x0000)").arg(UpperHex(m.client_id, 4));
  if (m.session_id == 0) notes << QStringLiteral("SD Session ID is 0x0000 (it starts at 0x0001)");
  if (!(flags & 0x40)) notes << QStringLiteral("The Unicast flag is not set (PRS_SOMEIPSD_00540)");
  m.sd_flags = flags;

  uint32_t e = Be32(data + 20);
  const uint32_t present = uint32_t(m.size - 24);
  if (e > present) {
    notes << QStringLiteral("Entries Length (%1) is larger than the %2 byte(s) present").arg(e).arg(present);
    e = present;
  }
  if (e % 16 != 0) notes << QStringLiteral("Entries Length (%1) is not a multiple of 16").arg(e);
  m.entries_length = e;
  for (uint32_t off = 0; off + 16 <= e; off += 16) m.entries.push_back(ReadEntry(data + 24 + off));

  if (uint64_t(e) + 28 > uint64_t(m.size)) {
    notes << QStringLiteral("The Options Length field is missing (the message ends after the entries)");
  } else {
    m.options_length = Be32(data + 24 + e);
    const int32_t after = int32_t(m.size - int32_t(e) - 28);
    if (m.options_length > uint32_t(after))
      notes << QStringLiteral("Options Length (%1) is larger than the %2 byte(s) present")
                   .arg(m.options_length)
                   .arg(after);
    DecodeSomeIpSdOptions(data + 28 + e, after, m.options_length, m.options, notes);
  }
  if (m.length >= 8) {
    const uint64_t expected = uint64_t(e) + m.options_length + 20;
    if (m.length != expected)
      notes << QStringLiteral("Length (%1) does not match the SD array lengths (expected %2)")
                   .arg(m.length)
                   .arg(expected);
  }
  const int decoded = m.options.size();
  for (int k = 0; k < m.entries.size(); ++k) {
    const SomeIpSdEntry& entry = m.entries[k];
    const int firsts[2] = {entry.index1, entry.index2};
    const int counts[2] = {entry.count1, entry.count2};
    for (int r = 0; r < 2; ++r) {
      const int first = firsts[r], n = counts[r];
      if (n == 0) continue;
      if (first + n > decoded)
        notes << QStringLiteral(
                     "Entry[%1] option run %2 refers to option(s) %3..%4 but only %5 option(s) were decoded")
                     .arg(k)
                     .arg(r + 1)
                     .arg(first)
                     .arg(first + n - 1)
                     .arg(decoded);
      for (int j = first; j < first + n && j < decoded; ++j) {
        const uint8_t type = m.options[j].type;
        if (type == 0x24 || type == 0x26)
          notes << QStringLiteral(
                       "Entry[%1] references Option[%2], an SD Endpoint option (not allowed, "
                       "PRS_SOMEIPSD_00548)")
                       .arg(k)
                       .arg(j);
      }
    }
    if ((entry.type == 6 || entry.type == 7) && entry.instance_id == 0xFFFF)
      notes
          << QStringLiteral("Entry[%1] is an Eventgroup entry with Instance ID 0xFFFF (not allowed)").arg(k);
  }
}

}  // namespace

void DecodeSomeIpSdOptions(const uint8_t* bytes, int32_t available, uint32_t options_length,
                           QVector<SomeIpSdOption>& options, QStringList& notes) {
  // Compared as signed numbers: an Options Length of 2^31 or more decodes
  // no option at all.
  const int32_t e = std::min(available, int32_t(options_length));
  int32_t p = 0;
  while (p + 4 <= e && options.size() < kMaxSdOptions) {
    const int L = Be16(bytes + p);
    const uint8_t T = bytes[p + 2];
    const int i = options.size();
    if (L < 1) {
      notes << QStringLiteral("Option[%1] has an invalid Length (%2)").arg(i).arg(L);
      break;
    }
    if (int64_t(p) + L + 3 > e) {
      notes << QStringLiteral("Option[%1] (Length %2) runs past the end of the options array").arg(i).arg(L);
      break;
    }
    const SdOptionKind kind = OptionKind(T);
    const uint8_t* d = bytes + p + 4;  // data bytes after Type and Reserved
    SomeIpSdOption option;
    option.type = T;
    option.name = kind.name;
    if (T == 0x01) {
      option.value = ConfigurationText(d, L - 1);
    } else if (T == 0x02) {
      if (L >= 5) option.value = QStringLiteral("priority %1, weight %2").arg(Be16(d)).arg(Be16(d + 2));
    } else if (kind.address_bytes && L >= kind.required_length) {
      const int a = kind.address_bytes;
      const QString address = a == 4 ? Ipv4Text(d) : Ipv6Text(d);
      option.value = QStringLiteral("%1, %2 port %3")
                         .arg(address, SomeIpOptionProtocolText(d[a + 1]))
                         .arg(Be16(d + a + 2));
    }
    if (kind.required_length && L != kind.required_length)
      notes << QStringLiteral("Option[%1] (%2) has Length %3 but the specification requires %4")
                   .arg(i)
                   .arg(kind.name)
                   .arg(L)
                   .arg(kind.required_length);
    if ((T == 0x24 || T == 0x26) && !options.isEmpty())
      notes << QStringLiteral(
                   "Option[%1] (%2) must be the first option in the options array (PRS_SOMEIPSD_00651)")
                   .arg(i)
                   .arg(kind.name);
    options.push_back(option);
    p += L + 3;
  }
  if (p < e && notes.isEmpty())
    notes << QStringLiteral("%1 byte(s) at the end of the options array do not form a complete option")
                 .arg(e - p);
}

bool EthFrameInfo::DecodeSomeIpMessage(const uint8_t* data, int len, SomeIpMessage& message,
                                       int& consumed) const {
  if (!data || len < 16 || data[12] != 1 || !SomeIpMessageTypeAccepted(data[14])) return false;
  SomeIpMessage m;
  m.service_id = Be16(data);
  m.method_id = Be16(data + 2);
  m.message_id = uint32_t(m.service_id) << 16 | m.method_id;
  m.is_event = m.method_id & 0x8000;
  m.length = Be32(data + 4);
  m.client_id = Be16(data + 8);
  m.session_id = Be16(data + 10);
  m.request_id = uint32_t(m.client_id) << 16 | m.session_id;
  m.protocol_version = data[12];
  m.interface_version = data[13];
  m.message_type = data[14];
  m.return_code = data[15];
  consumed = len;
  if (m.length < 8) {
    m.notes << QStringLiteral("Length field (%1) is smaller than the 8-byte minimum").arg(m.length);
    m.size = len;
  } else if (uint64_t(m.length) + 8 > uint64_t(len)) {
    m.notes << QStringLiteral("Length field says the message is %1 bytes but only %2 are in this packet")
                   .arg(uint64_t(m.length) + 8)
                   .arg(len);
    m.size = len;
  } else {
    m.size = int32_t(m.length + 8);
    consumed = m.size;
  }
  if (m.message_type & 0x20) {
    if (m.size < 20) {
      m.notes << QStringLiteral("The message has the TP flag but is too short for the 4-byte TP header");
    } else {
      const uint32_t word = Be32(data + 16);
      m.has_tp = true;
      m.tp_offset = word & ~0xFu;
      m.tp_more = word & 1;
      if (m.tp_more && m.length >= 12 && (m.length - 12) % 16 != 0)
        m.notes << QStringLiteral(
                       "Segment length (%1 bytes) is not a multiple of 16, but more segments follow "
                       "(PRS_SOMEIP_00729)")
                       .arg(m.length - 12);
    }
  }
  if (m.message_id != kSdMessageId) {
    const int h = m.has_tp ? 20 : 16;
    if (m.size > h) m.payload = QByteArray(reinterpret_cast<const char*>(data + h), m.size - h);
  }
  const uint8_t base_type = m.message_type & ~0x20;
  if (base_type <= 0x02 && m.return_code != 0)
    m.notes << QStringLiteral("Return Code is 0x%1 but a request/notification must carry 0x00 (E_OK)")
                   .arg(UpperHex(m.return_code, 2));
  if (base_type == 0x81 && m.return_code == 0)
    m.notes << QStringLiteral("An ERROR message must not carry Return Code 0x00 (E_OK)");
  if (has_udp && m.length >= 8) {
    const uint64_t size = m.has_tp ? uint64_t(m.length) - 12 : uint64_t(m.length) - 8;
    const uint64_t limit = m.has_tp ? 1392 : 1400;
    if (m.has_tp && m.length < 12) {
      // Too short to carry TP payload bytes; nothing to weigh.
    } else if (size > limit) {
      m.notes << QStringLiteral("The UDP payload is %1 bytes, above the %2-byte limit").arg(size).arg(limit);
    }
  }
  if (m.message_id == kSdMessageId) DecodeSd(data, m);
  message = std::move(m);
  return true;
}

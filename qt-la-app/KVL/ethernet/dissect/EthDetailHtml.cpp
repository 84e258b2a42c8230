// The frame detail as an HTML table of Field/Value rows, layer by layer.
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/IpProtocolTexts.h"
#include "ethernet/dissect/SomeIpCatalogue.h"
#include "ethernet/dissect/SomeIpDetailHtml.h"
#include "ethernet/dissect/SomeIpTexts.h"

#include <QStringList>

namespace {

QString Hex(uint64_t value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

void Title(QString& html, const char* color, const QString& title) {
  html += QStringLiteral("<tr><td colspan='2' style='background:%1;'><b>%2</b></td></tr>")
              .arg(QLatin1String(color), title);
}

void Row(QString& html, const QString& field, const QString& value) {
  html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(field, value);
}

QString YesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

void EthernetRows(QString& html, const EthFrameInfo& f) {
  Title(html, "#E8E8E8", QStringLiteral("Ethernet"));
  Row(html, QStringLiteral("Destination"), f.dst);
  Row(html, QStringLiteral("Source"), f.src);
  if (f.ethertype >= 1 && f.ethertype <= 1500) {
    Row(html, QStringLiteral("Length"),
        QStringLiteral("%1 bytes (0x%2) -- IEEE 802.3 Length field")
            .arg(f.ethertype)
            .arg(Hex(f.ethertype, 4)));
    if (f.has_llc) {
      const int d = f.llc.data_length - f.llc.length;
      if (d > 0)
        Row(html, QStringLiteral("Padding"),
            QStringLiteral("%1 byte(s) after the %2 data bytes (frame padded to the 46-byte minimum)")
                .arg(d)
                .arg(f.llc.length));
      else if (d < 0)
        Row(html, QStringLiteral("Length mismatch"),
            QStringLiteral("the Length says %1 bytes but only %2 are present")
                .arg(f.llc.length)
                .arg(f.llc.data_length));
    }
    return;
  }
  const QString description = f.EtherTypeDescription();
  Row(html, QStringLiteral("Type"),
      description.isEmpty() ? QStringLiteral("0x%1").arg(Hex(f.ethertype, 4))
                            : QStringLiteral("0x%1 (%2)").arg(Hex(f.ethertype, 4), description));
}

void LlcRows(QString& html, const EthLlcHeader& llc) {
  Title(html, "#EAEDED", QStringLiteral("IEEE 802.2 LLC"));
  auto sap = [](uint8_t value, const char* set, const char* clear) {
    const QString name = LlcSapName(value);
    return QStringLiteral("0x%1%2 (%3)")
        .arg(Hex(value, 2), name.isEmpty() ? QString() : QStringLiteral(" ") + name,
             QLatin1String((value & 1) ? set : clear));
  };
  Row(html, QStringLiteral("DSAP"), sap(llc.dsap, "group", "individual"));
  Row(html, QStringLiteral("SSAP"), sap(llc.ssap, "response", "command"));
  const char* format = !llc.control16             ? "unnumbered"
                       : ((llc.control >> 8) & 1) ? "supervisory"
                                                  : "information";
  Row(html, QStringLiteral("Control"),
      QStringLiteral("0x%1 (%2)").arg(Hex(llc.control, llc.control16 ? 4 : 2), QLatin1String(format)));
  if (!llc.has_snap) return;
  Title(html, "#EAEDED", QStringLiteral("SNAP"));
  Row(html, QStringLiteral("OUI"), Hex(llc.snap_oui, 6));
  const QString pid_name = llc.snap_oui == 0 ? ::EtherTypeDescription(llc.snap_pid) : QString();
  Row(html, QStringLiteral("Protocol ID"),
      QStringLiteral("0x%1%2").arg(Hex(llc.snap_pid, 4),
                                   pid_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(pid_name)));
}

void Ipv4Rows(QString& html, const EthIpv4Header& ip) {
  Title(html, "#D5F5E3", QStringLiteral("IPv4"));
  Row(html, QStringLiteral("Version / IHL"),
      QStringLiteral("%1 / %2 (%3 bytes)").arg(ip.version).arg(ip.ihl).arg(ip.ihl * 4));
  Row(html, QStringLiteral("Total Length"), QString::number(ip.total_length));
  Row(html, QStringLiteral("Identification"), QStringLiteral("0x%1").arg(Hex(ip.identification, 4)));
  Row(html, QStringLiteral("Flags / Frag Offset"),
      QStringLiteral("%1 / %2").arg(ip.flags).arg(ip.fragment_offset));
  Row(html, QStringLiteral("TTL"), QString::number(ip.ttl));
  Row(html, QStringLiteral("Protocol"), IpProtocolName(ip.protocol));
  Row(html, QStringLiteral("Header Checksum"), QStringLiteral("0x%1").arg(Hex(ip.checksum, 4)));
  Row(html, QStringLiteral("Source"), ip.src_text);
  Row(html, QStringLiteral("Destination"), ip.dst_text);
}

void Ipv6Rows(QString& html, const EthIpv6Header& ip) {
  Title(html, "#D5F5E3", QStringLiteral("IPv6"));
  Row(html, QStringLiteral("Version"), QString::number(ip.version));
  Row(html, QStringLiteral("Traffic Class"), QStringLiteral("0x%1").arg(Hex(ip.traffic_class, 2)));
  Row(html, QStringLiteral("Flow Label"), QStringLiteral("0x%1").arg(Hex(ip.flow_label, 5)));
  Row(html, QStringLiteral("Payload Length"), QString::number(ip.payload_length));
  Row(html, QStringLiteral("Next Header"), IpProtocolName(ip.next_header));
  if (ip.ext_headers_length > 0)
    Row(html, QStringLiteral("Upper-Layer Protocol"),
        QStringLiteral("%1 (after %2 bytes of extension headers)")
            .arg(IpProtocolName(ip.upper_protocol))
            .arg(ip.ext_headers_length));
  Row(html, QStringLiteral("Hop Limit"), QString::number(ip.hop_limit));
  Row(html, QStringLiteral("Source"), ip.src_text);
  Row(html, QStringLiteral("Destination"), ip.dst_text);
}

void CvfRows(QString& html, const EthFrameInfo& f) {
  const EthCvfHeader& cvf = f.cvf;
  Title(html, "#FEF9E7", QStringLiteral("CVF (Video)"));
  Row(html, QStringLiteral("Format"), QStringLiteral("0x%1").arg(Hex(cvf.format, 2)));
  Row(html, QStringLiteral("Format Subtype"), CvfFormatSubtypeName(cvf));
  Row(html, QStringLiteral("Marker (frame end)"), YesNo(cvf.marker));
  Row(html, QStringLiteral("Stream Data Length"), QStringLiteral("%1 bytes").arg(cvf.stream_data_length));
  Row(html, QStringLiteral("PTV / EVT"), QStringLiteral("%1 / %2").arg(YesNo(cvf.ptv)).arg(cvf.evt));
  if (cvf.has_mjpeg) {
    Title(html, "#FCF3CF", QStringLiteral("MJPEG (RFC 2435)"));
    Row(html, QStringLiteral("Picture Size"),
        QStringLiteral("%1 x %2").arg(cvf.mjpeg_width).arg(cvf.mjpeg_height));
    Row(html, QStringLiteral("JPEG Type"), QString::number(cvf.mjpeg_type));
    Row(html, QStringLiteral("Q"),
        cvf.mjpeg_q >= 128
            ? QStringLiteral("%1 (quantization tables in the frame's first packet)").arg(cvf.mjpeg_q)
            : QString::number(cvf.mjpeg_q));
    Row(html, QStringLiteral("Fragment Offset"), QStringLiteral("%1 bytes").arg(cvf.mjpeg_fragment_offset));
  }
  if (cvf.has_h264) {
    Title(html, "#FCF3CF", QStringLiteral("H.264 (RFC 6184)"));
    Row(html, QStringLiteral("H.264 Timestamp"), QStringLiteral("0x%1").arg(Hex(cvf.h264_timestamp, 8)));
    Row(html, QStringLiteral("NAL Type"),
        QStringLiteral("%1 (%2)").arg(cvf.nal_type).arg(H264NalTypeName(cvf.nal_type)));
    Row(html, QStringLiteral("NAL Ref IDC"), QString::number(cvf.nri));
    if (cvf.nal_type == 28) {
      const char* fragment = cvf.fu_start && cvf.fu_end ? "Start + End"
                             : cvf.fu_start             ? "Start"
                             : cvf.fu_end               ? "End"
                                                        : "Middle";
      Row(html, QStringLiteral("Fragment"), QLatin1String(fragment));
      Row(html, QStringLiteral("Fragmented NAL Type"),
          QStringLiteral("%1 (%2)").arg(cvf.fu_nal_type).arg(H264NalTypeName(cvf.fu_nal_type)));
    }
    if (!cvf.stap_nal_types.isEmpty()) Row(html, QStringLiteral("Aggregated NAL Units"), cvf.stap_nal_types);
    if (cvf.width > 0)
      Row(html, QStringLiteral("Picture Size (SPS)"),
          QStringLiteral("%1 x %2").arg(cvf.width).arg(cvf.height));
  }
}

void AvtpRows(QString& html, const EthFrameInfo& f) {
  const EthAvtpHeader& a = f.avtp;
  Title(html, "#FCF3CF", QStringLiteral("IEEE 1722 (AVTP)"));
  Row(html, QStringLiteral("Subtype"), QStringLiteral("%1 (0x%2)").arg(a.subtype_name, Hex(a.subtype, 2)));
  Row(html, QStringLiteral("Version"), QString::number(a.version));
  if (a.subtype == 0x82) {
    // NTSCF shows its header and messages as detail sections.
  } else if (a.is_control) {
    html += QStringLiteral(
        "<tr><td colspan='2'><i>Control format header not decoded (layout differs from the stream "
        "AVTPDU common header)</i></td></tr>");
  } else {
    Row(html, QStringLiteral("Stream ID Valid"), YesNo(a.sv));
    if (a.sv) Row(html, QStringLiteral("Stream ID"), QStringLiteral("0x%1").arg(Hex(a.stream_id, 16)));
    Row(html, QStringLiteral("Sequence Num"), QString::number(a.sequence));
    if (a.tv) Row(html, QStringLiteral("Timestamp"), QString::number(a.timestamp));
  }
  if (f.has_aaf) {
    Title(html, "#FEF9E7", QStringLiteral("AAF (Audio)"));
    Row(html, QStringLiteral("Format"), QStringLiteral("0x%1").arg(Hex(f.aaf.format, 2)));
    const uint32_t rate = AafSampleRate(f.aaf);
    Row(html, QStringLiteral("Sample Rate"),
        rate > 0 ? QStringLiteral("%1 Hz").arg(rate) : QStringLiteral("USER/unknown"));
    Row(html, QStringLiteral("Channels"), QString::number(f.aaf.channels_per_frame));
    Row(html, QStringLiteral("Bit Depth"), QString::number(f.aaf.bit_depth));
    Row(html, QStringLiteral("Stream Data Length"), QStringLiteral("%1 bytes").arg(f.aaf.stream_data_length));
  } else if (f.has_cvf) {
    CvfRows(html, f);
  }
}

QString TcpFlagsText(uint16_t flags) {
  static const char* const kWords[] = {"NS ", "CWR ", "ECE ", "URG ", "ACK ", "PSH ", "RST ", "SYN ", "FIN "};
  QString text;
  for (int bit = 8; bit >= 0; --bit)
    if (flags & (1u << bit)) text += QLatin1String(kWords[8 - bit]);
  return text.trimmed();
}

}  // namespace

QString EthFrameInfo::DetailHtml(QString& html) const {
  html = QStringLiteral(
      "<table border='1' cellspacing='0' cellpadding='3' style='border-collapse:collapse; "
      "font-family:Consolas,monospace; font-size:9pt;'>"
      "<tr style='background:#D4E6F1;color:#1B4F72;'><th width='140' align='left'>Field</th><th width='260' "
      "align='left'>Value</th></tr>");
  EthernetRows(html, *this);
  if (has_vlan) {
    Title(html, "#EBDEF0", QStringLiteral("802.1Q Tag"));
    Row(html, QStringLiteral("PCP / DEI"), QStringLiteral("%1 / %2").arg(vlan.pcp).arg(vlan.dei ? 1 : 0));
    Row(html, QStringLiteral("VLAN ID"), QString::number(vlan.vid));
    Row(html, QStringLiteral("Inner Type"), QStringLiteral("0x%1").arg(Hex(vlan.inner_type, 4)));
  }
  if (has_llc) LlcRows(html, llc);
  if (has_ipv4)
    Ipv4Rows(html, ipv4);
  else if (has_ipv6)
    Ipv6Rows(html, ipv6);
  else if (has_avtp)
    AvtpRows(html, *this);
  if (has_udp) {
    Title(html, "#D6EAF8", QStringLiteral("UDP"));
    Row(html, QStringLiteral("Source Port"), PortText(false, udp.src_port));
    Row(html, QStringLiteral("Destination Port"), PortText(false, udp.dst_port));
    Row(html, QStringLiteral("Length"), QString::number(udp.length));
  } else if (has_tcp) {
    Title(html, "#D6EAF8", QStringLiteral("TCP"));
    Row(html, QStringLiteral("Source Port"), PortText(true, tcp.src_port));
    Row(html, QStringLiteral("Destination Port"), PortText(true, tcp.dst_port));
    Row(html, QStringLiteral("Sequence Number"), QString::number(tcp.seq));
    Row(html, QStringLiteral("Ack Number"), QString::number(tcp.ack));
    Row(html, QStringLiteral("Flags"), TcpFlagsText(tcp.flags));
    Row(html, QStringLiteral("Window"), QString::number(tcp.window));
  }
  if (has_doip) {
    Title(html, "#FADBD8", QStringLiteral("DoIP (ISO 13400)"));
    Row(html, QStringLiteral("Protocol Version"), QStringLiteral("0x%1").arg(Hex(doip.version, 2)));
    Row(html, QStringLiteral("Payload Type"),
        QStringLiteral("%1 (0x%2)").arg(doip.payload_type_name, Hex(doip.payload_type, 4)));
    Row(html, QStringLiteral("Payload Length"), QString::number(doip.payload_length));
  } else if (has_someip) {
    const int n = someip_more.size() + 1;
    SomeIpDetailHtml(html, someip, n > 1 ? QStringLiteral(" (message 1 of %1)").arg(n) : QString());
    for (int i = 0; i < someip_more.size(); ++i)
      SomeIpDetailHtml(html, someip_more[i], QStringLiteral(" (message %1 of %2)").arg(i + 2).arg(n));
    if (someip_trailing > 0)
      html += QStringLiteral(
                  "<tr><td>Trailing Data</td><td style='color:#C0392B;'>%1 byte(s) after the last SOME/IP "
                  "message are not a SOME/IP message</td></tr>")
                  .arg(someip_trailing);
  }
  for (const EthDetailSection& section : details) {
    html +=
        QStringLiteral("<tr><td colspan='2' style='background:%1;'><b>%2</b></td></tr>")
            .arg(section.color.isEmpty() ? QStringLiteral("#EEEEEE") : section.color, Escaped(section.title));
    for (const EthDetailLine& line : section.lines) Row(html, Escaped(line.field), Escaped(line.value));
  }
  html += QStringLiteral("</table>");
  return html;
}

void SomeIpDetailHtml(QString& html, const SomeIpMessage& m, const QString& title_suffix) {
  html += QStringLiteral("<tr><td colspan='2' style='background:#FDEBD0;'><b>%1</b></td></tr>")
              .arg((m.is_sd ? QStringLiteral("SOME/IP-SD") : QStringLiteral("SOME/IP")) + title_suffix);
  QString name, category, method_name;
  SomeIpCatalogue::Instance().Lookup(m.service_id, m.method_id, name, category, method_name);
  auto named = [](const QString& text) {
    return text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Escaped(text));
  };
  Row(html, QStringLiteral("Service ID"), QStringLiteral("0x%1%2").arg(Hex(m.service_id, 4), named(name)));
  if (!category.isEmpty()) Row(html, QStringLiteral("Service Category"), Escaped(category));
  Row(html, m.is_event ? QStringLiteral("Event ID") : QStringLiteral("Method ID"),
      QStringLiteral("0x%1%2").arg(Hex(m.method_id, 4), named(method_name)));
  Row(html, QStringLiteral("Length"), QString::number(m.length));
  Row(html, QStringLiteral("Client ID / Session ID"),
      QStringLiteral("0x%1 / 0x%2").arg(Hex(m.client_id, 4), Hex(m.session_id, 4)));
  Row(html, QStringLiteral("Protocol / Interface Ver."),
      QStringLiteral("%1 / %2").arg(m.protocol_version).arg(m.interface_version));
  const QString type_name = SomeIpMessageTypeName(m.message_type);
  Row(html, QStringLiteral("Message Type"),
      QStringLiteral("0x%1%2").arg(Hex(m.message_type, 2),
                                   type_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(type_name)));
  const QString code_name = SomeIpReturnCodeName(m.return_code);
  Row(html, QStringLiteral("Return Code"),
      QStringLiteral("0x%1%2").arg(Hex(m.return_code, 2),
                                   code_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(code_name)));
  if (m.has_tp) {
    Title(html, "#FAE5D3", QStringLiteral("SOME/IP-TP"));
    Row(html, QStringLiteral("Segment Offset"), QStringLiteral("%1 bytes").arg(m.tp_offset));
    Row(html, QStringLiteral("More Segments"),
        m.tp_more ? QStringLiteral("Yes") : QStringLiteral("No (last segment)"));
  }
  if (m.is_sd) {
    QStringList words;
    if (m.sd_flags & 0x80) words << QStringLiteral("Reboot");
    if (m.sd_flags & 0x40) words << QStringLiteral("Unicast");
    Row(html, QStringLiteral("SD Flags"),
        QStringLiteral("0x%1%2").arg(
            Hex(m.sd_flags, 2),
            words.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(words.join(QStringLiteral(", ")))));
    Row(html, QStringLiteral("Entries / Options Length"),
        QStringLiteral("%1 / %2 bytes").arg(m.entries_length).arg(m.options_length));
    for (int k = 0; k < m.entries.size(); ++k) {
      const SomeIpSdEntry& e = m.entries[k];
      const QString tail = (e.type == 6 || e.type == 7)
                               ? QStringLiteral(", Eventgroup 0x%1, Counter %2")
                                     .arg(Hex(e.minor_version & 0xFFFF, 4))
                                     .arg((e.minor_version >> 16) & 0xF)
                               : QStringLiteral(", Minor Version %1").arg(e.minor_version);
      Row(html, QStringLiteral("Entry[%1]").arg(k),
          QStringLiteral("%1 (0x%2), Service 0x%3, Instance 0x%4, Major Version %5, TTL %6%7")
              .arg(SomeIpSdEntryTypeName(e.type, e.ttl), Hex(e.type, 2), Hex(e.service_id, 4),
                   Hex(e.instance_id, 4), QString::number(e.major_version), QString::number(e.ttl), tail));
      QStringList items;
      const int firsts[2] = {e.index1, e.index2};
      const int counts[2] = {e.count1, e.count2};
      for (int r = 0; r < 2; ++r)
        for (int j = firsts[r]; j < firsts[r] + counts[r] && j < m.options.size(); ++j)
          items << Escaped(
              QStringLiteral("[%1] %2: %3").arg(QString::number(j), m.options[j].name, m.options[j].value));
      if (!items.isEmpty())
        Row(html, QStringLiteral("Entry[%1] Options").arg(k), items.join(QStringLiteral("<br>")));
    }
    for (int i = 0; i < m.options.size(); ++i) {
      const SomeIpSdOption& o = m.options[i];
      Row(html, QStringLiteral("Option[%1]").arg(i),
          Escaped(o.name) + (o.value.isEmpty() ? QString() : QStringLiteral(": ") + Escaped(o.value)));
    }
  }
  for (const QString& note : m.notes)
    html += QStringLiteral("<tr><td>Warning</td><td style='color:#C0392B;'>%1</td></tr>").arg(Escaped(note));
}

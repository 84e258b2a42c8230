#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// What a display-filter field yields.
enum class EthFilterValueType : uint8_t { Presence, Number, Mac, Bytes, Ipv4, Ipv6 };

// The 72 fields of the display-filter language in lookup and help order:
// X(id, name, type, decode mark, description).
#define QRX_ETH_FILTER_FIELDS(X)                                                                         \
  X(Eth, "eth", Presence, false, "Ethernet frame (always present)")                                      \
  X(EthDst, "eth.dst", Mac, false, "Destination MAC address")                                            \
  X(EthSrc, "eth.src", Mac, false, "Source MAC address")                                                 \
  X(EthAddr, "eth.addr", Mac, false, "Source or destination MAC address")                                \
  X(EthType, "eth.type", Number, false, "EtherType (frames whose 2-byte field is > 1500), e.g. 0x22F0")  \
  X(EthLen, "eth.len", Number, false, "IEEE 802.3 Length (frames whose 2-byte field is <= 1500)")        \
  X(Data, "data", Bytes, false, "Payload bytes after the Ethernet header")                               \
  X(DataLen, "data.len", Number, false, "Payload length in bytes")                                       \
  X(Avtp, "avtp", Presence, true, "IEEE 1722 (AVTP) packet")                                             \
  X(AvtpSubtype, "avtp.subtype", Number, true,                                                           \
    "AVTP subtype (2 = AAF audio, 3 = CVF video, 0x82 = NTSCF, 5 = TSCF)")                               \
  X(AvtpStreamId, "avtp.stream_id", Number, true, "AVTP Stream ID, e.g. 0x0200AC5E00010001")             \
  X(AvtpSeq, "avtp.seq", Number, true, "AVTP sequence number")                                           \
  X(AvtpTimestamp, "avtp.timestamp", Number, true, "AVTP timestamp")                                     \
  X(Aaf, "aaf", Presence, true, "AVTP audio (AAF) packet")                                               \
  X(AafChannels, "aaf.channels", Number, true, "AAF channels per frame")                                 \
  X(AafBitDepth, "aaf.bit_depth", Number, true, "AAF bit depth")                                         \
  X(AafSampleRate, "aaf.sample_rate", Number, true, "AAF sample rate in Hz")                             \
  X(Cvf, "cvf", Presence, true, "AVTP video (CVF) packet")                                               \
  X(CvfSubtype, "cvf.subtype", Number, true, "CVF format subtype (0 = MJPEG, 1 = H.264, 2 = JPEG2000)")  \
  X(CvfMarker, "cvf.marker", Number, true, "CVF M bit: 1 on the last packet of a frame")                 \
  X(Llc, "llc", Presence, false, "IEEE 802.2 LLC header (IEEE 802.3 Length frames)")                     \
  X(LlcDsap, "llc.dsap", Number, false, "LLC destination SAP, e.g. 0x42 (STP)")                          \
  X(LlcSsap, "llc.ssap", Number, false, "LLC source SAP")                                                \
  X(Vlan, "vlan", Presence, true, "IEEE 802.1Q VLAN tag")                                                \
  X(VlanId, "vlan.id", Number, true, "VLAN ID")                                                          \
  X(VlanPriority, "vlan.priority", Number, true, "VLAN priority (PCP)")                                  \
  X(VlanEtype, "vlan.etype", Number, true, "EtherType after the VLAN tag")                               \
  X(Arp, "arp", Presence, true, "ARP / RARP packet")                                                     \
  X(ArpOpcode, "arp.opcode", Number, true, "ARP opcode (1 = request, 2 = reply)")                        \
  X(Ip, "ip", Presence, true, "IPv4 packet")                                                             \
  X(IpSrc, "ip.src", Ipv4, true, "IPv4 source address, e.g. 192.168.2.1 or 192.168.0.0/16")              \
  X(IpDst, "ip.dst", Ipv4, true, "IPv4 destination address")                                             \
  X(IpAddr, "ip.addr", Ipv4, true, "IPv4 source or destination address")                                 \
  X(IpProto, "ip.proto", Number, true, "IPv4 protocol (1 = ICMP, 6 = TCP, 17 = UDP)")                    \
  X(IpTtl, "ip.ttl", Number, true, "IPv4 time to live")                                                  \
  X(Ipv6, "ipv6", Presence, true, "IPv6 packet")                                                         \
  X(Ipv6Src, "ipv6.src", Ipv6, true, "IPv6 source address, e.g. fe80::1 or ff02::/16")                   \
  X(Ipv6Dst, "ipv6.dst", Ipv6, true, "IPv6 destination address")                                         \
  X(Ipv6Addr, "ipv6.addr", Ipv6, true, "IPv6 source or destination address")                             \
  X(Ipv6Nxt, "ipv6.nxt", Number, true,                                                                   \
    "IPv6 Next Header of the fixed header (0 = Hop-by-Hop, 6 = TCP, 17 = UDP, 58 = ICMPv6)")             \
  X(Ipv6Hlim, "ipv6.hlim", Number, true, "IPv6 hop limit")                                               \
  X(Icmp, "icmp", Presence, true, "ICMP (IPv4) packet")                                                  \
  X(IcmpType, "icmp.type", Number, true, "ICMP type (0 = echo reply, 8 = echo request)")                 \
  X(Icmpv6, "icmpv6", Presence, true, "ICMPv6 packet")                                                   \
  X(Icmpv6Type, "icmpv6.type", Number, true,                                                             \
    "ICMPv6 type (128/129 = echo, 135/136 = neighbor solicitation/advertisement, 143 = MLDv2 report)")   \
  X(Tcp, "tcp", Presence, true, "TCP segment")                                                           \
  X(TcpSrcport, "tcp.srcport", Number, true, "TCP source port")                                          \
  X(TcpDstport, "tcp.dstport", Number, true, "TCP destination port")                                     \
  X(TcpPort, "tcp.port", Number, true, "TCP source or destination port")                                 \
  X(TcpFlags, "tcp.flags", Number, true, "TCP flags (0x01 FIN, 0x02 SYN, 0x04 RST, 0x08 PSH, 0x10 ACK)") \
  X(TcpLen, "tcp.len", Number, true, "TCP payload length in bytes")                                      \
  X(Udp, "udp", Presence, true, "UDP datagram")                                                          \
  X(UdpSrcport, "udp.srcport", Number, true, "UDP source port")                                          \
  X(UdpDstport, "udp.dstport", Number, true, "UDP destination port")                                     \
  X(UdpPort, "udp.port", Number, true, "UDP source or destination port")                                 \
  X(UdpLength, "udp.length", Number, true, "UDP length field (header included)")                         \
  X(Someip, "someip", Presence, true, "SOME/IP message (SOME/IP-SD included)")                           \
  X(SomeipServiceid, "someip.serviceid", Number, true, "SOME/IP Service ID")                             \
  X(SomeipMethodid, "someip.methodid", Number, true, "SOME/IP Method / Event ID")                        \
  X(SomeipClientid, "someip.clientid", Number, true, "SOME/IP Client ID")                                \
  X(SomeipSessionid, "someip.sessionid", Number, true, "SOME/IP Session ID")                             \
  X(SomeipMessagetype, "someip.messagetype", Number, true,                                               \
    "SOME/IP Message Type (0 = request, 2 = notification, 0x80 = response, 0x81 = error)")               \
  X(SomeipReturncode, "someip.returncode", Number, true, "SOME/IP Return Code")                          \
  X(Someipsd, "someipsd", Presence, true, "SOME/IP Service Discovery message")                           \
  X(Doip, "doip", Presence, true, "DoIP message")                                                        \
  X(DoipType, "doip.type", Number, true, "DoIP payload type, e.g. 0x8001 (diagnostic message)")          \
  X(Rcp, "rcp", Presence, true, "OPEN Alliance RCP (TC18) message")                                      \
  X(RcpBusId, "rcp.bus_id", Number, true, "RCP byte_bus_id")                                             \
  X(RcpTransaction, "rcp.transaction", Number, true, "RCP transaction number")                           \
  X(RcpOp, "rcp.op", Number, true, "RCP op (0 = read, 1 = write)")                                       \
  X(RcpRsp, "rcp.rsp", Number, true, "RCP rsp (0 = request, 1 = response)")                              \
  X(RcpErr, "rcp.err", Number, true, "RCP err (1 = error response)")

enum class EthFilterFieldId : int32_t {
#define QRX_ETH_FIELD_ID(id, name, type, decode, description) id,
  QRX_ETH_FILTER_FIELDS(QRX_ETH_FIELD_ID)
#undef QRX_ETH_FIELD_ID
      Count
};

struct EthFilterField {
  const char* name;
  EthFilterValueType type;
  bool needs_decode;
  const char* description;
};

constexpr int kEthFilterFieldCount = int(EthFilterFieldId::Count);

const EthFilterField& EthFilterFieldAt(int index);
// Index of the field named `name` (any letter case), -1 when unknown.
int EthFilterFieldIndex(const QString& name);
// True for the fields whose values come from the payload bytes.
bool EthFilterFieldNeedsPayload(int index);
// One "name - description" line per field, in table order.
QStringList EthDisplayFilterFieldHelp();

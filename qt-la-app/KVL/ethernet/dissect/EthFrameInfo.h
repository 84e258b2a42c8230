#pragma once

#include "ethernet/dissect/AcfMessage.h"
#include "ethernet/dissect/EthDetailSection.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

struct EthVlanTag {
  uint16_t tpid = 0;
  uint8_t pcp = 0;
  uint8_t dei = 0;
  uint16_t vid = 0;
  uint16_t inner_type = 0;
};

struct EthIpv4Header {
  uint8_t version = 0;
  uint8_t ihl = 0;  // 32-bit words
  uint8_t tos = 0;
  uint16_t total_length = 0;
  uint16_t identification = 0;
  uint8_t flags = 0;
  uint16_t fragment_offset = 0;  // 8-byte units
  uint8_t ttl = 0;
  uint8_t protocol = 0;
  uint16_t checksum = 0;
  QString src_text;
  QString dst_text;
};

struct EthIpv6Header {
  uint8_t version = 0;
  uint8_t traffic_class = 0;
  uint32_t flow_label = 0;
  uint16_t payload_length = 0;
  uint8_t next_header = 0;
  uint8_t hop_limit = 0;
  uint8_t upper_protocol = 0;  // after the extension headers walked
  uint16_t ext_headers_length = 0;
  bool later_fragment = false;
  QString src_text;
  QString dst_text;
};

struct EthAvtpHeader {
  uint8_t subtype = 0;
  QString subtype_name;
  bool is_control = false;
  uint8_t sv = 0;
  uint8_t version = 0;
  uint8_t sequence = 0;
  uint64_t stream_id = 0;
  uint8_t tv = 0;
  uint32_t timestamp = 0;
};

struct EthLlcHeader {
  uint16_t length = 0;
  int32_t data_length = 0;
  uint8_t dsap = 0;
  uint8_t ssap = 0;
  uint16_t control = 0;
  bool control16 = false;
  bool has_snap = false;
  uint32_t snap_oui = 0;
  uint16_t snap_pid = 0;
};

struct EthAafHeader {
  uint8_t format = 0;
  uint8_t nsr = 0;
  uint16_t channels_per_frame = 0;
  uint8_t bit_depth = 0;
  uint16_t stream_data_length = 0;
};

struct EthCvfHeader {
  uint8_t format = 0;
  uint8_t format_subtype = 0;  // 0 MJPEG, 1 H.264, 2 JPEG2000
  uint8_t marker = 0;
  uint16_t stream_data_length = 0;
  uint8_t ptv = 0;
  uint8_t evt = 0;
  bool has_h264 = false;
  uint32_t h264_timestamp = 0;
  uint8_t nri = 0;
  uint8_t nal_type = 0;
  uint8_t fu_start = 0;
  uint8_t fu_end = 0;
  uint8_t fu_nal_type = 0;
  QString stap_nal_types;
  uint16_t width = 0;
  uint16_t height = 0;
  bool has_mjpeg = false;
  uint32_t mjpeg_fragment_offset = 0;
  uint8_t mjpeg_type = 0;
  uint8_t mjpeg_q = 0;
  uint16_t mjpeg_width = 0;
  uint16_t mjpeg_height = 0;
};

struct EthUdpHeader {
  uint16_t src_port = 0;
  uint16_t dst_port = 0;
  uint16_t length = 0;
  uint16_t checksum = 0;
};

struct EthTcpHeader {
  uint16_t src_port = 0;
  uint16_t dst_port = 0;
  uint32_t seq = 0;
  uint32_t ack = 0;
  uint8_t data_offset = 0;
  uint16_t flags = 0;  // NS and the eight flag bits
  uint16_t window = 0;
  uint16_t checksum = 0;
  uint16_t urgent = 0;
};

struct EthDoipHeader {
  uint8_t version = 0;
  uint8_t inverse_version = 0;
  uint16_t payload_type = 0;
  uint32_t payload_length = 0;
  QString payload_type_name;
};

// A frame decoded layer by layer: a presence flag and a sub-record per layer
// and the detail sections the dissectors added. Decoding never fails; a layer
// too short for its fixed part ends the walk with its flag false. One record
// is reused frame after frame: Decode clears it first.
class EthFrameInfo {
 public:
  QString dst;
  QString src;
  uint16_t ethertype = 0;
  bool has_vlan = false;
  bool has_ipv4 = false;
  bool has_ipv6 = false;
  bool has_avtp = false;
  bool has_llc = false;
  bool has_aaf = false;
  bool has_cvf = false;
  bool has_udp = false;
  bool has_tcp = false;
  bool has_doip = false;
  bool has_someip = false;
  EthVlanTag vlan;
  EthIpv4Header ipv4;
  EthIpv6Header ipv6;
  EthAvtpHeader avtp;
  EthLlcHeader llc;
  EthAafHeader aaf;
  EthCvfHeader cvf;
  QByteArray avtp_payload;
  EthUdpHeader udp;
  EthTcpHeader tcp;
  EthDoipHeader doip;
  SomeIpMessage someip;
  QVector<SomeIpMessage> someip_more;  // at most 31
  int32_t someip_trailing = 0;
  int32_t payload_offset = -1;  // from the first byte of the frame data
  int32_t payload_length = 0;
  QVector<EthDetailSection> details;
  QVector<AcfMessage> acf_messages;

  static constexpr int kMaxSomeIpMore = 31;

  void Clear();
  bool Decode(const QString& dst, const QString& src, uint16_t ethertype, const QByteArray& data);
  void DecodeLink(const uint8_t* bytes, int length);
  void DecodeIpPayload(uint8_t protocol, const uint8_t* bytes, int length);
  void DecodePorts(uint16_t src_port, uint16_t dst_port, const uint8_t* bytes, int length);
  bool DecodeSomeIpMessage(const uint8_t* data, int len, SomeIpMessage& message, int& consumed) const;

  QString EtherTypeDescription() const;
  bool HasRcpMessage() const;
  // Replaces html by the frame's Field/Value table and returns it.
  QString DetailHtml(QString& html) const;

 private:
  void DecodeIpv4(const uint8_t* b, int len);
  void DecodeIpv6(const uint8_t* b, int len);
  void DecodeAvtp(const uint8_t* b, int len);
  void DecodeCvf(const uint8_t* b, int len);

  const uint8_t* link_start_ = nullptr;  // where payload_offset counts from
};

// Decodes one SOME/IP message outside a frame (reassembled TCP streams).
bool ParseSomeIpMessage(const uint8_t* bytes, int length, bool over_udp, SomeIpMessage& message,
                        int& consumed);

#pragma once

#include "ethernet/dissect/AcfMessage.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <QByteArray>
#include <QVarLengthArray>
#include <QVector>

#include <cstdint>

// The values the display filter reads above the Ethernet header, extracted
// once per evaluation and only when the expression names such a field.
struct EthFilterLayers {
  bool avtp_present = false;
  bool aaf_present = false;
  bool cvf_present = false;
  bool avtp_stream_id_valid = false;
  bool avtp_has_sequence = false;
  uint8_t avtp_subtype = 0;
  uint64_t avtp_stream_id = 0;
  uint8_t avtp_sequence = 0;
  uint32_t avtp_timestamp = 0;
  uint16_t aaf_channels = 0;
  uint8_t aaf_bit_depth = 0;
  uint32_t aaf_sample_rate = 0;
  uint8_t cvf_subtype = 0;
  bool cvf_marker = false;
  bool vlan_present = false;
  uint16_t vlan_id = 0;
  uint16_t vlan_ether_type = 0;
  uint8_t vlan_priority = 0;
  bool arp_present = false;
  uint16_t arp_opcode = 0;
  bool ip_present = false;
  uint32_t ip_src = 0;
  uint32_t ip_dst = 0;
  uint8_t ip_proto = 0;
  uint8_t ip_ttl = 0;
  bool ipv6_present = false;
  uint8_t ipv6_src[16] = {};
  uint8_t ipv6_dst[16] = {};
  uint8_t ipv6_next_header = 0;
  uint8_t ipv6_hop_limit = 0;
  bool icmp_present = false;
  bool icmpv6_present = false;
  uint8_t icmp_type = 0;
  uint8_t icmpv6_type = 0;
  bool tcp_present = false;
  uint16_t tcp_src_port = 0;
  uint16_t tcp_dst_port = 0;
  uint16_t tcp_flags = 0;
  uint32_t tcp_data_length = 0;
  bool udp_present = false;
  uint16_t udp_src_port = 0;
  uint16_t udp_dst_port = 0;
  uint16_t udp_length = 0;
  QVector<SomeIpMessage> someip_messages;
  bool someip_sd_present = false;
  bool doip_present = false;
  uint16_t doip_payload_type = 0;
  QVector<AcfMessage> rcp_messages;
};

// Numeric values of one field for one frame; eight stay inline.
using EthFilterValueList = QVarLengthArray<uint64_t, 8>;

// One frame as the display filter sees it. Callers that build it from report
// rows fill `payload` only when the expression's needs_payload is set.
struct EthFilterFrame {
  uint64_t dst = 0;  // 48-bit, first octet most significant
  uint64_t src = 0;
  uint16_t type_or_length = 0;
  QByteArray payload;

  void DecodeLayers(EthFilterLayers& layers) const;
};

// Appends the values of a number or IPv4 field; returns whether the field is
// present in the frame.
bool EthFilterFieldValues(int field, const EthFilterFrame& frame, const EthFilterLayers& layers,
                          EthFilterValueList& values);

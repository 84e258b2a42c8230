#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Texts of the ARP, DHCP, DNS and ICMP transaction list. Pure, any thread.

// "Discover" .. "Inform"; other values "type N".
QString DhcpMessageTypeText(uint32_t type);
// The first question's name and type between `start` (the DNS header) and
// `end`; a compression pointer ends the name and drops the type.
QString DnsQuestionText(const QByteArray& data, int start, int end);
QString DnsTypeText(uint32_t type);
QString DnsRcodeText(uint32_t code);

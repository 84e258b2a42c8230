#!/usr/bin/env python3
"""Writes a nanosecond PCAP (magic a1b23c4d, link type 1) of generated
Ethernet frames with seeded random fields, for comparing the Ethernet
engine with tshark. Standard library only.

usage: gen_eth_pcap.py OUT.pcap COUNT SEED [--sps | --dissectors | --acf | --fragments |
                                           --someip-tcp | --conversations | --avtp-sequences |
                                           --transactions | --someip-analysis | --acf-rcp |
                                           --ethercat]

Frames cover VLAN and Q-in-Q tags, IEEE 802.3 length frames with LLC/SNAP,
IPv4 (options, fragments, padding), IPv6 (extension headers, fragments),
UDP, TCP, DoIP, SOME/IP and SOME/IP-SD on UDP port 30490, and IEEE 1722
AAF and CVF. Some frames are cut short at a random byte. Payloads on other
ports never look like SOME/IP (their protocol-version byte is not 1), since
tshark decodes SOME/IP only on the port it is told.

With --dissectors the frames are ARP and RARP, ICMP and ICMPv6 (with
Neighbor Discovery options), IGMP v1 to v3, DHCP, DNS (compressed names),
SIP and EtherCAT (over Ethernet and UDP).

With --acf the frames are IEEE 1722 NTSCF and TSCF frames carrying ACF CAN
and LIN messages.

With --sps every frame is an AVTP CVF H.264 frame carrying one generated
sequence parameter set (cropping, field coding, scaling lists).

With --fragments COUNT datagrams (IPv4 and IPv6, some VLAN-tagged) are sent
in fragments, their fragments shuffled and interleaved with the next
datagram's; some fragments repeat at once and some datagrams lose one.

With --someip-tcp COUNT SOME/IP messages are sent over a few TCP streams
cut at random points, with adjacent segments swapped now and then, some
segments sent twice and one stream whose sequence numbers wrap through 0.

With --conversations COUNT frames pass between a few IPv4 and IPv6 hosts
over UDP and TCP, with ARP and AVTP frames, VLAN tags and fragmented
datagrams of an unassigned protocol, for comparing traffic totals.

With --avtp-sequences COUNT AVTP frames of a few talkers (AAF and CVF with
Stream IDs, AAF without to two destinations) go out with packets dropped,
repeated, swapped and a counter restart now and then; OUT.pcap.truth gets
one line per stream: "id <stream id>" or "dst <MAC>", then packets, lost,
repeated and reordered as the talker's sequence numbers show them.

With --transactions COUNT request/answer exchanges of ARP (with
announcements), DHCP (Discover to ACK or NAK, some cut short), DNS (some
refused or NXDOMAIN, some answers without their query) and ICMP and ICMPv6
echo; a quarter of the requests stay unanswered.

With --someip-analysis COUNT SOME/IP exchanges over UDP and TCP: answered,
failed, unanswered and orphaned requests, notifications, SOME/IP-TP
requests in shuffled, repeated and missing segments, and service discovery
with offers, finds, subscriptions, NACKs, lost SD messages and reboots.

With --acf-rcp COUNT frames of ACF CAN and LIN, RCP GPIO traffic, AAF and
CVF streams with lost packets, and an RC server whose EP0 registers
describe two endpoints.

With --ethercat COUNT EtherCAT frames over Ethernet and UDP.
"""
import random
import struct
import sys

SOMEIP_PORT = 30490
DOIP_PORT = 13400


def rbytes(rng, n):
    return bytes(rng.getrandbits(8) for _ in range(n))


def mac(rng):
    return bytes([rng.getrandbits(8) & 0xFE]) + rbytes(rng, 5)


def not_someip(rng, n):
    data = bytearray(rbytes(rng, n))
    if n > 12 and data[12] == 1:
        data[12] = 2
    return bytes(data)


def someip_message(rng, payload_len=None, sd=False):
    if sd:
        return someip_sd(rng)
    service = rng.choice([0x1234, 0x0101, rng.getrandbits(16) & 0xFFFE])
    method = rng.getrandbits(16)
    mtype = rng.choice([0x00, 0x01, 0x02, 0x80, 0x81, 0x40, 0xC0])
    rc = 0 if mtype in (0, 1, 2) and rng.random() < 0.8 else rng.getrandbits(8) & 0x3F
    if payload_len is None:
        payload_len = rng.randrange(0, 40)
    body = rbytes(rng, payload_len)
    return struct.pack(">HHIHHBBBB", service, method, 8 + len(body), rng.getrandbits(16),
                       rng.getrandbits(16), 1, rng.randrange(0, 4), mtype, rc) + body


def someip_sd(rng):
    entries = b""
    options = b""
    noptions = rng.randrange(0, 3)
    for _ in range(noptions):
        if rng.random() < 0.5:
            options += struct.pack(">HBB", 9, 0x04, 0) + rbytes(rng, 4) + bytes([0, 0x11]) + struct.pack(">H", rng.getrandbits(16))
        else:
            options += struct.pack(">HBB", 5, 0x02, 0) + rbytes(rng, 4)
    for _ in range(rng.randrange(0, 4)):
        etype = rng.choice([0x00, 0x01, 0x06, 0x07])
        n1 = rng.randrange(0, noptions + 1)
        entries += struct.pack(">BBBBHHB", etype, 0, 0, n1 << 4, rng.getrandbits(16), rng.getrandbits(16),
                               rng.randrange(0, 3))
        entries += (rng.getrandbits(24)).to_bytes(3, "big")
        entries += struct.pack(">I", rng.getrandbits(32) if etype < 6 else rng.getrandbits(16))
    sd = bytes([0xC0, 0, 0, 0]) + struct.pack(">I", len(entries)) + entries + struct.pack(">I", len(options)) + options
    return struct.pack(">HHIHHBBBB", 0xFFFF, 0x8100, 8 + len(sd), 0, rng.randrange(1, 0xFFFF), 1, 1, 2, 0) + sd


def udp_payload(rng, sport, dport):
    if SOMEIP_PORT in (sport, dport):
        if rng.random() < 0.3:
            return someip_sd(rng)
        msgs = b"".join(someip_message(rng) for _ in range(rng.randrange(1, 4)))
        return msgs
    if DOIP_PORT in (sport, dport):
        ptype = rng.choice([0x0001, 0x0005, 0x8001, 0x4001])
        body = rbytes(rng, rng.randrange(0, 12))
        return struct.pack(">BBHI", 2, 0xFD, ptype, len(body)) + body
    return not_someip(rng, rng.randrange(0, 60))


def pick_ports(rng):
    special = rng.random()
    if special < 0.25:
        return rng.randrange(49152, 65535), SOMEIP_PORT
    if special < 0.35:
        return rng.randrange(49152, 65535), DOIP_PORT
    # Ports no dissector of tshark's claims by default (above the
    # registered range and away from heuristics' favourites).
    return rng.randrange(40000, 48000), rng.randrange(40000, 48000)


def udp(rng):
    sport, dport = pick_ports(rng)
    payload = udp_payload(rng, sport, dport)
    return struct.pack(">HHHH", sport, dport, 8 + len(payload), rng.getrandbits(16)), payload


def tcp(rng):
    sport, dport = pick_ports(rng)
    if dport == SOMEIP_PORT:
        dport = rng.randrange(40000, 48000)
    options = rbytes(rng, 4 * rng.randrange(0, 3))
    options = bytes(1 if b not in (0, 1) else b for b in options)  # NOP padding keeps options parseable
    data_offset = 5 + len(options) // 4
    # DoIP over TCP rides ordinary data segments; other segments get any flags.
    flags = 0x018 if dport == DOIP_PORT else rng.getrandbits(9) & 0x1FF
    header = struct.pack(">HHIIBBHHH", sport, dport, rng.getrandbits(32), rng.getrandbits(32),
                         (data_offset << 4) | (flags >> 8), flags & 0xFF, rng.getrandbits(16),
                         rng.getrandbits(16), 0) + options
    if dport == DOIP_PORT:
        _, payload = 0, udp_payload(rng, sport, dport)
    else:
        payload = not_someip(rng, rng.randrange(0, 50))
    return header, payload


def transport(rng):
    if rng.random() < 0.6:
        h, p = udp(rng)
        return 17, h + p
    h, p = tcp(rng)
    return 6, h + p


def ipv4(rng):
    proto, body = transport(rng)
    ihl = 5 if rng.random() < 0.85 else rng.randrange(6, 8)
    options = bytes([1]) * (4 * (ihl - 5))
    frag = 0
    flags = rng.choice([0, 2])
    if rng.random() < 0.08:
        frag = rng.randrange(1, 100)
        flags = rng.choice([0, 1])
    total = 4 * ihl + len(body)
    header = struct.pack(">BBHHHBBH4s4s", 0x40 | ihl, rng.getrandbits(8), total, rng.getrandbits(16),
                         (flags << 13) | frag, rng.randrange(1, 256), proto, 0, rbytes(rng, 4), rbytes(rng, 4))
    return 0x0800, header + options + body


def ipv6(rng):
    proto, body = transport(rng)
    ext = b""
    nxt = proto
    if rng.random() < 0.2:
        # Hop-by-Hop with one PadN option filling 6 bytes.
        ext = bytes([nxt, 0, 1, 4, 0, 0, 0, 0]) + ext
        nxt = 0
    if rng.random() < 0.1:
        frag_offset = rng.choice([0, 8 * rng.randrange(1, 50)])
        ext = bytes([nxt, 0]) + struct.pack(">HI", frag_offset, rng.getrandbits(32)) + ext
        nxt = 44
    payload = ext + body
    header = struct.pack(">IHBB16s16s", (6 << 28) | (rng.getrandbits(8) << 20) | rng.getrandbits(20),
                         len(payload), nxt, rng.randrange(1, 256), addr6(rng), addr6(rng))
    return 0x86DD, header + payload


def addr6(rng):
    groups = [rng.getrandbits(16) if rng.random() < 0.5 else 0 for _ in range(8)]
    # Addresses whose first 96 bits are zero or ::ffff:0:0/96 print with an
    # embedded dotted IPv4 part in tshark; the engine has no such form.
    if groups[:5] == [0] * 5 and groups[5] in (0, 0xFFFF):
        groups[0] = 0x2001
    return struct.pack(">8H", *groups)


def avtp(rng):
    subtype = rng.choice([0x02, 0x03])
    seq = rng.getrandbits(8)
    stream = rng.getrandbits(64)
    ts = rng.getrandbits(32)
    if subtype == 0x02:
        nsr = rng.randrange(0, 11)
        chans = rng.randrange(1, 9)
        depth = rng.choice([16, 24, 32])
        data = rbytes(rng, chans * 4 * rng.randrange(1, 4))
        fmt = rng.choice([1, 2, 3, 4])
        hdr = struct.pack(">BBBBQI", 0x02, 0x81, seq, 0, stream, ts)
        hdr += bytes([fmt, (nsr << 4) | (chans >> 8), chans & 0xFF, depth]) + struct.pack(">H", len(data)) + bytes([0, 0])
        return 0x22F0, hdr + data
    fmt_sub = rng.choice([0, 1])
    body = rbytes(rng, rng.randrange(8, 40))
    sdl = len(body) + (4 if fmt_sub == 1 else 0)
    hdr = struct.pack(">BBBBQI", 0x03, 0x81, seq, 0, stream, ts)
    hdr += bytes([2, fmt_sub, 0, 0]) + struct.pack(">H", sdl) + bytes([rng.getrandbits(8) & 0x3F, 0])
    if fmt_sub == 1:
        hdr += struct.pack(">I", rng.getrandbits(32))
    return 0x22F0, hdr + body


def llc(rng):
    if rng.random() < 0.4:
        data = bytes([0xAA, 0xAA, 0x03]) + rbytes(rng, 3) + struct.pack(">H", rng.randrange(0x9100, 0x9FFF))
    else:
        # Mostly SAPs with no protocol behind them in tshark: random bytes
        # after a known SAP make it report a malformed frame.
        dsap = rng.choice([0x42, 0x10, 0x32, 0x88, 0x9C])
        control = rng.getrandbits(8)
        data = bytes([dsap, dsap, control])
        if control & 3 != 3:
            data += bytes([rng.getrandbits(8)])
    data += rbytes(rng, rng.randrange(0, 30))
    return len(data), data


def frame(rng):
    r = rng.random()
    if r < 0.35:
        etype, data = ipv4(rng)
    elif r < 0.6:
        etype, data = ipv6(rng)
    elif r < 0.8:
        etype, data = avtp(rng)
    else:
        etype, data = llc(rng)
    if etype > 1500 and rng.random() < 0.2:
        tpid = rng.choice([0x8100, 0x88A8])
        tci = rng.getrandbits(16)
        data = struct.pack(">HH", tci, etype) + data
        etype = tpid
    cut = rng.random() < 0.05 and len(data) > 2
    if cut:
        data = data[: rng.randrange(1, len(data))]
    elif len(data) < 46 and rng.random() < 0.5:
        data += bytes(46 - len(data))  # padding to the minimum frame size
    return mac(rng) + mac(rng) + struct.pack(">H", etype) + data


def write_bits(bits, value, n):
    for i in range(n - 1, -1, -1):
        bits.append((value >> i) & 1)


def ue(bits, value):
    value += 1
    n = value.bit_length()
    bits.extend([0] * (n - 1))
    write_bits(bits, value, n)


def se(bits, value):
    ue(bits, 2 * value - 1 if value > 0 else -2 * value)


def sps(rng):
    bits = []
    # tshark 4.0 reads the high-profile fields for 100, 110, 122 and 144
    # only, so 244 (4:4:4) is left to the engine's own tests.
    profile = rng.choice([66, 77, 100, 110, 122])
    write_bits(bits, profile, 8)
    write_bits(bits, 0, 8)
    write_bits(bits, rng.choice([30, 31, 40, 41]), 8)
    ue(bits, rng.randrange(0, 4))
    chroma = 1
    if profile >= 100:
        chroma = rng.choice([0, 1, 2]) if profile == 122 else 1
        ue(bits, chroma)
        if chroma == 3:
            bits.append(0)
        ue(bits, 0)
        ue(bits, 0)
        bits.append(0)
        scaling = rng.random() < 0.4
        bits.append(1 if scaling else 0)
        if scaling:
            for i in range(12 if chroma == 3 else 8):
                present = rng.random() < 0.5
                bits.append(1 if present else 0)
                if present:
                    size = 16 if i < 6 else 64
                    last = 8
                    for j in range(size):
                        delta = rng.randrange(-8, 8)
                        se(bits, delta)
                        nxt = (last + delta + 256) % 256
                        if nxt == 0:
                            break
                        last = nxt
    ue(bits, rng.randrange(0, 6))
    poc = rng.choice([0, 1, 2])
    ue(bits, poc)
    if poc == 0:
        ue(bits, rng.randrange(0, 6))
    elif poc == 1:
        bits.append(0)
        se(bits, rng.randrange(-3, 3))
        se(bits, rng.randrange(-3, 3))
        cycle = rng.randrange(0, 4)
        ue(bits, cycle)
        for _ in range(cycle):
            se(bits, rng.randrange(-3, 3))
    ue(bits, rng.randrange(1, 5))
    bits.append(0)
    wmbs = rng.randrange(1, 120)
    hmap = rng.randrange(1, 68)
    ue(bits, wmbs - 1)
    ue(bits, hmap - 1)
    frame_mbs_only = rng.choice([0, 1])
    bits.append(frame_mbs_only)
    if not frame_mbs_only:
        bits.append(0)
    bits.append(1)
    crop = rng.random() < 0.5
    bits.append(1 if crop else 0)
    if crop:
        for _ in range(4):
            ue(bits, rng.randrange(0, 4))
    bits.append(0)  # vui_parameters_present_flag
    bits.append(1)  # rbsp stop bit
    while len(bits) % 8:
        bits.append(0)
    raw = bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    # Emulation prevention, as an encoder writes it.
    out = bytearray()
    zeros = 0
    for b in raw:
        if zeros >= 2 and b <= 3:
            out.append(3)
            zeros = 0
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return bytes([0x67]) + bytes(out)


def sps_frame(rng):
    body = sps(rng)
    hdr = struct.pack(">BBBBQI", 0x03, 0x81, rng.getrandbits(8), 0, rng.getrandbits(64), rng.getrandbits(32))
    hdr += bytes([2, 1, 0, 0]) + struct.pack(">H", len(body) + 4) + bytes([0, 0]) + struct.pack(">I", rng.getrandbits(32))
    return mac(rng) + mac(rng) + struct.pack(">H", 0x22F0) + hdr + body


def inet_checksum(data):
    if len(data) % 2:
        data += b"\x00"
    total = sum(struct.unpack(">%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (~total) & 0xFFFF


def with_checksum(body, at=2, pseudo=b""):
    return body[:at] + struct.pack(">H", inet_checksum(pseudo + body)) + body[at + 2:]


def ipv4_frame(rng, proto, body, src=None, dst=None):
    src = src or rbytes(rng, 4)
    dst = dst or rbytes(rng, 4)
    header = struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + len(body), rng.getrandbits(16), 0, 64, proto, 0, src, dst)
    return 0x0800, header + body


def udp_frame(rng, sport, dport, payload):
    return ipv4_frame(rng, 17, struct.pack(">HHHH", sport, dport, 8 + len(payload), 0) + payload)


def arp_frame(rng):
    rarp = rng.random() < 0.2
    opcode = rng.choice([3, 4]) if rarp else rng.choice([1, 2])
    sender_ip = rbytes(rng, 4)
    target_ip = sender_ip if rng.random() < 0.2 else rbytes(rng, 4)
    body = struct.pack(">HHBBH", 1, 0x0800, 6, 4, opcode) + mac(rng) + sender_ip + mac(rng) + target_ip
    return (0x8035 if rarp else 0x0806), body


def icmp_frame(rng):
    kind = rng.choice(["echo", "unreach", "exceeded", "redirect", "timestamp"])
    if kind == "echo":
        body = struct.pack(">BBHHH", rng.choice([0, 8]), 0, 0, rng.getrandbits(16), rng.getrandbits(16)) + rbytes(rng, rng.randrange(0, 20))
    elif kind == "unreach" or kind == "exceeded":
        t = 3 if kind == "unreach" else 11
        code = rng.randrange(0, 6) if t == 3 else rng.randrange(0, 2)
        quoted = struct.pack(">BBHHHBBH4s4s", 0x45, 0, 48, 1, 0, 9, 17, 0, rbytes(rng, 4), rbytes(rng, 4)) + rbytes(rng, 8)
        body = struct.pack(">BBHHH", t, code, 0, 0, rng.randrange(576, 1500) if (t, code) == (3, 4) else 0) + quoted
    elif kind == "redirect":
        body = struct.pack(">BBH4s", 5, rng.randrange(0, 4), 0, rbytes(rng, 4)) + struct.pack(">BBHHHBBH4s4s", 0x45, 0, 28, 1, 0, 9, 6, 0, rbytes(rng, 4), rbytes(rng, 4)) + rbytes(rng, 8)
    else:
        body = struct.pack(">BBHHHIII", rng.choice([13, 14]), 0, 0, rng.getrandbits(16), rng.getrandbits(16), rng.getrandbits(31), rng.getrandbits(31), rng.getrandbits(31))
    return ipv4_frame(rng, 1, with_checksum(body))


def icmpv6_frame(rng):
    kind = rng.choice([128, 129, 133, 134, 135, 136, 2])
    lla = lambda t: bytes([t, 1]) + mac(rng)
    if kind in (128, 129):
        body = struct.pack(">BBHHH", kind, 0, 0, rng.getrandbits(16), rng.getrandbits(16)) + rbytes(rng, 8)
    elif kind == 2:
        body = struct.pack(">BBHI", 2, 0, 0, rng.randrange(1280, 9000)) + rbytes(rng, 40)
    elif kind == 133:
        body = struct.pack(">BBHI", 133, 0, 0, 0) + lla(1)
    elif kind == 134:
        prefix = struct.pack(">BBBBIII", 3, 4, 64, 0xC0, rng.getrandbits(31), rng.getrandbits(31), 0) + addr6(rng)[:8] + bytes(8)
        mtu = struct.pack(">BBHI", 5, 1, 0, rng.randrange(1280, 9000))
        body = struct.pack(">BBHBBHII", 134, 0, 0, 64, rng.choice([0, 0x40, 0x80, 0xC0]), rng.getrandbits(16), 0, 0) + lla(1) + mtu + prefix
    else:
        flags = rng.choice([0x20, 0x40, 0x60, 0xE0]) << 24 if kind == 136 else 0
        body = struct.pack(">BBHI", kind, 0, 0, flags) + addr6(rng) + lla(1 if kind == 135 else 2)
    src, dst = addr6(rng), addr6(rng)
    body = with_checksum(body, 2, src + dst + struct.pack(">II", len(body), 58))
    header = struct.pack(">IHBB16s16s", 6 << 28, len(body), 58, 255, src, dst)
    return 0x86DD, header + body


def igmp_frame(rng):
    kind = rng.choice(["v1report", "v2query", "v2report", "leave", "v3query", "v3report"])
    group = bytes([239, rng.getrandbits(8), rng.getrandbits(8), rng.getrandbits(8)])
    if kind == "v1report":
        body = struct.pack(">BBH4s", 0x12, 0, 0, group)
    elif kind == "v2query":
        body = struct.pack(">BBH4s", 0x11, rng.randrange(1, 255), 0, group)
    elif kind == "v2report":
        body = struct.pack(">BBH4s", 0x16, 0, 0, group)
    elif kind == "leave":
        body = struct.pack(">BBH4s", 0x17, 0, 0, group)
    elif kind == "v3query":
        nsrc = rng.randrange(0, 3)
        body = struct.pack(">BBH4sBBH", 0x11, rng.randrange(1, 255), 0, group, rng.randrange(0, 16), rng.randrange(1, 128), nsrc) + rbytes(rng, 4 * nsrc)
    else:
        records = b""
        count = rng.randrange(1, 5)
        for _ in range(count):
            nsrc = rng.randrange(0, 3)
            records += struct.pack(">BBH4s", rng.randrange(1, 7), 0, nsrc, bytes([239, 1, 2, rng.getrandbits(8)])) + rbytes(rng, 4 * nsrc)
        body = struct.pack(">BBHHH", 0x22, 0, 0, 0, count) + records
    body = with_checksum(body)
    # IGMP rides with the Router Alert option as hosts send it.
    header = struct.pack(">BBHHHBBH4s4s", 0x46, 0, 24 + len(body), rng.getrandbits(16), 0, 1, 2, 0, rbytes(rng, 4), group)
    return 0x0800, header + bytes([0x94, 4, 0, 0]) + body


def dhcp_frame(rng):
    op = rng.choice([1, 2])
    mtype = rng.randrange(1, 9)
    options = bytes([53, 1, mtype])
    if rng.random() < 0.5:
        name = bytes(rng.choice(b"abcdefgh") for _ in range(rng.randrange(1, 10)))
        options += bytes([12, len(name)]) + name
    if rng.random() < 0.5:
        options += bytes([50, 4]) + rbytes(rng, 4)
    if rng.random() < 0.5:
        options += bytes([51, 4]) + struct.pack(">I", rng.getrandbits(31))
    options += bytes([255])
    client = mac(rng)
    body = struct.pack(">BBBBIHH4s4s4s4s", op, 1, 6, 0, rng.getrandbits(32), rng.randrange(0, 100), rng.choice([0, 0x8000]),
                       rbytes(rng, 4), rbytes(rng, 4), rbytes(rng, 4), bytes(4)) + client + bytes(10) + bytes(64) + bytes(128) + bytes([99, 130, 83, 99]) + options
    ports = (68, 67) if op == 1 else (67, 68)
    return udp_frame(rng, ports[0], ports[1], body)


def dns_name(labels):
    return b"".join(bytes([len(l)]) + l for l in labels) + b"\x00"


def dns_frame(rng):
    labels = [bytes(rng.choice(b"abcdefghijklmnop") for _ in range(rng.randrange(1, 8))) for _ in range(rng.randrange(1, 4))]
    qtype = rng.choice([1, 28, 5, 15, 16])
    response = rng.random() < 0.6
    answers = b""
    count = 0
    if response:
        count = rng.randrange(1, 4)
        for _ in range(count):
            if qtype == 1:
                data = rbytes(rng, 4)
            elif qtype == 28:
                data = addr6(rng)
            elif qtype == 5:
                data = dns_name([b"alias"]) if rng.random() < 0.5 else bytes([5]) + b"alias" + bytes([0xC0, 12])
            elif qtype == 15:
                data = struct.pack(">H", rng.randrange(0, 50)) + bytes([0xC0, 12])
            else:
                data = bytes([2]) + b"hi" + bytes([3]) + b"you"
            answers += bytes([0xC0, 12]) + struct.pack(">HHIH", qtype, 1, rng.getrandbits(20), len(data)) + data
    flags = 0x8180 if response else 0x0100
    message = struct.pack(">HHHHHH", rng.getrandbits(16), flags, 1, count, 0, 0) + dns_name(labels) + struct.pack(">HH", qtype, 1) + answers
    return udp_frame(rng, rng.randrange(40000, 48000), 53, message) if not response else udp_frame(rng, 53, rng.randrange(40000, 48000), message)


def sip_frame(rng):
    call = "%08x@host" % rng.getrandbits(32)
    body = b"v=0\r\n" * rng.randrange(0, 4)
    if rng.random() < 0.5:
        method = rng.choice(["INVITE", "REGISTER", "OPTIONS", "BYE"])
        start = "%s sip:user%d@example.com SIP/2.0" % (method, rng.randrange(0, 100))
        cseq = "1 " + method
    else:
        start = "SIP/2.0 %s" % rng.choice(["100 Trying", "180 Ringing", "200 OK", "404 Not Found"])
        cseq = "1 INVITE"
    text = (start + "\r\nVia: SIP/2.0/UDP host;branch=z9hG4bK%d\r\nFrom: <sip:a@x>;tag=1\r\nTo: <sip:b@y>\r\nCall-ID: %s\r\nCSeq: %s\r\nContent-Length: %d\r\n\r\n" % (rng.randrange(1000), call, cseq, len(body))).encode() + body
    return udp_frame(rng, 5060, 5060, text)


def ethercat_frame(rng):
    datagrams = b""
    count = rng.randrange(1, 5)
    for i in range(count):
        cmd = rng.randrange(1, 15)
        n = rng.randrange(0, 8)
        word = n | (0x8000 if i < count - 1 else 0)
        datagrams += struct.pack("<BBIHH", cmd, rng.getrandbits(8), rng.getrandbits(32), word, 0) + rbytes(rng, n) + struct.pack("<H", rng.getrandbits(16))
    frame = struct.pack("<H", len(datagrams) | 0x1000) + datagrams
    if rng.random() < 0.3:
        return udp_frame(rng, 34980, 34980, frame)
    return 0x88A4, frame


def acf_message(rng):
    kind = rng.choice([1, 3])
    if kind == 1:
        # CAN: flags, bus id, message timestamp, 11-bit identifier, data
        data = rbytes(rng, rng.choice([0, 1, 4, 8]))
        pad = (4 - (16 + len(data)) % 4) % 4
        body = bytes([(pad << 6) | 0x20, rng.randrange(0, 32)]) + bytes(8) + struct.pack(">I", rng.randrange(0, 0x1FF)) + data + bytes(pad)
    else:
        # LIN: flags with bus id, identifier, message timestamp, data
        data = rbytes(rng, rng.choice([0, 2, 4, 8]))
        pad = (4 - (12 + len(data)) % 4) % 4
        body = bytes([(pad << 6) | 0x20 | rng.randrange(0, 16), rng.randrange(0, 60)]) + bytes(8) + data + bytes(pad)
    quadlets = (2 + len(body)) // 4
    return bytes([(kind << 1) | (quadlets >> 8), quadlets & 0xFF]) + body


def acf_frame(rng):
    messages = b"".join(acf_message(rng) for _ in range(rng.randrange(1, 4)))
    stream = mac(rng) + struct.pack(">H", rng.getrandbits(16))
    if rng.random() < 0.5:
        head = bytes([0x82, 0x80 | (len(messages) >> 8), len(messages) & 0xFF, rng.getrandbits(8)]) + stream
    else:
        flags = 0x80 | rng.choice([0, 8]) | rng.choice([0, 1])
        head = bytes([0x05, flags, rng.getrandbits(8), rng.getrandbits(1)]) + stream + struct.pack(">I", rng.getrandbits(32)) + bytes(4) + struct.pack(">HH", len(messages), 0)
    return mac(rng) + mac(rng) + struct.pack(">H", 0x22F0) + head + messages


def dissector_frame(rng):
    etype, data = rng.choice([arp_frame, icmp_frame, icmpv6_frame, igmp_frame, dhcp_frame, dns_frame, sip_frame, ethercat_frame])(rng)
    if len(data) < 46:
        data += bytes(46 - len(data))
    return mac(rng) + mac(rng) + struct.pack(">H", etype) + data


def ip4_header(src, dst, proto, ident, offset, more, payload_len):
    return struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + payload_len, ident, (0x2000 if more else 0) | (offset // 8),
                       64, proto, 0, src, dst)


def ip6_fragment_header(src, dst, nxt, ident, offset, more, payload_len):
    return struct.pack(">IHBB16s16s", 6 << 28, 8 + payload_len, 44, 64, src, dst) + \
        struct.pack(">BBHI", nxt, 0, offset | (1 if more else 0), ident)


def fragment_frames(rng, count):
    """Datagrams in fragments: lists of whole frames, interleaved by pairs."""
    hosts4 = [bytes([10, 1, 0, i]) for i in range(1, 5)]
    hosts6 = [bytes([0x20, 0x01, 0x0d, 0xb8] + [0] * 11 + [i]) for i in range(1, 5)]
    datagrams = []
    for n in range(count):
        v6 = rng.random() < 0.3
        size = rng.randrange(100, 4000)
        body = struct.pack(">HHHH", rng.randrange(40000, 48000), rng.randrange(40000, 48000), size, 0) + rbytes(rng, size - 8)
        chunk = 8 * rng.randrange(20, 186)
        pieces = [(off, body[off:off + chunk]) for off in range(0, len(body), chunk)]
        if len(pieces) < 2:
            pieces = [(0, body[:48]), (48, body[48:])]
        order = list(range(len(pieces)))
        rng.shuffle(order)
        if rng.random() < 0.1:
            order.pop(rng.randrange(len(order)))  # this datagram never completes
        src, dst = rng.sample(hosts6 if v6 else hosts4, 2)
        tag = struct.pack(">HH", rng.getrandbits(12), 0x86DD if v6 else 0x0800) if rng.random() < 0.2 else b""
        frames = []
        for k, index in enumerate(order):
            off, piece = pieces[index]
            more = index != len(pieces) - 1
            if v6:
                ip = ip6_fragment_header(src, dst, 17, 0x10000 + n, off, more, len(piece)) + piece
            else:
                ip = ip4_header(src, dst, 17, n + 1, off, more, len(piece)) + piece
            etype = (0x8100 if tag else (0x86DD if v6 else 0x0800))
            data = bytes([2, 0, 0, 0, 0, 1]) + bytes([2, 0, 0, 0, 0, 2]) + struct.pack(">H", etype) + tag + ip
            frames.append(data)
            if k < len(order) - 1 and rng.random() < 0.05:
                frames.append(data)  # an exact repeat before completion
        datagrams.append(frames)
    out = []
    for i in range(0, len(datagrams), 2):
        pair = datagrams[i:i + 2]
        while any(pair):
            for frames in pair:
                if frames:
                    out.append(frames.pop(0))
    return out


def tcp_segment(src, dst, sport, dport, seq, flags, payload, mac_src, mac_dst):
    tcp = struct.pack(">HHIIBBHHH", sport, dport, seq, 1, 0x50, flags, 0xFFFF, 0, 0)
    return mac_dst + mac_src + struct.pack(">H", 0x0800) + ip4_header(src, dst, 6, 0, 0, False, len(tcp) + len(payload)) + tcp + payload


def someip_tcp_frames(rng, count):
    streams = []
    for n in range(4):
        streams.append({"src": bytes([10, 2, 0, 1 + n]), "dst": bytes([10, 2, 0, 100]), "sport": 50000 + n,
                        "seq": 0xFFFFFF00 if n == 0 else rng.getrandbits(32), "data": b""})
    for _ in range(count):
        s = rng.choice(streams)
        s["data"] += someip_message(rng, payload_len=rng.randrange(0, 300))
    out = []
    for s in streams:
        data, pos, segments = s["data"], 0, []
        while pos < len(data):
            n = rng.randrange(16, 400) if pos == 0 else rng.randrange(1, 400)
            segments.append(((s["seq"] + pos) & 0xFFFFFFFF, data[pos:pos + n]))
            pos += n
        sent = []
        i = 0
        while i < len(segments):
            if i > 0 and i + 1 < len(segments) and rng.random() < 0.08:
                sent += [segments[i + 1], segments[i]]
                i += 2
                continue
            sent.append(segments[i])
            if i > 0 and rng.random() < 0.04:
                sent.append(segments[i])
            i += 1
        mac_src, mac_dst = bytes([2, 0, 0, 0, 1, s["sport"] & 0xFF]), bytes([2, 0, 0, 0, 2, 0])
        s["frames"] = [tcp_segment(s["src"], s["dst"], s["sport"], SOMEIP_TCP_PORT, seq, 0x18, p, mac_src, mac_dst)
                       for seq, p in sent]
    # Streams interleaved frame by frame.
    while any(s["frames"] for s in streams):
        s = rng.choice([s for s in streams if s["frames"]])
        out.append(s["frames"].pop(0))
    return out


def conversation_frames(rng, count):
    hosts = []
    for i in range(6):
        hosts.append((bytes([2, 0, 0, 0, 3, i]), 4, bytes([192, 168, 1, 5 + i])))
    for i in range(3):
        hosts.append((bytes([2, 0, 0, 0, 4, i]), 6, bytes([0x20, 0x01, 0x0d, 0xb8] + [0] * 11 + [i + 1])))
    ports = {}
    out = []
    ident = 0
    while len(out) < count:
        r = rng.random()
        a, b = rng.sample(hosts, 2)
        if r < 0.05:
            out.append(b"\xff" * 6 + a[0] + struct.pack(">H", 0x0806) + bytes(28))
            continue
        if r < 0.1:
            out.append(bytes([0x91, 0xE0, 0xF0, 0, 0xFE, 1]) + a[0] + struct.pack(">H", 0x22F0) + avtp(rng)[1])
            continue
        if a[1] != b[1]:
            continue
        if r < 0.15 and a[1] == 4:
            # A datagram of an unassigned protocol in two fragments.
            ident += 1
            body = rbytes(rng, rng.randrange(64, 1000))
            cut = 8 * (len(body) // 16)
            for off, piece, more in ((0, body[:cut], True), (cut, body[cut:], False)):
                out.append(b[0] + a[0] + struct.pack(">H", 0x0800) + ip4_header(a[2], b[2], 253, ident, off, more, len(piece)) + piece)
            continue
        key = (a[2], b[2])
        if key not in ports:
            ports[key] = (rng.randrange(40000, 48000), rng.randrange(40000, 48000))
            ports[(b[2], a[2])] = (ports[key][1], ports[key][0])
        sport, dport = ports[key]
        if rng.random() < 0.5:
            proto = 17
            payload = not_someip(rng, rng.randrange(0, 200))
            l4 = struct.pack(">HHHH", sport, dport, 8 + len(payload), 0) + payload
        else:
            proto = 6
            payload = not_someip(rng, rng.randrange(0, 200))
            l4 = struct.pack(">HHIIBBHHH", sport + 10000, dport + 10000, rng.getrandbits(32), 1, 0x50, 0x18, 0xFFFF, 0, 0) + payload
        if a[1] == 4:
            ip = ip4_header(a[2], b[2], proto, 0, 0, False, len(l4)) + l4
            etype = 0x0800
        else:
            ip = struct.pack(">IHBB16s16s", 6 << 28, len(l4), proto, 64, a[2], b[2]) + l4
            etype = 0x86DD
        tag = struct.pack(">HH", 7, etype) if rng.random() < 0.2 else b""
        data = b[0] + a[0] + struct.pack(">H", 0x8100 if tag else etype) + tag + ip
        if len(data) < 60:
            data += bytes(60 - len(data))
        out.append(data)
    return out


SOMEIP_TCP_PORT = 30501


def avtp_sequence_frames(rng, count, truth_path):
    talkers = [
        {"subtype": 0x02, "sv": True, "id": 0x0011223344550001, "dst": bytes([0x91, 0xE0, 0xF0, 0, 0, 1])},
        {"subtype": 0x03, "sv": True, "id": 0x00112233445500FF, "dst": bytes([0x91, 0xE0, 0xF0, 0, 0, 1])},
        {"subtype": 0x02, "sv": False, "id": 0x0011223344550001, "dst": bytes([0x91, 0xE0, 0xF0, 0, 0, 2])},
        {"subtype": 0x02, "sv": False, "id": 0x0011223344550001, "dst": bytes([0x91, 0xE0, 0xF0, 0, 0, 3])},
    ]
    for t in talkers:
        t.update(next=rng.getrandbits(8), sent=[], held=None)
    out = []

    def send(t, seq):
        t["sent"].append(seq)
        flags = 0x81 if t["sv"] else 0x01
        if t["subtype"] == 0x02:
            data = rbytes(rng, 8 * rng.randrange(1, 4))
            hdr = struct.pack(">BBBBQI", 0x02, flags, seq, 0, t["id"], 0)
            hdr += bytes([2, 0x50, 2, 16]) + struct.pack(">H", len(data)) + bytes([0, 0])
        else:
            data = rbytes(rng, rng.randrange(8, 40))
            hdr = struct.pack(">BBBBQI", 0x03, flags, seq, 0, t["id"], 0)
            hdr += bytes([2, 0, 0, 0]) + struct.pack(">H", len(data)) + bytes([0, 0])
        out.append(t["dst"] + bytes([2, 0, 0, 0, 5, talkers.index(t)]) + struct.pack(">H", 0x22F0) + hdr + data)

    while len(out) < count:
        t = rng.choice(talkers)
        seq = t["next"]
        t["next"] = (seq + 1) & 0xFF
        if t["held"] is not None:
            send(t, seq)
            send(t, t["held"])  # the swapped pair, later one first
            t["held"] = None
            continue
        r = rng.random()
        if r < 0.03:
            t["next"] = (seq + rng.randrange(1, 6)) & 0xFF  # dropped packets
            send(t, t["next"])
            t["next"] = (t["next"] + 1) & 0xFF
        elif r < 0.05:
            send(t, seq)
            send(t, seq)  # sent twice
        elif r < 0.07:
            t["held"] = seq  # goes out after the next one
        elif r < 0.075:
            t["next"] = rng.getrandbits(8)  # the talker restarts its counter
            send(t, t["next"])
            t["next"] = (t["next"] + 1) & 0xFF
        else:
            send(t, seq)
    if truth_path is None:
        return out
    with open(truth_path, "w") as f:
        for t in talkers:
            lost = repeated = reordered = 0
            for a, b in zip(t["sent"], t["sent"][1:]):
                step = (b - a) % 256
                if step == 0:
                    repeated += 1
                elif step >= 128:
                    reordered += 1
                elif step >= 2:
                    lost += step - 1
            name = "id %016X" % t["id"] if t["sv"] else "dst " + "-".join("%02X" % b for b in t["dst"])
            f.write("%s %d %d %d %d\n" % (name, len(t["sent"]), lost, repeated, reordered))
    return out


def eth(dst, src, etype, data):
    if len(data) < 46:
        data += bytes(46 - len(data))
    return dst + src + struct.pack(">H", etype) + data


def transaction_frames(rng, count):
    """ARP, DHCP, DNS and ICMP/ICMPv6 echo exchanges: answered, unanswered,
    refused, answers without their request, and some interleaving."""
    hosts = [bytes([10, 3, 0, i]) for i in range(1, 9)]
    macs = {h: bytes([2, 0, 0, 3, 0, h[3]]) for h in hosts}
    server = bytes([10, 3, 0, 53])
    smac = bytes([2, 0, 0, 3, 0, 53])
    bcast = b"\xff" * 6
    out = []
    dns_ids = {}

    def ip4(src, dst, proto, body):
        return ip4_header(src, dst, proto, rng.getrandbits(16), 0, False, len(body)) + body

    def udp4(src, dst, sport, dport, payload):
        return ip4(src, dst, 17, struct.pack(">HHHH", sport, dport, 8 + len(payload), 0) + payload)

    def arp(op, sender, target, smac_):
        return struct.pack(">HHBBH", 1, 0x0800, 6, 4, op) + smac_ + sender + bytes(6) + target

    for _ in range(count):
        kind = rng.choice(["arp", "dhcp", "dns", "dns", "icmp", "icmp6"])
        a, b = rng.sample(hosts, 2)
        answered = rng.random() < 0.75
        if kind == "arp":
            if rng.random() < 0.15:
                out.append(eth(bcast, macs[a], 0x0806, arp(1, a, a, macs[a])))
                continue
            out.append(eth(bcast, macs[a], 0x0806, arp(1, a, b, macs[a])))
            if answered:
                out.append(eth(macs[a], macs[b], 0x0806, arp(2, b, a, macs[b])))
        elif kind == "dhcp":
            xid = rng.getrandbits(32)
            client = bytes([2, 0, 0, 4]) + rbytes(rng, 2)
            offered = bytes([10, 3, 1, rng.randrange(1, 250)])
            steps = [(1, b"\x00" * 4), (2, offered), (3, b"\x00" * 4), (rng.choice([5, 5, 5, 6]), offered)]
            if not answered:
                steps = steps[:rng.randrange(1, 4)]
            for mtype, yiaddr in steps:
                body = struct.pack(">BBBBIHH4s4s4s4s", 1 if mtype in (1, 3) else 2, 1, 6, 0, xid, 0, 0,
                                   bytes(4), yiaddr, bytes(4), bytes(4)) + client + bytes(10 + 64 + 128) + \
                    bytes([99, 130, 83, 99, 53, 1, mtype, 255])
                if mtype in (1, 3):
                    out.append(eth(bcast, client, 0x0800, udp4(bytes(4), b"\xff" * 4, 68, 67, body)))
                else:
                    out.append(eth(bcast, smac, 0x0800, udp4(server, b"\xff" * 4, 67, 68, body)))
        elif kind == "dns":
            sport = rng.randrange(40000, 48000)
            ident = rng.getrandbits(16)
            while (a, sport, ident) in dns_ids:
                ident = rng.getrandbits(16)
            dns_ids[(a, sport, ident)] = True
            labels = [bytes(rng.choice(b"abcdefgh") for _ in range(rng.randrange(1, 8))) for _ in range(2)]
            question = dns_name(labels) + struct.pack(">HH", rng.choice([1, 28, 15]), 1)
            rcode = rng.choice([0, 0, 0, 3, 2])
            query = struct.pack(">HHHHHH", ident, 0x0100, 1, 0, 0, 0) + question
            answer = struct.pack(">HHHHHH", ident, 0x8180 | rcode, 1, 0 if rcode else 1, 0, 0) + question
            if rcode == 0:
                answer += bytes([0xC0, 12]) + struct.pack(">HHIH", 1, 1, 60, 4) + rbytes(rng, 4)
            orphan = rng.random() < 0.1
            if not orphan:
                out.append(eth(smac, macs[a], 0x0800, udp4(a, server, sport, 53, query)))
            if answered or orphan:
                out.append(eth(macs[a], smac, 0x0800, udp4(server, a, 53, sport, answer)))
        elif kind == "icmp":
            ident, seq = rng.getrandbits(16), rng.getrandbits(16)
            req = with_checksum(struct.pack(">BBHHH", 8, 0, 0, ident, seq) + rbytes(rng, 16))
            out.append(eth(macs[b], macs[a], 0x0800, ip4(a, b, 1, req)))
            if answered:
                rep = with_checksum(struct.pack(">BBHHH", 0, 0, 0, ident, seq) + req[8:])
                out.append(eth(macs[a], macs[b], 0x0800, ip4(b, a, 1, rep)))
        else:
            src = bytes([0x20, 0x01, 0x0d, 0xb8] + [0] * 11 + [a[3]])
            dst = bytes([0x20, 0x01, 0x0d, 0xb8] + [0] * 11 + [b[3]])
            ident, seq = rng.getrandbits(16), rng.getrandbits(16)
            for t, s_, d_ in ((128, src, dst), (129, dst, src))[:2 if answered else 1]:
                body = struct.pack(">BBHHH", t, 0, 0, ident, seq) + bytes(8)
                body = with_checksum(body, 2, s_ + d_ + struct.pack(">II", len(body), 58))
                out.append(eth(macs[b], macs[a], 0x86DD, struct.pack(">IHBB16s16s", 6 << 28, len(body), 58, 64, s_, d_) + body))
    return out


def someip_analysis_frames(rng, count):
    """SOME/IP over UDP and TCP: requests with OK, error and missing
    responses, reused request IDs, orphan responses, notifications and
    fire-and-forget; SOME/IP-TP requests in shuffled, repeated and missing
    segments; SD offers, finds, subscriptions, acknowledgements and NACKs
    from hosts that skip session IDs and reboot."""
    client_ips = [bytes([10, 4, 0, i]) for i in range(1, 4)]
    server_ip = bytes([10, 4, 0, 100])
    group = bytes([224, 224, 224, 245])
    macs = {ip: bytes([2, 0, 0, 4, 0, ip[3]]) for ip in client_ips + [server_ip]}
    group_mac = bytes([0x01, 0x00, 0x5E, 0x60, 0xE0, 0xF5])
    out = []
    tcp_seq = {}
    sd_session = {}

    def udp4(src, dst, sport, dport, payload):
        body = struct.pack(">HHHH", sport, dport, 8 + len(payload), 0) + payload
        return eth(macs.get(dst, group_mac), macs[src], 0x0800,
                   ip4_header(src, dst, 17, rng.getrandbits(16), 0, False, len(body)) + body)

    def tcp4(src, dst, sport, dport, payload):
        key = (src, sport, dst, dport)
        seq = tcp_seq.setdefault(key, rng.getrandbits(32))
        tcp_seq[key] = (seq + len(payload)) & 0xFFFFFFFF
        return tcp_segment(src, dst, sport, dport, seq, 0x18, payload, macs[src], macs[dst])

    def msg(service, method, client, session, mtype, rc=0, body=b"", iface=1):
        return struct.pack(">HHIHHBBBB", service, method, 8 + len(body), client, session, 1, iface, mtype, rc) + body

    def sd(src, dst, entries, options=b"", reboot=None):
        key = (src, dst)
        session, rb = sd_session.get(key, (0, True))
        session = 1 if session == 0xFFFF else session + 1
        if rng.random() < 0.08:
            session += rng.randrange(1, 4)  # lost SD messages
        if reboot:
            session, rb = 1, True
        elif session >= 0xFFFF:
            rb = False
        sd_session[key] = (session, rb)
        payload = bytes([0xC0 if rb else 0x40, 0, 0, 0]) + struct.pack(">I", len(entries)) + entries + \
            struct.pack(">I", len(options)) + options
        return udp4(src, dst, 30490, 30490, msg(0xFFFF, 0x8100, 0, session & 0xFFFF, 0x02, 0, payload))

    def entry(etype, service, instance, ttl, last, nopts=0):
        return struct.pack(">BBBBHHB", etype, 0, 0, nopts << 4, service, instance, 1) + ttl.to_bytes(3, "big") + \
            struct.pack(">I", last)

    def endpoint(ip, port):
        return struct.pack(">HBB", 9, 0x04, 0) + ip + bytes([0, 0x11]) + struct.pack(">H", port)

    # Start every SD pair at a session well below the wrap.
    for c in client_ips:
        sd_session[(c, server_ip)] = (rng.randrange(1, 100), False)
    sd_session[(server_ip, group)] = (rng.randrange(1, 100), False)

    session = {}
    for n in range(count):
        kind = rng.choice(["rr", "rr", "rr", "tcp", "notify", "ff", "tp", "sd_offer", "sd_sub", "orphan"])
        c = rng.choice(client_ips)
        cport = 40000 + client_ips.index(c)
        sid = session[c] = (session.get(c, 0) % 0xFFFF) + 1
        service = rng.choice([0x4711, 0x4712])
        method = rng.choice([1, 2, 3])
        if kind == "rr":
            out.append(udp4(c, server_ip, cport, 30501, msg(service, method, 0x10, sid, 0x00, body=rbytes(rng, 8))))
            if rng.random() < 0.05:
                out.append(udp4(c, server_ip, cport, 30501, msg(service, method, 0x10, sid, 0x00)))
            outcome = rng.random()
            if outcome < 0.7:
                out.append(udp4(server_ip, c, 30501, cport, msg(service, method, 0x10, sid, 0x80, 0, rbytes(rng, 4))))
            elif outcome < 0.8:
                out.append(udp4(server_ip, c, 30501, cport, msg(service, method, 0x10, sid, 0x81, rng.randrange(1, 10))))
            elif outcome < 0.85:
                out.append(udp4(server_ip, c, 30501, cport, msg(service, method, 0x10, sid, 0x80, 0, iface=2)))
        elif kind == "tcp":
            out.append(tcp4(c, server_ip, cport + 100, 30509, msg(service, method, 0x20, sid, 0x00, body=rbytes(rng, 12))))
            if rng.random() < 0.8:
                out.append(tcp4(server_ip, c, 30509, cport + 100, msg(service, method, 0x20, sid, 0x80, 0, rbytes(rng, 6))))
        elif kind == "notify":
            out.append(udp4(server_ip, group, 30501, 30501, msg(service, 0x8001, 0, 0, 0x02, body=rbytes(rng, 4))))
        elif kind == "ff":
            out.append(udp4(c, server_ip, cport, 30501, msg(service, 0x0010, 0x10, sid, 0x01)))
        elif kind == "orphan":
            out.append(udp4(server_ip, c, 30501, cport, msg(service, method, 0x30, sid, 0x80)))
        elif kind == "tp":
            total = rng.randrange(2000, 5000)
            data = rbytes(rng, total)
            pieces = [(off, data[off:off + 1392]) for off in range(0, total, 1392)]
            order = list(range(len(pieces)))
            if rng.random() < 0.5:
                rng.shuffle(order)
            if rng.random() < 0.15:
                order.pop(rng.randrange(len(order)))
            if rng.random() < 0.15:
                order.append(rng.choice(order))
            for k in order:
                off, piece = pieces[k]
                more = 1 if k < len(pieces) - 1 else 0
                body = struct.pack(">I", off | more) + piece
                out.append(udp4(c, server_ip, cport, 30501, msg(0x4713, 1, 0x10, sid, 0x20, 0, body)))
            if rng.random() < 0.7:
                out.append(udp4(server_ip, c, 30501, cport, msg(0x4713, 1, 0x10, sid, 0x80)))
        elif kind == "sd_offer":
            ttl = rng.choice([3, 3, 0xFFFFFF, 0])
            out.append(sd(server_ip, group, entry(1, service, 1, ttl, 0, 1), endpoint(server_ip, 30501),
                          reboot=rng.random() < 0.05))
            if rng.random() < 0.3:
                out.append(sd(c, group, entry(0, service, 0xFFFF, 3, 0)))
        else:
            eg = rng.choice([1, 2])
            out.append(sd(c, server_ip, entry(6, service, 1, 3, eg, 1), endpoint(c, cport)))
            answer = rng.random()
            if answer < 0.7:
                out.append(sd(server_ip, c, entry(7, service, 1, 3, eg)))
            elif answer < 0.85:
                out.append(sd(server_ip, c, entry(7, service, 1, 0, eg)))
    return out


RCP_NODE = bytes([0x00, 0x04, 0xA3, 0x11, 0x22, 0x33])
RCP_CLIENT = bytes([0x00, 0x04, 0xA3, 0x99, 0x99, 0x99])


def rcp_frame(bus, txn, op, rsp, payload, seg=14):
    quadlets = (8 + len(payload) + 3) // 4
    m = bytes([(14 << 1) | (quadlets >> 8), quadlets & 0xFF, bus >> 8, bus & 0xFF, 0, txn,
               (op << 7) | (rsp << 6) | (seg >> 8), seg & 0xFF]) + payload
    m += bytes(quadlets * 4 - len(m))
    head = bytes([0x82, 0x80 | (len(m) >> 8), len(m) & 0xFF, txn & 0xFF]) + RCP_NODE + bytes([0, 1])
    dst, src = (RCP_CLIENT, RCP_NODE) if rsp else (RCP_NODE, RCP_CLIENT)
    return eth(dst, src, 0x22F0, head + m)


def acf_rcp_frames(rng, count):
    """ACF CAN and LIN frames, an RC server describing its endpoints in its
    EP0 registers, RCP GPIO traffic, and AAF and CVF streams with lost and
    repeated packets."""
    low = bytearray(64)
    low[8:12] = bytes([0x12, 0x34, 0, 1])
    low[36] = 0x01
    low[41] = 0x40
    low[42] = 2
    table = bytearray(48)
    table[12] = 2
    table[24] = 3
    out = [rcp_frame(0, 1, 0, 0, struct.pack(">H", 0)), rcp_frame(0, 1, 0, 1, bytes(low)),
           rcp_frame(0, 2, 0, 0, struct.pack(">H", 0x40)),
           rcp_frame(0, 2, 0, 1, bytes([1, 1, 0, 0x20, 1, 2, 0, 0x40, 0, 0, 0, 0])),
           rcp_frame(0, 3, 0, 0, struct.pack(">H", 0x100)), rcp_frame(0, 3, 0, 1, bytes(table))]
    streams = avtp_sequence_frames(rng, count // 2, None)
    for i in range(count):
        r = rng.random()
        if r < 0.4:
            out.append(acf_frame(rng))
        elif r < 0.55:
            out.append(rcp_frame(1, rng.randrange(0, 256), 1, 0, struct.pack(">I", rng.getrandbits(8))))
        elif streams:
            out.append(streams.pop(0))
    return out + streams


def ethercat_frames(rng, count):
    out = []
    for _ in range(count):
        etype, data = ethercat_frame(rng)
        out.append(eth(bytes([0xFF] * 6), mac(rng), etype, data))
    return out


def main():
    out, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    flags = sys.argv[4:]
    rng = random.Random(seed)
    if "--fragments" in flags:
        frames = fragment_frames(rng, count)
    elif "--someip-tcp" in flags:
        frames = someip_tcp_frames(rng, count)
    elif "--conversations" in flags:
        frames = conversation_frames(rng, count)
    elif "--someip-analysis" in flags:
        frames = someip_analysis_frames(rng, count)
    elif "--acf-rcp" in flags:
        frames = acf_rcp_frames(rng, count)
    elif "--ethercat" in flags:
        frames = ethercat_frames(rng, count)
    elif "--transactions" in flags:
        frames = transaction_frames(rng, count)
    elif "--avtp-sequences" in flags:
        frames = avtp_sequence_frames(rng, count, out + ".truth")
    else:
        make = (sps_frame if "--sps" in flags else dissector_frame if "--dissectors" in flags
                else acf_frame if "--acf" in flags else frame)
        frames = [make(rng) for _ in range(count)]
    with open(out, "wb") as f:
        f.write(struct.pack("<IHHiIII", 0xA1B23C4D, 2, 4, 0, 0, 65535, 1))
        for i, data in enumerate(frames):
            f.write(struct.pack("<IIII", 1700000000 + i // 1000, (i % 1000) * 1000000, len(data), len(data)))
            f.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a nanosecond PCAP (magic a1b23c4d, link type 1) of generated
Ethernet frames with seeded random fields, for comparing the Ethernet
engine with tshark. Standard library only.

usage: gen_eth_pcap.py OUT.pcap COUNT SEED [--sps]

Frames cover VLAN and Q-in-Q tags, IEEE 802.3 length frames with LLC/SNAP,
IPv4 (options, fragments, padding), IPv6 (extension headers, fragments),
UDP, TCP, DoIP, SOME/IP and SOME/IP-SD on UDP port 30490, and IEEE 1722
AAF and CVF. Some frames are cut short at a random byte. Payloads on other
ports never look like SOME/IP (their protocol-version byte is not 1), since
tshark decodes SOME/IP only on the port it is told.

With --sps every frame is an AVTP CVF H.264 frame carrying one generated
sequence parameter set (cropping, field coding, scaling lists).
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


def main():
    out, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    make = sps_frame if "--sps" in sys.argv[4:] else frame
    rng = random.Random(seed)
    with open(out, "wb") as f:
        f.write(struct.pack("<IHHiIII", 0xA1B23C4D, 2, 4, 0, 0, 65535, 1))
        for i in range(count):
            data = make(rng)
            f.write(struct.pack("<IIII", 1700000000 + i // 1000, (i % 1000) * 1000000, len(data), len(data)))
            f.write(data)


if __name__ == "__main__":
    main()

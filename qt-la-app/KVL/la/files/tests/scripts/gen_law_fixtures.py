#!/usr/bin/env python3
"""Writes legacy LAW capture files for the converter's tests and fuzz seeds.

Every file is built from the format's own description with Python's zlib:
the seven version texts, the sample encodings 0, 2, 3, 4 and 5, a bus, a
decoder-bound bus, a plain channel and (2.03 and later) an analog channel.
Usage: gen_law_fixtures.py OUTPUT_FOLDER
"""
import os
import struct
import sys
import zlib

VERSIONS = {
    "200": ("Telvo Technology Inc.  LAW 2.00", 2),
    "201": ("Telvo Technology Inc.  LAW 2.01", 4),
    "202": ("Telvo Technology Inc.  LAW 2.02", 8),
    "203": ("Telvo Technology Inc.  LAW 2.03", 16),
    "300": ("Telvo Technology Inc.  LAW 3.00", 32),
    "301": ("Telvo Technology Inc.  LAW 3.01", 64),
    "302": ("Telvo Technology Inc.  LAW 3.02", 128),
}
HEADER_BYTES = 1024
LABEL_BYTES = 100
PARAM_BYTES = 116


def u64(v):
    return struct.pack("<Q", v & 0xFFFFFFFFFFFFFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def sample_data(encoding):
    """Inflated waveform bytes of each encoding (see the C++ test's table)."""
    if encoding == 0:  # data word 64, sample 32: samples 5, 5, 7, 7
        return u64(5 << 32 | 5) + u64(7 << 32 | 7)
    if encoding == 2:  # 36-bit runs: 3 clocks, then 2^32 + 1 clocks (third word), then the end
        v1, v2 = 0x123456789, 0xABC
        rec1 = u64(1 << 34 | 2 << 16 | (v1 & 0xFFFF)) + u64(v1 >> 16)
        rec2 = u64(1 << 34 | (v2 & 0xFFFF)) + u64(1 << 35 | v2 >> 16) + u64(1)
        end = u64(0) + u64(0)
        return rec1 + rec2 + end
    if encoding == 3:  # 8-bit runs: 0x11 for 2 clocks, 0x22 for 257 clocks, end unit
        return u32(1 << 8 | 0x11) + u32(0x22) + u32(1 << 17 | 1) + u32(1 << 17)
    if encoding == 4:  # 32-bit runs: 0xDEADBEEF for 4 clocks, 1 for 6 clocks, end word
        return u64(3 << 32 | 0xDEADBEEF) + u64(1 << 32 | 1) + u64(2 << 34 | 1) + u64(1 << 35)
    if encoding == 5:  # paired runs
        one = u64(0x20 << 16 | 0x10)  # A=0x10 one clock, B=0x20 one clock
        two = u64(1 << 32 | 0x30 << 16 | 0x30)  # A=0x30 four clocks, B equal
        three = u64(1 << 32 | 0x40) + u64(2 << 34 | 1)  # A=0x40 twelve clocks
        return one + two + three
    raise ValueError(encoding)


def settings_block(version3, encoding, widths=(64, 64, 32), mode=2):
    b = bytearray(272)
    struct.pack_into("<ii", b, 24, 3, 2)  # shift B, shift A
    cursors = [10, 20, 30, 40, 50]  # cursor 0..4 positions in samples
    trigger = 7
    if version3:
        struct.pack_into("<qqq", b, 52, cursors[0], cursors[1], trigger)
        struct.pack_into("<qqqq", b, 88, 2, cursors[2], cursors[3], cursors[4])
    else:
        for offset, value in ((52, cursors[0]), (60, cursors[1]), (68, trigger), (16, 2)):
            struct.pack_into("<i", b, offset, value)
        struct.pack_into("<i", b, 100, cursors[2])
        struct.pack_into("<i", b, 108, cursors[3])
        struct.pack_into("<i", b, 116, cursors[4])
    struct.pack_into("<iiiii", b, 120, mode, 0, encoding, widths[0], widths[1])
    struct.pack_into("<i", b, 140, widths[2])
    return bytes(b)


def label(channel, group, type_text=b"LA", name=b"", colour=0, flags=0, height=20, bus=0, params=(0, 0, 0),
          decoder_flags=0, option=None):
    r = bytearray(LABEL_BYTES)
    struct.pack_into("<i", r, 0, channel)
    struct.pack_into("<i", r, 8, bus)
    r[12:12 + len(name)] = name
    r[44:44 + len(type_text)] = type_text
    struct.pack_into("<iii", r, 60, *params)
    struct.pack_into("<H", r, 74, decoder_flags)
    struct.pack_into("<i", r, 76, colour)
    struct.pack_into("<i", r, 84, group)
    struct.pack_into("<i", r, 88, flags)
    if option is not None:  # the option word is the upper half of the flags
        struct.pack_into("<H", r, 90, option)
    struct.pack_into("<h", r, 94, height)
    return bytes(r)


def label_table(analog):
    recs = [
        label(3, 2, name=b"BUS", bus=7),
        label(4, 12, name=b"BUS", bus=7),
        label(5, 9999, name=b"BUS", bus=7),
        label(3, 2, b"I2C ", b"I2C", params=(11, 22, 33), decoder_flags=0x55, option=0x1234),
        label(4, 12, b"I2C ", b"I2C", params=(11, 22, 33), decoder_flags=0x55, option=0x1234),
        label(5, 9999, b"I2C ", b"I2C", params=(11, 22, 33), decoder_flags=0x55, option=0x1234),
        label(0, 1, b"", b"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", colour=20, flags=1 << 13, height=0),
    ]
    if analog:
        recs.append(label(1, 1, b"DSO", b"CH1", colour=3, flags=3 << 16 | 1 << 22, params=(40, 0, 0)))
    recs.append(label(0, 0))
    return recs


def build(version, encoding, rate=100000000, samples=None, widths=(64, 64, 32), mode=2, flag272=0,
          version_text=None, header_word=514, analog_form="plain", compressed_override=None, labels=None):
    text, bit = VERSIONS[version]
    if version_text is not None:
        text = version_text
    v3 = bit >= 32
    analog = bit >= 16
    settings_size = 23904 if bit == 2 else 67792
    settings = bytearray(settings_size)
    settings[0:272] = settings_block(v3, encoding, widths, mode)
    settings[272] = flag272
    struct.pack_into("<I", settings, 296, rate & 0xFFFFFFFF)
    struct.pack_into("<I", settings, 316, rate >> 32)

    recs = labels if labels is not None else label_table(analog)
    table = b"".join(recs)
    params = b""
    if bit == 128:
        params = b"".join(bytes([(k + 1) % 256] * PARAM_BYTES) for k in range(len(recs)))

    raw = samples if samples is not None else sample_data(encoding)
    packed = zlib.compress(raw)
    csize = len(packed) if compressed_override is None else compressed_override
    wave = struct.pack("<i", csize) + packed

    analog_raw = bytes(range(1, 9))  # two channels of four one-byte samples
    if analog_form == "chunked":
        chunk = zlib.compress(analog_raw)
        analog_block = b"DFNT\0" + struct.pack("<ii", len(analog_raw), len(chunk)) + chunk
    elif analog_form == "chunked-zero":
        analog_block = b"DFNT\0" + struct.pack("<ii", 8, 0) + b"\0" * 8
    else:
        analog_block = zlib.compress(analog_raw)

    settings_off = HEADER_BYTES
    table_off = settings_off + settings_size
    params_off = table_off + len(table)
    wave_off = params_off + len(params)
    analog_off = wave_off + len(wave)

    h = bytearray(HEADER_BYTES)
    t = text.encode()
    h[0:len(t)] = t
    struct.pack_into("<i", h, 32, header_word)
    struct.pack_into("<iiiiii", h, 40, settings_off, settings_size, table_off, len(table), wave_off, len(raw))
    if analog:
        struct.pack_into("<I", h, 128, 1)  # analog mode 1, sample format 0: kind 4, one byte
        for i in range(12):
            struct.pack_into("<d", h, 132 + 8 * i, 1.5 + i)
            struct.pack_into("<d", h, 228 + 8 * i, 2000.0)
            struct.pack_into("<d", h, 580 + 8 * i, 3000.0)
        struct.pack_into("<Iii", h, 324, analog_off, len(analog_raw), len(analog_block))
        struct.pack_into("<i", h, 392, 2)
        struct.pack_into("<i", h, 416, 0)
        struct.pack_into("<i", h, 420, 4)
        struct.pack_into("<q", h, 476, 1000000000)
        struct.pack_into("<d", h, 484, 1e-6)
        struct.pack_into("<I", h, 504, 3)
        struct.pack_into("<q", h, 532, 7)
    body = bytes(h) + bytes(settings) + table + params + wave
    if analog:
        body += analog_block
    return body


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    def write(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    for version in VERSIONS:
        for encoding in (0, 2, 3, 4, 5):
            write("v%s_e%d.law" % (version, encoding), build(version, encoding))
    write("rate3g.law", build("302", 0, rate=3000000000))
    write("equal.law", build("302", 0, samples=u64(0x4242424242424242) * 125, widths=(64, 64, 8)))
    write("widths.law", build("300", 0, samples=u64(9 << 32 | 3) + u64(9 << 32 | 3) + u64(4), widths=(0, 0, 0),
                              flag272=1))
    write("v303.law", build("302", 0, version_text="Telvo Technology Inc.  LAW 3.03"))
    write("headerword.law", build("301", 0, header_word=515))
    write("nosamples.law", build("302", 0, compressed_override=0))
    write("mode3.law", build("302", 0, mode=3))
    write("encoding7.law", build("302", 7, samples=u64(1)))
    write("rate0.law", build("302", 0, rate=0))
    write("chunked.law", build("302", 0, analog_form="chunked"))
    write("chunked-zero.law", build("302", 0, analog_form="chunked-zero"))
    write("empty.law", b"")
    # Beyond what a page holds: refused as a bad header.
    end = label(0, 0)
    write("labels251.law", build("302", 0, labels=[label(i % 64, 1) for i in range(251)] + [end]))
    write("labels250.law", build("302", 0, labels=[label(i % 64, 1) for i in range(250)] + [end]))
    bus = [label(i % 64, 2 if i == 0 else 12) for i in range(256)] + [label(1, 9999), end]
    write("channels257.law", build("302", 0, labels=bus))
    write("analog12.law", build("302", 0, labels=[label(12, 1, b"DSO"), end]))
    write("width65.law", build("302", 0, widths=(64, 64, 65)))


if __name__ == "__main__":
    main()

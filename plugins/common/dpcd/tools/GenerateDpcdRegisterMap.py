#!/usr/bin/env python3
"""Writes DpcdRegisterMapData.cpp from DpcdRegisterNames.txt.

Run from anywhere after changing the names file:
    python3 plugins/common/dpcd/tools/GenerateDpcdRegisterMap.py
The output is checked in, so the build needs no Python.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, '..', 'DpcdRegisterNames.txt')
TARGET = os.path.join(HERE, '..', 'DpcdRegisterMapData.cpp')

ALL_DP = 0x3FF
BOTH_CODINGS = 3
NAME_ROOM = 131


def parse_variant(text):
    m = re.fullmatch(r'(.*?)(?:\{([^}]*)\})?', text)
    name, attrs = m.group(1), m.group(2)
    masks = {'dp': ALL_DP, 'edp': 0, 'coding': BOTH_CODINGS}
    if attrs:
        for item in attrs.split(','):
            key, value = item.split('=')
            if key.strip() not in masks:
                raise ValueError('unknown mask %r' % key)
            masks[key.strip()] = int(value, 0)
    if not name or len(name.encode('latin-1')) >= NAME_ROOM:
        raise ValueError('bad name %r' % name)
    return masks['dp'], masks['edp'], masks['coding'], name


def parse_range(text):
    first, _, last = text.partition('-')
    a = int(first, 16)
    b = int(last, 16) if last else a
    if b < a:
        raise ValueError('range %s runs backwards' % text)
    return a, b


def read_records():
    records = []  # (address, continuation, variants)
    for raw in open(SOURCE, encoding='utf-8'):
        line = raw.rstrip('\n')
        if not line or line.startswith('#'):
            continue
        if line.startswith('@repeat'):
            _, span, times, step = line.split()
            a, b = parse_range(span)
            block = [r for r in records if a <= r[0] <= b]
            for k in range(1, int(times) + 1):
                offset = k * int(step, 16)
                records.extend((addr + offset, cont, var) for addr, cont, var in block)
            continue
        fields = line.split('\t')
        a, b = parse_range(fields[0])
        variants = [parse_variant(f) for f in fields[1:]]
        if not variants or len(variants) > 5:
            raise ValueError('%s: 1 to 5 names' % fields[0])
        for addr in range(a, b + 1):
            records.append((addr, addr != a, variants))
    addresses = [r[0] for r in records]
    if addresses != sorted(set(addresses)):
        raise ValueError('addresses are not unique and rising')
    return records


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    records = read_records()
    out = []
    out.append('// Written by tools/GenerateDpcdRegisterMap.py from DpcdRegisterNames.txt;')
    out.append('// change the names file and run the script again rather than this file.')
    out.append('#include "DpcdRegisterMap.h"')
    out.append('')
    out.append('namespace {')
    out.append('')
    out.append('const DpcdRegisterVariant kVariants[] = {')
    starts = []
    count = 0
    for addr, cont, variants in records:
        starts.append(count)
        for dp, edp, coding, name in variants:
            flag = 0 if cont else 1
            out.append('    {0x%03X, 0x%02X, %d, %d, %s},' % (dp, edp, coding, flag, c_string(name)))
            count += 1
    out.append('};')
    out.append('')
    out.append('}  // namespace')
    out.append('')
    out.append('const DpcdRegister DpcdRegisterMap[kDpcdRegisterCount] = {')
    for (addr, _, variants), start in zip(records, starts):
        out.append('    {0x%05X, %d, kVariants + %d, nullptr},' % (addr, len(variants), start))
    out.append('};')
    out.append('')
    out.append('static_assert(sizeof kVariants / sizeof kVariants[0] == %d, "every name variant");' % count)
    out.append('')
    with open(TARGET, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))
    print('%d registers, %d name variants' % (len(records), count))
    return 0 if len(records) == 1485 else 1


if __name__ == '__main__':
    sys.exit(main())

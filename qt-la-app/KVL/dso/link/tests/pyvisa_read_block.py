#!/usr/bin/python3
"""Reads one definite-length block with pyvisa-py, the independent peer of
our VISA stack, and writes its bytes to a file.

    pyvisa_read_block.py RESOURCE COMMAND OUTFILE [REPEAT]

With REPEAT the block is read that many times and the seconds taken are
printed (the benchmark's peer run)."""
import sys
import time

import pyvisa


def main():
    resource, command, outfile = sys.argv[1], sys.argv[2], sys.argv[3]
    repeat = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    manager = pyvisa.ResourceManager("@py")
    if resource.startswith("ASRL"):
        instrument = manager.open_resource(resource, baud_rate=38400)
        instrument.write_termination = "\r\n"
    else:
        instrument = manager.open_resource(resource)
        instrument.write_termination = "\n"
    instrument.read_termination = "\n"
    instrument.timeout = 10000
    start = time.perf_counter()
    data = b""
    for _ in range(repeat):
        data = instrument.query_binary_values(command, datatype="B", container=bytes,
                                              header_fmt="ieee", expect_termination=True)
    elapsed = time.perf_counter() - start
    with open(outfile, "wb") as out:
        out.write(data)
    instrument.close()
    manager.close()
    if repeat > 1:
        print("%.6f" % elapsed)


if __name__ == "__main__":
    main()

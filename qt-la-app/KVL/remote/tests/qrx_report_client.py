#!/usr/bin/env python3
"""A client program that reads reports of QRX by remote command, written
with the standard library and the framing of qrx_remote_client.py:

    qrx_report_client.py (--local PATH | --tcp HOST:PORT) --page FILE --out FOLDER

opens the page file (a capture with an I2C decoder row), shows its decode
report, reads it row by row into FOLDER/rows.txt (one line per row, cells
joined by tabs), saves it as FOLDER/report.csv and checks that the saved
rows equal the rows read; then adds a protocol-analyzer page and reads its
protocol, capture state and statistics. Exit status 0 when every step
answered as expected.
"""
import argparse
import csv
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qrx_remote_client import Client, expect, quoted, wait_ready  # noqa: E402


def csv_cell(text):
    # Time stamps are written as ="..." so that spreadsheets keep them text.
    if text.startswith('="') and text.endswith('"'):
        return text[2:-1]
    return text


def run(client, page, out):
    wait_ready(client, 120)
    expect(client, "*FILE:LOAD %s" % quoted(page))
    wait_ready(client, 120)
    # The report commands answer once a decode report is shown: the first
    # entry of the page's decode-report menu shows it.
    expect(client, "*LA:DECODEREPORT:SELECT 0")
    deadline = time.time() + 120
    while True:
        got = client.command("*LA:DECODEREPORT:ROWCOUNT?")
        if got[0] == 1 and int(got[2]) > 0:
            break
        if time.time() > deadline:
            raise AssertionError("no decode report: %s" % (got,))
        time.sleep(0.2)
    wait_ready(client, 120)
    if expect(client, "*LA:DECODEREPORT:COUNT?", 1) != "1":
        raise AssertionError("the page holds more than its decoder row")
    name = expect(client, "*LA:DECODEREPORT:NAME?", 1)
    rows = int(expect(client, "*LA:DECODEREPORT:ROWCOUNT?", 1))
    columns = int(expect(client, "*LA:DECODEREPORT:COLUMNCOUNT?", 1))
    headers = [expect(client, "*LA:CUSTOMIZEDREPORT:COLUMNHEADER? %d" % c, 1) for c in range(columns)]
    print("report %r: %d rows, columns %s" % (name, rows, headers), flush=True)
    table = []
    for r in range(rows):
        table.append([client.command("*LA:DECODEREPORT:DATA? %d %d" % (r, c))[2] for c in range(columns)])
    with open(os.path.join(out, "rows.txt"), "w", encoding="utf-8") as f:
        for row in table:
            f.write("\t".join(row) + "\n")
    expect(client, "*LA:DECODEREPORT:DATA? %d 0" % rows, 2, 1013)

    saved = os.path.join(out, "report.csv")
    expect(client, "*LA:DECODEREPORT:SAVE %s" % quoted(saved))
    deadline = time.time() + 120
    while True:
        status = expect(client, "*LA:CAPTURE:STATUS?", 1)
        if status == "Report Save Finished":
            break
        if status == "Report Save Failed" or time.time() > deadline:
            raise AssertionError("report save ended with %r" % status)
        time.sleep(0.2)
    with open(saved, newline="", encoding="utf-8") as f:
        lines = [[csv_cell(cell) for cell in line] for line in csv.reader(f)]
    if lines[0] != headers:
        raise AssertionError("saved header %s, read %s" % (lines[0], headers))
    # The file's times are picoseconds, the table's carry units: the other
    # columns are compared.
    # A row's line may end in a comma: only the report's columns count.
    saved_rows = [line[1:columns] for line in lines[1:]]
    read_rows = [row[1:] for row in table]
    for n, (a, b) in enumerate(zip(saved_rows, read_rows)):
        if a != b:
            raise AssertionError("row %d saved as %s, read as %s" % (n, a, b))
    if len(saved_rows) != len(read_rows):
        raise AssertionError("%d rows saved, %d read" % (len(saved_rows), len(read_rows)))
    print("saved rows equal: %d" % (len(lines) - 1), flush=True)

    expect(client, "*FILE:ADDPAGE PA")
    wait_ready(client, 120)
    protocol = expect(client, "*PA:PROTOCOL?", 1)
    state = expect(client, "*PA:CAPTURE:STATUS?", 1)
    items = int(expect(client, "*PA:STATISTICS:COUNT?", 1))
    for i in range(items):
        expect(client, "*PA:STATISTICS:DATA? %d" % i, 1)
    print("PA page: %s, %s, %d statistics items" % (protocol, state, items), flush=True)


def main():
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--local")
    where.add_argument("--tcp")
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--wait", type=float, default=60)
    args = parser.parse_args()
    deadline = time.time() + args.wait
    while True:
        try:
            if args.local:
                sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                sock.connect(args.local)
            else:
                host, port = args.tcp.rsplit(":", 1)
                sock = socket.create_connection((host, int(port)))
            break
        except OSError:
            if time.time() > deadline:
                raise
            time.sleep(0.2)
    with sock:
        run(Client(sock), args.page, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

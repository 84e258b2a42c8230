#!/usr/bin/env python3
"""A client program of QRX's remote control, written with nothing but the
standard library: it frames command lines as the protocol does (big-endian
64-bit mark and kind, the text as a QDataStream QString) and reads reply
frames until the status frame.

    qrx_remote_client.py (--local PATH | --tcp HOST:PORT) --out FOLDER

runs a capture on a new LA page of the simulated analyzer, saves it as a
waveform file and a picture, opens the file again and checks that the
reopened page holds the same samples. Exit status 0 when every step
answered as expected.
"""
import argparse
import os
import socket
import struct
import sys
import time

MARK = 96946217
COMMAND = 15911
BINARY = 38039
STATUS = 62179694


def qstring(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


class Client:
    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""

    def _need(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("QRX closed the connection")
            self.buffer += chunk

    def _take(self, n):
        self._need(n)
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def command(self, line):
        """Sends one command; returns (result, status, answer text or bytes)."""
        self.sock.sendall(struct.pack(">qq", MARK, COMMAND) + qstring(line))
        answer = None
        while True:
            mark, kind = struct.unpack(">qq", self._take(16))
            if mark != MARK:
                raise ValueError("bad frame mark %d" % mark)
            if kind == COMMAND:
                (count,) = struct.unpack(">I", self._take(4))
                answer = "" if count == 0xFFFFFFFF else self._take(count).decode("utf-16-be")
            elif kind == BINARY:
                (count,) = struct.unpack(">q", self._take(8))
                answer = self._take(count)
            elif kind == STATUS:
                result, status = struct.unpack(">ii", self._take(8))
                return result, status, answer
            else:
                raise ValueError("unknown frame kind %d" % kind)


def expect(client, line, result=0, status=0):
    got = client.command(line)
    print("%-60s -> %s" % (line, got), flush=True)
    if got[0] != result or got[1] != status:
        raise AssertionError("%s answered %s, expected result %d status %d" % (line, got, result, status))
    return got[2]


def quoted(path):
    return '"%s"' % path


def wait_ready(client, seconds):
    """Polls "*STB?" until the program is ready (start-up, saves, loads)."""
    deadline = time.time() + seconds
    while expect(client, "*STB?", 1) != "1":
        if time.time() > deadline:
            raise AssertionError("QRX stayed busy")
        time.sleep(0.2)


def run(client, out):
    wait_ready(client, 120)
    # With no page the identity query is refused.
    expect(client, "*IDN?", 2, 1002)
    expect(client, "*FILE:ADDPAGE LA")
    identity = expect(client, "*IDN?", 1)
    if not identity.startswith("Model: ") or "Demo" in identity:
        raise AssertionError("the page is not on the simulated analyzer: %r" % identity)
    expect(client, "*LA:I_CAPTURE:SAMPLERATE 100M")
    if expect(client, "*LA:I_CAPTURE:SAMPLERATE?", 1) != "100MHz":
        raise AssertionError("sample rate not taken")
    expect(client, "*LA:CAPTURE:START")
    # A second start while the first capture runs is refused.
    if expect(client, "*LA:CAPTURE:STATUS?", 1) != "Capture Finished":
        got = client.command("*LA:CAPTURE:START")
        print("%-60s -> %s" % ("*LA:CAPTURE:START (again)", got), flush=True)
        if got[:2] != (2, 1011) and expect(client, "*LA:CAPTURE:STATUS?", 1) != "Capture Finished":
            raise AssertionError("a start while capturing answered %s" % (got,))
    expect(client, "*LA:CAPTURE:PROGRESS?", 1)
    expect(client, "*LA:CAPTURE:TRIGGERED?", 1)
    deadline = time.time() + 120
    while True:
        status = expect(client, "*LA:CAPTURE:STATUS?", 1)
        if status == "Capture Finished":
            break
        if status == "Capture Failed" or time.time() > deadline:
            raise AssertionError("capture ended with %r" % status)
        time.sleep(0.2)
    # The page must be idle before it can be saved.
    wait_ready(client, 60)
    wave = os.path.join(out, "remote capture.KWF")
    expect(client, "*FILE:SAVE -WAVEFILE %s" % quoted(wave))
    expect(client, "*FILE:SAVE -SAMPLETEXT %s" % quoted(os.path.join(out, "captured.txt")))
    expect(client, "*FILE:SAVEIMAGE %s" % quoted(os.path.join(out, "window.png")))
    expect(client, "*FILE:SAVEIMAGE %s -WAVEAREA" % quoted(os.path.join(out, "waveform.png")))
    expect(client, "*FILE:LOAD %s" % quoted(wave))
    wait_ready(client, 60)
    expect(client, "*FILE:SAVE -SAMPLETEXT %s" % quoted(os.path.join(out, "reopened.txt")))
    with open(os.path.join(out, "captured.txt"), "rb") as a, open(os.path.join(out, "reopened.txt"), "rb") as b:
        captured, reopened = a.read(), b.read()
    if not captured or captured != reopened:
        raise AssertionError("the reopened file does not hold the captured samples")
    print("samples equal: %d bytes of sample text" % len(captured), flush=True)
    expect(client, "*FILE:CLOSE -ALL")


def main():
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--local")
    where.add_argument("--tcp")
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
        run(Client(sock), args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A client program of QRX's gRPC remote control, on Debian's python3-grpcio
and the stubs generated from zqvisa.proto at build time (PYTHONPATH).

    zqvisa_grpc_client.py PORT query COMMAND        write, then read the job's reply
    zqvisa_grpc_client.py PORT json DOCUMENT        send a JSON document, then wait for the status
    zqvisa_grpc_client.py PORT request TYPE MAXLEN  ask for a JSON configuration
    zqvisa_grpc_client.py PORT concurrent CLIENTS COUNT
        CLIENTS threads, each on its own channel, send "*ECHO c-i" COUNT
        times and check that each read returns their own "c-i"
    zqvisa_grpc_client.py PORT hammer               query "*ECHO x" until killed,
        taking every failure (server gone, cancelled) in its stride

Each line printed is "status data" (data as text)."""
import sys
import threading
import time

import grpc
import zqvisa_pb2
import zqvisa_pb2_grpc


def stub(port):
    # Reconnect at once to a server that comes back, as a test client must.
    options = [
        ("grpc.initial_reconnect_backoff_ms", 5),
        ("grpc.min_reconnect_backoff_ms", 5),
        ("grpc.max_reconnect_backoff_ms", 20),
    ]
    channel = grpc.insecure_channel("127.0.0.1:%d" % port, options=options)
    return channel, zqvisa_pb2_grpc.ZqVisaStub(channel)


def query(s, command, max_len=4096, timeout=20):
    w = s.Write(zqvisa_pb2.WriteRequest(command=command), timeout=timeout, wait_for_ready=True)
    if w.status != 0:
        return w.status, b""
    r = s.Read(zqvisa_pb2.ReadRequest(job_id=w.job_id, max_len=max_len), timeout=timeout)
    return r.status, r.data


def main():
    port = int(sys.argv[1])
    what = sys.argv[2]
    channel, s = stub(port)
    if what == "query":
        status, data = query(s, sys.argv[3])
        print(status, data.decode("utf-8", "replace"))
    elif what == "json":
        sent = s.SendJson(zqvisa_pb2.SendJsonRequest(job_id=0, json=sys.argv[3]), timeout=20)
        waited = s.WaitStatus(zqvisa_pb2.WaitStatusRequest(), timeout=20)
        print(sent.status, waited.status)
    elif what == "request":
        r = s.RequestJson(
            zqvisa_pb2.RequestJsonRequest(job_id=7, config_type=int(sys.argv[3]), max_len=int(sys.argv[4])),
            timeout=20,
        )
        print(r.status, r.data.decode("utf-8", "replace"))
    elif what == "concurrent":
        clients, count = int(sys.argv[3]), int(sys.argv[4])
        wrong = []
        start = threading.Barrier(clients)

        def run(c):
            ch, own = stub(port)
            start.wait()
            for i in range(count):
                tag = "%d-%d" % (c, i)
                status, data = query(own, "*ECHO " + tag)
                if status != 0 or data.decode() != tag:
                    wrong.append((tag, status, data))
            ch.close()

        threads = [threading.Thread(target=run, args=(c,)) for c in range(clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        print(0 if not wrong else 1, "wrong replies: %r" % wrong[:5] if wrong else "all own replies")
    elif what == "hammer":
        print("started", flush=True)
        while True:
            try:
                query(s, "*ECHO x", timeout=2)
            except grpc.RpcError:
                time.sleep(0.001)
    channel.close()


if __name__ == "__main__":
    main()

// Commands per second and latency of the remote-control transports: 100k
// commands ("*STB?", "*IDN?" and "*LA:CAPTURE:STATUS?", one in a hundred
// answered with 2049 bytes) from a client thread over the local socket,
// TCP and gRPC, against the server core on this (the GUI) thread. The
// baseline is the core alone, answering 9998 at once without a transport.
// Aims: p99 at most 5 ms over the local socket and TCP, 20 ms over gRPC.
#include <benchmark/benchmark.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/impl/codegen/client_unary_call.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISAFrame.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISATransportType.h"

namespace {

constexpr int Commands = 100000;
const char* const CommandTexts[] = {"*STB?", "*IDN?", "*LA:CAPTURE:STATUS?"};

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "RemoteTransport_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// A server whose stand-in window answers like a demonstration page: short
// texts, and 2049 bytes for every hundredth command.
struct Server {
  QTemporaryDir tmp;
  std::unique_ptr<ZqVISA> visa;
  QObject window;
  int answered = 0;
  bool baseline = false;

  Server() {
    App();
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    visa = std::make_unique<ZqVISA>("Telvo_QRX_bench");
    visa->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
    visa->d()->SetRPCLibraryPath(QRX_RPC_LIBRARY_FILE);
    QObject::connect(visa.get(), &ZqVISA::receivedCommand, &window,
                     [this](uint job, uint function, uint, const QStringList&, const QStringList&) {
                       ++answered;
                       if (baseline)
                         visa->storeResponse(job, 2, 9998, {});
                       else if (answered % 100 == 0)
                         visa->storeResponse(job, 1, 0, QByteArray(2049, 'd'));
                       else if (function == 0x1002)
                         visa->storeResponse(job, 1, 0, "1");
                       else
                         visa->storeResponse(job, 1, 0, "Telvo,TL3000,0,1.0.0");
                     });
  }
  ZqVISAPrivate* core() { return visa->d(); }
};

// Reads one reply (frames up to the status frame) from a blocking socket.
bool ReadReply(QIODevice& socket, QByteArray& pending) {
  for (;;) {
    while (pending.size() >= 16) {
      const qint64 kind = qFromBigEndian<qint64>(pending.constData() + 8);
      qint64 need = 0;
      if (kind == ZqVISAFrame::Status) {
        need = 24;
      } else if (kind == ZqVISAFrame::Command) {
        if (pending.size() < 20) break;
        const quint32 n = qFromBigEndian<quint32>(pending.constData() + 16);
        need = 20 + (n == 0xFFFFFFFFu ? 0 : n);
      } else {
        if (pending.size() < 24) break;
        need = 24 + qFromBigEndian<qint64>(pending.constData() + 16);
      }
      if (pending.size() < need) break;
      pending.remove(0, int(need));
      if (kind == ZqVISAFrame::Status) return true;
    }
    if (!socket.waitForReadyRead(10000)) return false;
    pending += socket.readAll();
  }
}

// Runs the client on its own thread while this thread serves; the
// latencies of every command in microseconds.
template <typename Client>
std::vector<double> Drive(Client client) {
  std::vector<double> latencies;
  latencies.reserve(Commands);
  std::atomic<bool> done{false};
  std::thread thread([&] {
    client(latencies);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  thread.join();
  return latencies;
}

void Report(benchmark::State& state, std::vector<double> latencies, double seconds) {
  if (latencies.size() < size_t(Commands)) {
    static std::string error;
    error = "the client got " + std::to_string(latencies.size()) + " replies";
    state.SkipWithError(error.c_str());
    return;
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["commands/s"] = double(latencies.size()) / seconds;
  state.counters["p50_ms"] = latencies[latencies.size() / 2] / 1000.0;
  state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100] / 1000.0;
}

template <typename Send>
void Timed(std::vector<double>& latencies, Send send) {
  for (int i = 0; i < Commands; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!send(CommandTexts[i % 3])) return;
    latencies.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
}

void BM_CoreAnswering9998(benchmark::State& state) {
  Server server;
  server.baseline = true;
  for (auto _ : state) {
    std::vector<double> latencies;
    const auto t0 = std::chrono::steady_clock::now();
    Timed(latencies, [&](const char* text) {
      uint32_t job = 0;
      return server.core()->SubmitCommand(job, text) == 0;
    });
    Report(state, latencies, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

void BM_LocalSocket(benchmark::State& state) {
  Server server;
  server.core()->StartLocal();
  const QString path = server.core()->LocalTransport() ? server.tmp.filePath("Telvo_QRX_bench") : QString();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto latencies = Drive([&](std::vector<double>& out) {
      QLocalSocket socket;
      socket.connectToServer(path);
      if (!socket.waitForConnected(5000)) return;
      QByteArray pending;
      Timed(out, [&](const char* text) {
        socket.write(ZqVISAFrame::CommandRequest(text));
        socket.waitForBytesWritten(5000);
        return ReadReply(socket, pending);
      });
    });
    Report(state, latencies, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

void BM_Tcp(benchmark::State& state) {
  Server server;
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  if (!server.core()->StartTCP("127.0.0.1", port)) {
    state.SkipWithError("TCP transport did not start");
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto latencies = Drive([&](std::vector<double>& out) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, port);
      if (!socket.waitForConnected(5000)) return;
      socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
      QByteArray pending;
      Timed(out, [&](const char* text) {
        socket.write(ZqVISAFrame::CommandRequest(text));
        socket.waitForBytesWritten(5000);
        return ReadReply(socket, pending);
      });
    });
    Report(state, latencies, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

// The client speaks zqvisa.proto's two messages by hand: the generated
// classes live in the library this process loads.
std::string Varint(uint64_t v) {
  std::string out;
  while (v >= 0x80) {
    out += char(uint8_t(v) | 0x80);
    v >>= 7;
  }
  return out + char(v);
}
uint64_t ReadVarint(const std::string& s, size_t& at) {
  uint64_t v = 0;
  for (int shift = 0; at < s.size(); shift += 7) {
    const uint8_t b = uint8_t(s[at++]);
    v |= uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  return v;
}
// Field 1 (status) and field 2 (job id or data length) of a reply.
bool Call(grpc::Channel* channel, const char* method, const std::string& request, uint32_t& status,
          uint32_t& second) {
  grpc::ClientContext context;
  grpc::ByteBuffer in(nullptr, 0);
  grpc::Slice slice(request);
  grpc::ByteBuffer out(&slice, 1);
  const grpc::Status result = grpc::internal::BlockingUnaryCall<grpc::ByteBuffer, grpc::ByteBuffer>(
      channel, grpc::internal::RpcMethod(method, grpc::internal::RpcMethod::NORMAL_RPC), &context, out, &in);
  if (!result.ok()) return false;
  std::vector<grpc::Slice> slices;
  in.Dump(&slices);
  std::string bytes;
  for (const grpc::Slice& s : slices) bytes.append(reinterpret_cast<const char*>(s.begin()), s.size());
  status = 0;
  second = 0;
  for (size_t at = 0; at < bytes.size();) {
    const uint64_t key = ReadVarint(bytes, at);
    if ((key & 7) == 0) {
      const uint64_t v = ReadVarint(bytes, at);
      if ((key >> 3) == 1) status = uint32_t(v);
      if ((key >> 3) == 2) second = uint32_t(v);
    } else if ((key & 7) == 2) {
      const uint64_t n = ReadVarint(bytes, at);
      if ((key >> 3) == 2) second = uint32_t(n);
      at += n;
    } else {
      return false;
    }
  }
  return true;
}

void BM_Grpc(benchmark::State& state) {
  Server server;
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  if (!server.core()->StartRPC(port)) {
    state.SkipWithError("gRPC transport did not start");
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto latencies = Drive([&](std::vector<double>& out) {
      auto channel =
          grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());
      Timed(out, [&](const char* text) {
        const std::string command(text);
        uint32_t status = 0;
        uint32_t job = 0;
        if (!Call(channel.get(), "/zqvisa.ZqVisa/Write", "\x0a" + Varint(command.size()) + command, status,
                  job))
          return false;
        uint32_t length = 0;
        return Call(channel.get(), "/zqvisa.ZqVisa/Read", "\x08" + Varint(job) + "\x10" + Varint(4096),
                    status, length) &&
               status == 0;
      });
    });
    Report(state, latencies, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

BENCHMARK(BM_CoreAnswering9998)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocalSocket)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tcp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grpc)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

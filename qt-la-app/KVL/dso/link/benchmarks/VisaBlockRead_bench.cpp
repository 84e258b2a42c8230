// Reading one 10 MB waveform block from a simulated oscilloscope on the
// loopback interface: our stack (VISA-style library, VISA transport, block
// parser) beside pyvisa-py on the same simulator, with memcpy of the same
// bytes as the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "SimScope.h"
#include "dso/link/VisaLibraryFiles.h"
#include "dso/link/tests/TestScpiDevice.h"

namespace {

constexpr int kPoints = 10 * 1000 * 1000;

SimScope& scope() {
  static std::unique_ptr<SimScope> instance = [] {
    SimScopeOptions options;
    options.recordLength = kPoints;
    auto made = std::make_unique<SimScope>(options);
    made->Start(0, false);
    return made;
  }();
  return *instance;
}

QString socketResource() { return QString("TCPIP::127.0.0.1::%1::SOCKET").arg(scope().Port()); }

QString buildFolder() {
  char path[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  return length > 0 ? QFileInfo(QString::fromLocal8Bit(path, static_cast<int>(length))).absolutePath() + "/.."
                    : QString("..");
}

void BM_Memcpy10MB(benchmark::State& state) {
  std::vector<char> from(kPoints, 'x'), to(kPoints);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Memcpy10MB)->Unit(benchmark::kMillisecond);

void BM_OurStack10MB(benchmark::State& state) {
  SetVisaLibraryFolder(buildFolder() + "/bin");
  TestScpiDevice device(8, "TEKTRONIX", TestScpiDevice::Socket);
  DsoOpenSettings settings;
  settings.brand = 8;
  settings.connection.kind = 2;
  settings.connection.resource = socketResource();
  if (!device.Open(settings)) {
    state.SkipWithError("cannot open the simulated oscilloscope through libVisaLayer.so");
    return;
  }
  uint8_t* buffer = device.ChannelBuffer(0, kPoints);
  for (auto _ : state) {
    device.SendCommand("CURVE?\n");
    int64_t declared = 0;
    if (device.ReadBlock(buffer, kPoints, declared, 16) != kPoints) {
      state.SkipWithError("short block");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OurStack10MB)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PyVisaPy10MB(benchmark::State& state) {
  const QString script = buildFolder() + "/../qt-la-app/KVL/dso/link/tests/pyvisa_read_block.py";
  const QString sourceScript =
      QString::fromLocal8Bit(QRX_SOURCE_DIR_FOR_BENCH) + "/qt-la-app/KVL/dso/link/tests/pyvisa_read_block.py";
  const QString command = QString("/usr/bin/python3 %1 %2 CURVE? /dev/null 3 2>/dev/null")
                              .arg(QFileInfo::exists(sourceScript) ? sourceScript : script, socketResource());
  for (auto _ : state) {
    FILE* peer = ::popen(command.toLocal8Bit().constData(), "r");
    double seconds = 0;
    if (!peer || std::fscanf(peer, "%lf", &seconds) != 1) {
      if (peer) ::pclose(peer);
      state.SkipWithError("pyvisa-py did not run (python3-pyvisa-py missing?)");
      return;
    }
    ::pclose(peer);
    state.SetIterationTime(seconds / 3);
  }
  state.SetBytesProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PyVisaPy10MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

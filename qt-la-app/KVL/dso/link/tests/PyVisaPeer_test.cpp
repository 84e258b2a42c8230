#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "SimScopeWaveform.h"
#include "dso/link/tests/DsoTestBench.h"
#include "dso/link/tests/TestScpiDevice.h"

namespace {

// pyvisa-py (Debian's python3-pyvisa-py) is an independent VISA stack: it
// must read the same bytes from the simulated oscilloscope as our library
// and block parser do.
class PyVisaPeer : public DsoTestBench {
 protected:
  void SetUp() override {
    DsoTestBench::SetUp();
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import pyvisa, pyvisa_py"});
    ASSERT_TRUE(probe.waitForFinished(30000) && probe.exitCode() == 0)
        << "python3-pyvisa-py is not installed (scripts/setup.sh installs it)";
  }

  QByteArray peerRead(const QString& resource, const QString& command) {
    const QString script = QString::fromLocal8Bit(qgetenv("QRX_SOURCE_DIR")) +
                           "/qt-la-app/KVL/dso/link/tests/pyvisa_read_block.py";
    const QString out = tables_.file("peer.bin");
    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start("/usr/bin/python3", {script, resource, command, out});
    EXPECT_TRUE(peer.waitForFinished(60000));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAll().toStdString();
    QFile file(out);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  static QByteArray expected(int channel, int points) {
    const std::vector<uint8_t> wave = simscope::Waveform(channel, points);
    return QByteArray(reinterpret_cast<const char*>(wave.data()), static_cast<int>(wave.size()));
  }

  QByteArray ourRead(TestScpiDevice& device, const char* command, int points) {
    EXPECT_TRUE(device.SendCommand(command));
    uint8_t* buffer = device.ChannelBuffer(0, points);
    int64_t declared = 0;
    const int64_t got = device.ReadBlock(buffer, points, declared, 16);
    EXPECT_EQ(declared, points);
    return QByteArray(reinterpret_cast<const char*>(buffer), static_cast<int>(qMax<int64_t>(got, 0)));
  }
};

TEST_F(PyVisaPeer, SameBlockOverATcpSocket) {
  SimScopeOptions options;
  options.recordLength = 100000;
  options.channels = 4;
  SimScope& scope = StartScope(options);
  const QString resource = QString("TCPIP::127.0.0.1::%1::SOCKET").arg(scope.Port());
  const QByteArray peer = peerRead(resource, ":CHANnel3:DATA?");

  TestScpiDevice device(8, "TEKTRONIX", TestScpiDevice::Socket);
  DsoOpenSettings settings;
  settings.brand = 8;
  settings.connection.resource = resource;
  settings.connection.kind = 2;
  ASSERT_TRUE(device.Open(settings)) << device.ErrorText().toStdString();
  const QByteArray ours = ourRead(device, ":CHANnel3:DATA?\n", 100000);
  EXPECT_EQ(ours.size(), 100000);
  EXPECT_TRUE(ours == peer);
  EXPECT_TRUE(ours == expected(2, 100000));
}

TEST_F(PyVisaPeer, SameBlockOverThePseudoTerminal) {
  SimScopeOptions options;
  options.brand = 3;
  options.recordLength = 20000;
  SimScope& scope = StartScope(options, true);
  const QByteArray peer = peerRead("ASRL" + Pty(scope) + "::INSTR", ":ACQ1:MEM?");

  WriteComPorts({"COM1 = " + Pty(scope)});
  TestScpiDevice device(3, "GW", TestScpiDevice::Serial);
  DsoOpenSettings settings;
  settings.brand = 3;
  settings.connection.comPort = 1;
  ASSERT_TRUE(device.Open(settings)) << device.ErrorText().toStdString();
  const QByteArray ours = ourRead(device, ":ACQ1:MEM?\r\n", 20000);
  EXPECT_EQ(ours.size(), 20000);
  EXPECT_TRUE(ours == peer);
  EXPECT_TRUE(ours == expected(0, 20000));
}

}  // namespace

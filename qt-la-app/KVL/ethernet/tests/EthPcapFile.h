#pragma once

// Test support for the Ethernet engine: reads the frames of a PCAP file and
// runs the helper scripts and tshark. Header-only, for the tests.

#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace ethtest {

struct PcapFrame {
  QByteArray bytes;  // whole frame, addresses first
  EthernetReportPacket packet;
};

// Reads classic PCAP in either time resolution and byte order.
inline bool ReadPcap(const QString& path, std::vector<PcapFrame>& frames, QString* error = nullptr) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray all = file.readAll();
  if (all.size() < 24) return false;
  const auto* p = reinterpret_cast<const uchar*>(all.constData());
  const quint32 magic = qFromLittleEndian<quint32>(p);
  const bool little = magic == 0xA1B2C3D4u || magic == 0xA1B23C4Du;
  if (!little && qFromBigEndian<quint32>(p) != 0xA1B2C3D4u && qFromBigEndian<quint32>(p) != 0xA1B23C4Du)
    return false;
  auto u32 = [&](int at) {
    return little ? qFromLittleEndian<quint32>(p + at) : qFromBigEndian<quint32>(p + at);
  };
  // Times count from the first frame's second, in picoseconds.
  const bool nanoseconds = (little ? magic : qFromBigEndian<quint32>(p)) == 0xA1B23C4Du;
  int at = 24;
  int row = 0;
  qint64 first_second = -1;
  while (at + 16 <= all.size()) {
    const qint64 second = u32(at);
    if (first_second < 0) first_second = second;
    const qint64 fraction = u32(at + 4);
    const qint64 time_ps =
        (second - first_second) * 1000000000000LL + fraction * (nanoseconds ? 1000 : 1000000);
    const quint32 caplen = u32(at + 8);
    at += 16;
    if (caplen > quint32(all.size() - at)) return false;
    PcapFrame frame;
    frame.bytes = all.mid(at, int(caplen));
    at += int(caplen);
    if (frame.bytes.size() >= 14) {
      const auto* b = reinterpret_cast<const uint8_t*>(frame.bytes.constData());
      frame.packet.dst = MacText(b);
      frame.packet.src = MacText(b + 6);
      frame.packet.ethertype = uint16_t(b[12] << 8 | b[13]);
      frame.packet.data = frame.bytes.mid(14);
    }
    frame.packet.row = ++row;
    frame.packet.time_ps = time_ps;
    frames.push_back(frame);
  }
  return true;
}

// Writes frames (addresses first) as a microsecond PCAP of link type 1.
inline bool WritePcap(const QString& path, const QList<QByteArray>& frames) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  auto u32 = [](quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()));
    return b;
  };
  QByteArray out =
      u32(0xA1B2C3D4) + QByteArray("\x02\x00\x04\x00", 4) + u32(0) + u32(0) + u32(65535) + u32(1);
  quint32 second = 0;
  for (const QByteArray& frame : frames)
    out += u32(++second) + u32(0) + u32(quint32(frame.size())) + u32(quint32(frame.size())) + frame;
  return file.write(out) == out.size();
}

inline QString ScriptPath(const char* name) {
  return QStringLiteral(QRX_ETH_TEST_SCRIPTS "/") + QLatin1String(name);
}

inline bool RunProgram(const QString& program, const QStringList& args, QByteArray* out, QString* error,
                       int timeout_ms = 600000) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  process.start();
  if (!process.waitForStarted(30000)) {
    *error = program + QStringLiteral(": ") + process.errorString();
    return false;
  }
  process.closeWriteChannel();
  QByteArray collected;
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(timeout_ms);
    collected += process.readAllStandardOutput();
    if (process.state() == QProcess::NotRunning) break;
  }
  process.waitForFinished(timeout_ms);
  collected += process.readAllStandardOutput();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return false;
  }
  if (out) *out = collected;
  return true;
}

inline bool GeneratePcap(const QString& path, int count, int seed, bool sps, QString* error,
                         const QStringList& extra = {}) {
  QStringList args{ScriptPath("gen_eth_pcap.py"), path, QString::number(count), QString::number(seed)};
  if (sps) args << QStringLiteral("--sps");
  args << extra;
  return RunProgram(QStringLiteral("python3"), args, nullptr, error);
}

// tshark with the engine's view of the bytes: no IP defragmentation, no TCP
// desegmentation, SOME/IP on its port.
inline QStringList TsharkBaseArgs(const QString& pcap) {
  return {QStringLiteral("-r"),
          pcap,
          QStringLiteral("-n"),
          QStringLiteral("-o"),
          QStringLiteral("ip.defragment:FALSE"),
          QStringLiteral("-o"),
          QStringLiteral("ipv6.defragment:FALSE"),
          QStringLiteral("-o"),
          QStringLiteral("tcp.desegment_tcp_streams:FALSE"),
          QStringLiteral("-d"),
          QStringLiteral("udp.port==30490,someip")};
}

inline QString Tshark() { return QStandardPaths::findExecutable(QStringLiteral("tshark")); }

}  // namespace ethtest

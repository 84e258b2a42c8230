#include "pa/i3c/cI3CParam.h"

#include "pa/capture/PALaDecoderRecord.h"
#include "pa/framework/PAProtocolLookups.h"
#include "pa/framework/PATrigProgram.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

using namespace I3CSettingsRecord;

cI3CParam::cI3CParam() : cProtocolParam(storage_) {
  trigProgram = new PATrigProgram(kTriggerKind);
  SetDefaults();
}

cI3CParam::~cI3CParam() { delete trigProgram; }

qint32 cI3CParam::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cI3CParam::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

void cI3CParam::SetDefaults() {
  InitParamRecord(record_, kBytes, true);
  record_[kColumnLayoutAt] = 2;
  record_[kCaptureFlagAt] = 1;
  const bool fixed = record_[kFixedPinsAt] != 0;
  SetInt(kChannelAAt, fixed ? 14 : 0);
  SetInt(kChannelBAt, fixed ? 15 : 1);
  qToLittleEndian<quint16>(fixed ? 0xC000 : 0x0FFF, record_ + kChannelMask16At);
  SetInt(kRateIndexAt, 1);
  SetSampleRate(kRates[1]);
  qToLittleEndian<quint16>(900, record_ + kThresholdAAt);
  qToLittleEndian<quint16>(900, record_ + kThresholdBAt);
  SetInt(kReserved408At, 5);
}

bool cI3CParam::SetParam(const void* record) {
  if (!record) {
    SetDefaults();
    return true;
  }
  return cProtocolParam::SetParam(record);
}

bool cI3CParam::MakeLALabels(char* buffer, int length) {
  if (!buffer || length < 2) return false;
  buffer[0] = char(record_[kFixedPinsAt] ? 1 : 0);
  buffer[1] = 0;
  return true;
}

QString cI3CParam::StaticAddressPath() {
  const QString folder = GetPAWorkFolder();
  if (folder.isEmpty()) return QString();
  return QDir(folder).filePath(QString::fromLatin1(kStaticAddressFile));
}

QVector<int> cI3CParam::ReadStaticAddresses(const QString& path, int limit) {
  QVector<int> out;
  if (path.isEmpty()) return out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return out;
  char byte = 0;
  while ((limit < 0 || out.size() < limit) && file.getChar(&byte)) {
    const int value = quint8(byte);
    if (value >= 8 && value <= 119) out.append(value);
  }
  return out;
}

int cI3CParam::MakeLADecoders(PAProtocolContext*, void* out, int length, const QString* name1,
                              const QString*) {
  PALaDecoderRecord d;
  d.Zero();
  d.SetByte(0, 1);
  d.SetWord32(1, 0);
  d.SetWord32(5, 0x76543210u);
  d.SetWord32(9, 8);
  const QVector<int> addresses = ReadStaticAddresses(StaticAddressPath(), 6);
  const int n = addresses.size();
  if (n > 0) {
    d.SetWord32(13, quint32(n) << 24 | 0x00080000u);
    for (int k = 0; k < n; ++k) {
      d.SetWord32(17 + 8 * k, 0x00030000u);
      d.SetWord32(21 + 8 * k, quint32(addresses[k]) << 16);
    }
  }
  d.SetByte(129, 1);
  quint16 options = 0x0001;
  if (record_[kLaOptionAAt]) options |= 0x0004;
  if (record_[kLaOptionBAt]) options |= 0x0020;
  if (record_[kLaOptionCAt]) options |= 0x0080;
  d.SetWord16(130, options);
  const bool fixed = record_[kFixedPinsAt] != 0;
  d.SetWord16(134, quint16(fixed ? 9 : Int(kChannelAAt)));
  d.SetWord16(136, quint16(fixed ? 10 : Int(kChannelBAt)));
  d.SetWord16(390, 2);
  // The framework hands the bus-name buffer through a const pointer.
  if (name1) *const_cast<QString*>(name1) = QStringLiteral("I3C");
  if (!out || length < PALaDecoderRecord::kBytes) return 0;
  std::memcpy(out, d.bytes, PALaDecoderRecord::kBytes);
  return 1;
}

int cI3CParam::BuildTrigger(quint8 out[kProgramBytes]) {
  std::memset(out, 0, kProgramBytes);
  const bool fixed = record_[kFixedPinsAt] != 0;
  // Channels outside the analyzer's 64 inputs cannot be wired up.
  const quint8 channels[2] = {quint8(fixed ? 14 : qBound(0, Int(kChannelAAt), 63)),
                              quint8(fixed ? 15 : qBound(0, Int(kChannelBAt), 63))};
  quint8 options[26] = {};
  if (record_[kLaOptionBAt]) options[7] |= 0x80;
  options[8] = quint8(0x10 | (record_[kTrigDdrCrcAt] ? 8 : 0) | (record_[kTrigDdrParityAt] ? 4 : 0) |
                      (record_[kTrigDdrPreambleAt] ? 2 : 0) | (record_[kTrigReadNackAt] ? 1 : 0));
  options[9] = quint8((record_[kTrigTE0At] ? 0x80 : 0) | (record_[kTrigTE1At] ? 0x40 : 0) |
                      (record_[kTrigTE2At] ? 0x20 : 0) | (record_[kTrigTE3At] ? 0x10 : 0) |
                      (record_[kTrigTE4At] ? 0x08 : 0) | (record_[kTrigTE5At] ? 0x04 : 0));
  const bool packetOn = record_[kTrigI3CPacketAt] != 0;
  quint8 packet[kPacketTriggerBytes] = {};
  if (packetOn) {
    std::memcpy(packet, record_ + kPacketTriggerAt, kPacketTriggerBytes);
    packet[0] &= 0x7F;
    packet[7] &= 0x77;
    packet[17] &= 0x0F;
  }
  const int n = trigProgram->Build(out, kProgramBytes, channels, 2, options, packet, packetOn ? 1 : 0,
                                   (record_[kCaptureOptionsAt] & 1) != 0);
  if (n < 1 || n > kProgramBytes) return 0;
  return packetOn ? n : -n;
}

#include "pa/capture/PACustChSettings.h"

namespace {

const char* const kControlNames[PACustChSettings::kControls] = {
    "CLE", "ALE", "RE#", "WE#", "CE#", "RB#", "DQS", "CE2#", "RB2#", "CE3#", "RB3#", "CE4#", "RB4#"};

bool IsX8(const PACustChSettings& s) { return s.byteWidth == 1; }

}  // namespace

qint32* PACustChSettings::ControlChannel(int index) {
  qint32* const fields[kControls] = {&cleChannel, &aleChannel, &reChannel,  &weChannel,  &ceChannel,
                                     &rbChannel,  &dqsChannel, &ce2Channel, &rb2Channel, &ce3Channel,
                                     &rb3Channel, &ce4Channel, &rb4Channel};
  return index >= 0 && index < kControls ? fields[index] : nullptr;
}

qint32 PACustChSettings::ControlValue(int index) const {
  const qint32* field = const_cast<PACustChSettings*>(this)->ControlChannel(index);
  return field ? *field : 0;
}

void PACustChSettings::SetDefault() {
  header.threshold = kDefaultThreshold;
  for (int i = 0; i < kIoLines; ++i) ioChannel[i] = i;
  byteWidth = 1;
  wordWidth = 0;
  quickSetup = 1;
  userDefined = 0;
  io0Channel = 0;
  WriteTextCell(ioLabel, sizeof ioLabel, QStringLiteral("I/O [A7:A0]"));
  for (int i = 0; i < kControls; ++i) *ControlChannel(i) = 8 + i;
  ce2Enabled = 0;
  ce4Enabled = 0;
  invertRe = 0;
  invertDqs = 0;
  ignoreRb = 0;
  dqsUsed = 0;
  slotA = 1;
  WriteTextCell(partName, sizeof partName, QStringLiteral("Hynix - HY27SF081G2A"));
  WriteTextCell(startupText, sizeof startupText, QStringLiteral("SDR"));
  WriteTextCell(treaText, sizeof treaText, QStringLiteral("tREA >= 30 ns"));
  WriteTextCell(tdqsqText, sizeof tdqsqText, QStringLiteral("tDQSQ : ---"));
  // The copies travel with the fields they copy.
  syncStartup = syncStartupCopy = 0;
  treaCode = treaCodeCopy = 0;
  tdqsqCode = tdqsqCodeCopy = 0;
  vendorIndex = 0;
  partIndex = 0;
  reserved6 = 4096;
  singleRb = 0;
  slotAOnly = 0;
}

quint64 PACustChSettings::NandChannelMask() const {
  quint64 mask = 0;
  const int lines = IsX8(*this) ? 8 : kIoLines;
  for (int i = 0; i < lines; ++i) mask |= quint64{1} << (static_cast<unsigned>(ioChannel[i]) & 63);
  for (int i = 0; i < kControls; ++i) mask |= quint64{1} << (static_cast<unsigned>(ControlValue(i)) & 63);
  return mask;
}

bool PACustChSettings::SummaryText(QString* out) const {
  if (out) *out = QStringLiteral("NAND channel");
  return true;
}

bool PACustChSettings::BuildNandChannelNames(quint8* buffer, int length, const PAChannelNameHeader* prefix) {
  header.nameCount = 0;
  if (prefix)
    header.AppendNames(prefix);
  else
    header.SetTitle(QStringLiteral("Nand Flash"));
  for (int i = 0; i < kControls; ++i) {
    QString name = QString::fromLatin1(kControlNames[i]);
    if (syncStartup && i == 2) name = QStringLiteral("W/R#");
    if (syncStartup && i == 3) name = QStringLiteral("CLK");
    header.AddName(static_cast<qint16>(ControlValue(i)), name);
  }
  const int lines = IsX8(*this) ? 8 : kIoLines;
  for (int i = 0; i < lines; ++i) {
    const QString name = (syncStartup ? QStringLiteral("DQ%1") : QStringLiteral("I/O%1")).arg(i);
    header.AddName(static_cast<qint16>(ioChannel[i] & 0xFFFF), name);
  }
  return header.WriteLabelBlock(buffer, length);
}

void PACustChSettings::FillNandDecoderRecord(PALaDecoderRecord* record, QString* pluginName,
                                             QString* title) const {
  if (!record) return;
  const bool x16 = wordWidth != 0;
  // Unsigned sum: a damaged record's channel near the int32 limit must not overflow.
  auto io = [&](int i) {
    return quickSetup ? static_cast<int>(static_cast<quint32>(io0Channel) + static_cast<quint32>(i))
                      : ioChannel[i];
  };
  for (int i = 0; i < 8; ++i) record->SetSlot(i, io(i));
  // The upper byte of a x16 device sits in slots 14-21, ahead of DQS and the
  // further chip enables, the way the NAND decoder's own sixteen-line
  // record orders them; an x8 record keeps DQS at slot 14.
  int next = 8;
  for (int i = 0; i < 6; ++i) record->SetSlot(next++, ControlValue(i));
  if (x16) {
    for (int i = 8; i < kIoLines; ++i) record->SetSlot(next++, io(i));
  }
  for (int i = 6; i < kControls; ++i) record->SetSlot(next++, ControlValue(i));

  int signalCount = syncStartup || dqsUsed ? 15 : 14;
  if (ce2Enabled) signalCount += 2;
  if (ce4Enabled) signalCount += 4;
  if (x16) signalCount += 8;
  record->SetWord16(PALaDecoderRecord::kSignalCountAt, static_cast<quint16>(signalCount));

  record->SetByte(PALaDecoderRecord::kInUseAt, 1);
  record->SetWord32(PALaDecoderRecord::kKindAt, 0x443216);
  const quint32 trea = static_cast<quint32>(treaCode);
  const quint32 tdqsq = static_cast<quint32>(tdqsqCode);
  record->SetWord32(PALaDecoderRecord::kParam1At,
                    ((trea << 8) + 0x100) | ((tdqsq << 16) + 0x10000) | 0x4000000);
  record->SetByte(PALaDecoderRecord::kFlagAt, 1);
  record->SetWord16(PALaDecoderRecord::kVariantAt, 7);
  const quint32 param = 0x3801000 | (static_cast<quint32>(partIndex) & 0xF) |
                        ((static_cast<quint32>(vendorIndex) & 0x3F) << 4) |
                        ((byteWidth != 0 ? 1u : 0u) << 10) | ((wordWidth != 0 ? 1u : 0u) << 11) |
                        ((syncStartup != 0 ? 1u : 0u) << 15) | ((dqsUsed != 0 ? 1u : 0u) << 22);
  record->SetWord32(PALaDecoderRecord::kParam2At, param);
  if (pluginName) *pluginName = QStringLiteral("Nand Flash");
  if (title) *title = QStringLiteral("NAND Flash");
}

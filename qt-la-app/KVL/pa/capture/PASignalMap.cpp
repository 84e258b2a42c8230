#include "pa/capture/PASignalMap.h"

#include "pa/capture/PASignalDefaultTables.h"

namespace {

constexpr quint32 kSdmmcDecoderKind = 0x9DB91538;

void ApplyTable(PASignalMap* signalMap, const PASignalDefaultRow* table) {
  signalMap->header.threshold = 1600;
  for (qint16& entry : signalMap->map) entry = PASignalMap::kUnused;
  for (const PASignalDefaultRow* row = table; row->name[0] != 0; ++row) {
    if (row->channel != PASignalMap::kUnused && row->index < PASignalMap::kSignals)
      signalMap->map[row->index] = static_cast<qint16>(row->channel);
  }
}

int CountUsed(const qint16* map, int from, int to) {
  int used = 0;
  for (int i = from; i <= to; ++i) used += map[i] != PASignalMap::kUnused ? 1 : 0;
  return used;
}

// Data decoders run one, four or eight bit wide; a two-line wiring and a
// bus without data lines have their own variants.
quint16 DataVariant(int dataLines) { return dataLines == 2 ? 11 : dataLines == 0 ? 7 : 3; }

template <typename NameOf>
bool BuildLabels(PASignalMap* signalMap, quint8* buffer, int length, const PAChannelNameHeader* prefix,
                 const QString& title, NameOf nameOf) {
  signalMap->header.nameCount = 0;
  if (prefix)
    signalMap->header.AppendNames(prefix);
  else
    signalMap->header.SetTitle(title);
  for (int i = 0; i < PASignalMap::kSignals; ++i) {
    const QString name = nameOf(i);
    if (signalMap->map[i] != PASignalMap::kUnused && !name.isEmpty())
      signalMap->header.AddName(signalMap->map[i], name);
  }
  return signalMap->header.WriteLabelBlock(buffer, length);
}

void CommonWords(PALaDecoderRecord* record) {
  for (int at = 1; at <= 12; ++at) record->SetByte(at, 0);
  record->SetByte(PALaDecoderRecord::kInUseAt, 1);
  record->SetWord32(PALaDecoderRecord::kKindAt, kSdmmcDecoderKind);
  record->SetByte(PALaDecoderRecord::kFlagAt, 1);
}

}  // namespace

void PASignalMap::Init() {
  header.Clear();
  sdFlag = 0;
  padding = 0;
  for (qint16& entry : map) entry = kUnused;
}

void PASignalMap::SetEmmcDefault() { ApplyTable(this, EmmcDefaultTable); }
void PASignalMap::SetSdDefault() { ApplyTable(this, SdDefaultTable); }

quint64 PASignalMap::ChannelMask() const {
  quint64 mask = 0;
  for (qint16 entry : map) {
    if (entry != kUnused) mask |= quint64{1} << (static_cast<unsigned>(entry) & 63);
  }
  return mask;
}

bool PASignalMap::BuildEmmcLabels(quint8* buffer, int length, const PAChannelNameHeader* prefix) {
  return BuildLabels(this, buffer, length, prefix, QStringLiteral("MMC"), EmmcSignalName);
}

bool PASignalMap::BuildSdLabels(quint8* buffer, int length, const PAChannelNameHeader* prefix) {
  return BuildLabels(this, buffer, length, prefix, QStringLiteral("SDIO"), SdSignalName);
}

void PASignalMap::BuildEmmcDecoder(PALaDecoderRecord* record, QString* pluginName, QString* title,
                                   bool command) const {
  if (!record) return;
  CommonWords(record);
  if (command) {
    record->SetSlot(0, map[0]);
    record->SetSlot(1, map[1]);
    record->SetWord32(PALaDecoderRecord::kParam1At, 0x02000000);
    record->SetWord32(PALaDecoderRecord::kParam2At, 0x1062);
    record->SetWord16(PALaDecoderRecord::kVariantAt, 1);
    record->SetWord16(PALaDecoderRecord::kSignalCountAt, 2);
    if (title) *title = QStringLiteral("eMMC CMD");
  } else {
    for (int i = 0; i < kSignals; ++i) record->SetSlot(i, map[i]);
    const int used = CountUsed(map, 0, kSignals - 1);
    const int data = CountUsed(map, 2, 9);
    record->SetWord32(PALaDecoderRecord::kParam1At, (static_cast<quint32>(used) << 24) | 0x00020000);
    record->SetWord32(PALaDecoderRecord::kParam2At, map[10] != kUnused ? 0x162 : 0x62);
    record->SetWord16(PALaDecoderRecord::kVariantAt, DataVariant(data));
    record->SetWord16(PALaDecoderRecord::kSignalCountAt, static_cast<quint16>(data));
    if (title) *title = QStringLiteral("eMMC Data");
  }
  if (pluginName) *pluginName = QStringLiteral("MMC");
}

void PASignalMap::BuildSdDecoder(PALaDecoderRecord* record, QString* pluginName, QString* title,
                                 bool command) const {
  if (!record) return;
  CommonWords(record);
  if (command) {
    record->SetSlot(0, map[0]);
    record->SetSlot(1, map[1]);
    record->SetWord32(PALaDecoderRecord::kParam2At, 0x1062);
    record->SetWord16(PALaDecoderRecord::kVariantAt, 1);
    record->SetWord16(PALaDecoderRecord::kSlotCountAt, 2);
    record->SetWord16(PALaDecoderRecord::kSignalCountAt, 2);
    if (title) *title = QStringLiteral("SD CMD");
  } else {
    for (int i = 0; i < kSignals; ++i) record->SetSlot(i, map[i]);
    const int used = CountUsed(map, 0, kSignals - 1);
    const int data = CountUsed(map, 2, 5);
    record->SetWord32(PALaDecoderRecord::kParam1At, 0x20000);
    record->SetWord32(PALaDecoderRecord::kParam2At, 0x62);
    record->SetWord16(PALaDecoderRecord::kVariantAt, DataVariant(data));
    record->SetWord16(PALaDecoderRecord::kSlotCountAt, static_cast<quint16>(used));
    record->SetWord16(PALaDecoderRecord::kSignalCountAt, static_cast<quint16>(used));
    if (title) *title = QStringLiteral("SD DAT");
  }
  if (pluginName) *pluginName = QStringLiteral("SDIO");
}

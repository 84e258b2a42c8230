#include "device/capture/DeviceCapabilities.h"

#include "ZqLARunCodes.h"
#include "core/TriggerClockRate.h"
#include "device/DeviceApi.h"

#include <atomic>

namespace {
std::atomic<int> g_maxSampleWordBits{256};

bool AskInt(int slot, int item, int* value) { return DeviceApi::paGetInfo(slot, item, value); }

QList<int> Ladder(int triggerKind, int factor, int channelLimit) {
  QList<int> widths;
  const int overhead = TriggerPatternOverhead(triggerKind);
  const int top = GetMaxSampleWordBits();
  for (int b = 32; top >= 32 && b <= top; b *= 2) {
    if (b <= overhead) continue;
    int w = (b - overhead) / factor;
    if (!(w > 8 || (triggerKind >= 8 && triggerKind != 21))) continue;
    if (channelLimit != -1 && w >= channelLimit) {
      widths << channelLimit;
      break;
    }
    widths << w;
  }
  return widths;
}
}  // namespace

int SampleRateFactor(quint64 sampleRate) {
  if (sampleRate < 200000000) return 1;
  switch (sampleRate / 1000000) {
    case 500:
      return 2;
    case 1000:
      return 4;
    case 2000:
    case 2400:
      return 8;
    case 4000:
    case 4800:
      return 16;
    default:
      return 1;
  }
}

int TriggerPatternOverhead(int triggerKind) {
  if (triggerKind < 8) return 32;
  if (triggerKind == 17 || triggerKind == 20 || triggerKind == 47) return 96;
  if (triggerKind == 21) return 32;
  return 64;
}

bool IsBasicTriggerKind(int triggerKind) { return triggerKind == 7 || triggerKind < 5; }

bool IsModelGroup220(int modelCode) {
  switch (qAbs(modelCode)) {
    case 220:
    case 221:
    case 222:
    case 270:
    case 271:
    case 272:
    case 273:
      return true;
    default:
      return false;
  }
}

bool IsModelGroup225(int modelCode) {
  switch (qAbs(modelCode)) {
    case 225:
    case 226:
    case 227:
    case 275:
    case 276:
    case 277:
    case 278:
      return true;
    default:
      return false;
  }
}

int GetPodCount(int slot) {
  int v = 0;
  return AskInt(slot, zqlarun::kInfoPodCount, &v) ? v : 2;
}

int GetPodWidth(int slot) {
  int v = 0;
  return AskInt(slot, zqlarun::kInfoPodWidth, &v) ? v : 32;
}

qint64 GetDeviceMemorySize(int slot) {
  int mib = 0;
  if (!AskInt(slot, zqlarun::kInfoMemoryMiB, &mib) || mib >= 4001) return 4194304000LL;
  return qint64(mib) * 1048576;
}

qint64 GetMaxSampleRate(int slot) {
  int v = 0;
  return AskInt(slot, zqlarun::kInfoMaxRate, &v) ? qint64(v) * 100000000 : 2400000000LL;
}

namespace {
// An indexed list item takes the index in its first word and answers the id
// at byte 20.
QList<int> IdList(int slot, int countItem, int entryItem) {
  QList<int> ids;
  int count = 0;
  if (!AskInt(slot, countItem, &count)) return ids;
  // A device list is short; a count beyond this is a broken answer.
  constexpr int kMaxListLength = 4096;
  count = qBound(0, count, kMaxListLength);
  for (int i = 0; i < count; ++i) {
    int32_t entry[16] = {};
    entry[0] = i;
    if (!DeviceApi::paGetInfo(slot, entryItem, entry)) continue;
    ids.append(entry[5]);
  }
  return ids;
}
}  // namespace

QList<int> QueryFirmwareIdList(int slot, bool first) {
  return first ? IdList(slot, zqlarun::kInfoMainListCount, zqlarun::kInfoMainListEntry)
               : IdList(slot, zqlarun::kInfoAnyKindListCount, zqlarun::kInfoAnyKindListEntry);
}

QList<int> QueryFirmwareIdList2(int slot) {
  return IdList(slot, zqlarun::kInfoProtocolListCount, zqlarun::kInfoProtocolListEntry);
}

int GetDeviceInfo13(int slot) {
  int v = 0;
  return AskInt(slot, zqlarun::kInfoModelFlags, &v) ? v : 0;
}

int QueryModelCode(int slot, int savedModelCode) {
  int v = savedModelCode != 0 ? savedModelCode : -200;
  AskInt(slot, zqlarun::kInfoModelCode, &v);
  return v;
}

void GetSampleRateChannelLimits(int slot, int triggerKind, quint64 sampleRate, int* maxChannels,
                                int* minChannels) {
  int key;
  if (sampleRate < 200000000)
    key = 200;
  else if (sampleRate >= 2000000000ULL && sampleRate <= 2400000000ULL)
    key = 2000;
  else if (sampleRate >= 4000000000ULL && sampleRate <= 4800000000ULL)
    key = 4000;
  else
    key = int(sampleRate / 1000000);
  int count = key, doubled = 0;
  const bool ok =
      AskInt(slot, zqlarun::kInfoChannelsAtRate, &count) && AskInt(slot, zqlarun::kInfoDoubleRate, &doubled);
  if (ok && count != 0) {
    if (count < 0) {
      *maxChannels = *minChannels = -count;
    } else {
      *maxChannels = doubled ? 2 * count : count;
      *minChannels = (triggerKind == 21 && key >= 2000) ? 8 : 16;
    }
    return;
  }
  if (sampleRate >= 4000000000ULL) {
    *maxChannels = *minChannels = 16;
  } else if (sampleRate >= 2000000000ULL) {
    *maxChannels = 32;
    *minChannels = 16;
  } else {
    *maxChannels = 64;
    *minChannels = 16;
  }
}

void QueryMaxSampleWordBits(int slot) {
  int v = 0;
  if (AskInt(slot, zqlarun::kInfoSampleWordBits, &v)) g_maxSampleWordBits = v;
}

int GetMaxSampleWordBits() { return g_maxSampleWordBits; }
void SetMaxSampleWordBits(int bits) { g_maxSampleWordBits = bits; }

bool BuildChannelWidthList(quint64 sampleRate, QList<int>* widths, int triggerKind, int channelLimit,
                           int modelCode, QList<int>* extra, bool stateMode) {
  const int f = SampleRateFactor(sampleRate);
  widths->clear();
  const bool basic = (triggerKind >= 0 && triggerKind <= 3) || triggerKind == 7;
  if (basic && (IsModelGroup220(modelCode) || IsModelGroup225(modelCode))) {
    if (stateMode) {
      *widths << 48 << 128;
      return true;
    }
    if (f >= 2) {
      *widths << 128 / f << 256 / f;
      if (extra) *extra = {16, 32};
      return true;
    }
  }
  *widths = Ladder(triggerKind, f, channelLimit);
  return false;
}

int GetChannelWidthModeCode(quint64 sampleRate, int width, int triggerKind, int modelCode, bool flag) {
  if (!IsModelGroup220(modelCode) && !IsModelGroup225(modelCode)) return -1;
  const int f = SampleRateFactor(sampleRate);
  if (!IsBasicTriggerKind(triggerKind) || f < 2 || flag) return -1;
  if (width == 256 / f) return 30;
  if (width == 128 / f) return 14;
  return -1;
}

int GetSampleWordBits(quint64 sampleRate, bool timeStampMode, int triggerKind, int modelCode,
                      bool stateMode) {
  const bool group = IsModelGroup220(modelCode) || IsModelGroup225(modelCode);
  if (group && IsBasicTriggerKind(triggerKind) && timeStampMode && !stateMode &&
      SampleRateFactor(sampleRate) > 1)
    return 72;
  return 64;
}

int ChannelCountAtSampleRate(quint64 sampleRate, bool enabled) {
  if (!enabled) return 0;
  return sampleRate < 2000000000ULL ? 64 : 32;
}

int ComputeBlockSizeExponent(quint64 sampleRate, int protocolId, int channelCount) {
  const bool wide = protocolId == 310 || protocolId == 340 || protocolId == 1310 || protocolId == 1340;
  int kind = 8;
  if (wide)
    kind = 17;
  else if (protocolId == 730) {
    kind = 2;
    channelCount = 0;
  }
  const QList<int> ladder = Ladder(kind, SampleRateFactor(sampleRate), -1);
  int width = ladder.isEmpty() ? 0 : ladder.last();
  for (int w : ladder) {
    if (w >= channelCount) {
      width = w;
      break;
    }
  }
  const quint64 clock = TriggerClockRate(sampleRate);
  const quint64 m = qMax<quint64>(1, clock ? sampleRate / clock : 1);
  quint64 block = (channelCount == 0 ? 0 : m * quint64(width)) + 64 + (wide ? 32 : 0);
  quint64 r = 1;
  while (r < block) r *= 2;
  int exponent = 0;
  for (quint64 t = 2; t * m < r; t *= 2) ++exponent;
  return exponent;
}

int ComputeCaptureBlockSize(quint64 sampleRate, int protocolId, int channelCount) {
  if (protocolId == 850 || protocolId == 860) return 256;
  if (protocolId == 0x210060E || protocolId == 0x310060E) return channelCount != 0 ? 256 : 128;
  const quint64 clock = TriggerClockRate(sampleRate);
  const quint64 m = qMax<quint64>(1, clock ? sampleRate / clock : 1);
  return int(m * (quint64(1) << (ComputeBlockSizeExponent(sampleRate, protocolId, channelCount) + 1)));
}

bool IsTriggerTypeSupported(const QList<int>& firmwareIds, int triggerType) {
  if ((triggerType >= 0 && triggerType <= 3) || (triggerType >= 5 && triggerType <= 7)) return true;
  static const int kIds[53] = {
      0,         0,   0,   0,         400,       0,         0,         0,   640,      600,       670,
      680,       690, 720, 610,       0x21004E2, 760,       340,       320, 330,      340,       500,
      770,       740, 780, 790,       800,       750,       710,       660, 810,      650,       820,
      700,       840, 870, 880,       0,         6000,      890,       0,   0,        0x2100064, 0,
      0x21003E8, 630, 0,   0x21004B0, 0x2100514, 0x21005AA, 0x2100578, 0,   0x210060E};
  if (triggerType < 0 || triggerType > 52 || kIds[triggerType] == 0) return false;
  return firmwareIds.contains(kIds[triggerType]);
}

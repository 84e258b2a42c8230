// Quick environments and strap settings: a whole capture setup applied in
// one step instead of dialog by dialog.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ZqLARunCodes.h"
#include "core/TriggerClockRate.h"
#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/QuickEnvironmentTable.h"
#include "device/capture/XRN_LaCapture.h"
#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/LeBytes.h"

namespace {

// The rates a strap setting may name, highest first.
constexpr quint64 kStrapRates[] = {
    4800000000ull, 4000000000ull, 2400000000ull, 2000000000ull, 1000000000ull, 500000000ull, 250000000ull,
    200000000ull,  100000000ull,  50000000ull,   20000000ull,   10000000ull,   5000000ull,   2000000ull,
    1000000ull,    500000ull,     200000ull,     100000ull,     50000ull,      20000ull,     10000ull};

constexpr qint64 kRecordLengthUnit = 131072;
constexpr int kMinThresholdMv = -500;
constexpr int kMaxThresholdMv = 4500;

// Firmware mode of a storage-bus trigger kind; 0 for the others.
int StorageModeOfKind(int kind) {
  switch (kind) {
    case 17:
      return 340;
    case 18:
      return 320;
    case 21:
      return 500;
    case 22:
      return 770;
    default:
      return 0;
  }
}

int ChannelModeFor(int highestChannel, int pageChannels, bool fromTip) {
  if (fromTip) {
    if (highestChannel > 31 && pageChannels > 63) return 64;
    if (highestChannel > 15 && pageChannels > 31) return 32;
    return 16;
  }
  if (pageChannels >= 64) return 64;
  if (pageChannels > 31) return 32;
  return 16;
}

}  // namespace

void XRN_LaCapture::QuickLevelImageDefaults(uint8_t* image, bool edge) {
  std::memset(image, 0, LaTrigBlock::kSize);
  LeBytes::Put64(image + LaTrigBlock::kControlWordOffset, 1ull << 63);
  for (int i = 0; i < 8; ++i) LeBytes::Put64(image + LaTrigBlock::kAllOnesOffset + 8 * i, ~0ull);
  LeBytes::Put16(image + LaTrigBlock::kGroupBitsOffset, 1);
  LeBytes::Put16(image + LaTrigBlock::kFinalLevelOffset, 1);
  LeBytes::Put16(image + LaTrigBlock::kLevelWordsOffset, 1);
  if (edge) image[LaTrigBlock::RisingEdgeMask] |= 1;
}

qint64 XRN_LaCapture::MaxSampleRateForChannels(int channelCount, bool timeStamp) const {
  const qint64 words = qint64(page_ ? page_->MaxRecordLength() : 64) - (timeStamp ? 32 : 0);
  for (int d : {16, 8, 4, 2}) {
    if (channelCount < words / d) return qint64(d) * 250000000;
  }
  return 200000000;
}

bool XRN_LaCapture::QuickEnvSelect(int row, int tip, int triggerKind, quint64 sampleRate, int channelCount,
                                   const int* channels, bool podB, int thresholdMv, bool timeStamp) {
  const int k = triggerKind;
  const int32_t slot = HasPrimary() ? int32_t(slots_[0]) : -1;
  const bool oldPodB = podBInForce_;
  settings_.podBRequested = podB;
  settings_.clockMode = 0;
  quint64 rate = sampleRate ? sampleRate : quint64(MaxSampleRateForChannels(channelCount, timeStamp));
  setSampleRate(qlonglong(rate));
  rate = settings_.selectedRate;

  const bool basic = k < 8 || k == 10;
  const bool keep = k >= 8 && k == settings_.trigger.triggerType() && k != 17 && k != 18;
  const quint64 position = settings_.trigger.triggerPosition();
  if (!keep) {
    DeleteTriggerImage();
    settings_.trigger.Clear();
    settings_.trigger.setTriggerType(k);
    settings_.trigger.setTriggerPosition(position);
  }
  auto setTimeStampBit = [this, timeStamp] {
    const uint32_t f = settings_.trigger.flags();
    settings_.trigger.setFlags(timeStamp ? (f | 2u) : (f & ~2u));
  };
  setTimeStampBit();
  settings_.trigger.setSampleRate(rate);

  for (int pod = 0; pod < kPodCount; ++pod) {
    if (slot >= 0) DeviceApi::paSetLAThresholdEx(slot, thresholdMv, uint32_t(pod));
    settings_.thresholds[size_t(pod)] = thresholdMv;
  }

  const std::vector<QuickEnvironment>& table = QuickEnvironments();
  const QuickEnvironment* env = row >= 0 && size_t(row) < table.size() ? &table[size_t(row)] : nullptr;
  const int pageChannels = page_ ? page_->DeviceChannels() : 64;
  int mode = 0;
  if (env && !env->tips.empty()) {
    int highest = 0;
    if (tip >= 0 && size_t(tip) < env->tips.size()) {
      for (int c : env->tips[size_t(tip)].captureChannels) highest = std::max(highest, c);
    } else {
      for (int i = 0; channels && i < channelCount; ++i) highest = std::max(highest, channels[i]);
    }
    mode = ChannelModeFor(highest, pageChannels, true);
  } else {
    mode = ChannelModeFor(0, pageChannels, false);
  }
  settings_.channelMode = requestedChannelMode_ = mode;

  // The storage-bus kinds load their firmware mode; their trigger pages
  // build the trigger image. Until a kind has its page the environment
  // sends no trigger image for it.
  const int storageMode = StorageModeOfKind(k);
  if (storageMode) setLaMode(storageMode, false);

  if (keep) {
    settings_.trigger.setSampleRate(rate);
    ApplyTriggerSetting(true);
  } else if (basic && k != 10) {
    setLaMode(300, false);
    if (slot >= 0) {
      DeviceApi::paEnablePureLAMode(slot, false);
      DeviceApi::paEnableLAMode(slot, false);
      DeviceApi::paEnableNoPAMode(slot, true);
      DeviceApi::paEnableExtPin(slot, false);
    }
    QuickLevelImageDefaults(settings_.trigger.block(), true);
    SetTriggerImage(settings_.trigger.block(), kLevelImageSize);
    settings_.trigger.setTriggerType(k);
    settings_.trigger.setTriggerPosition(position);
    setTimeStampBit();
    if (slot >= 0) {
      DeviceApi::paSetPassCnt(slot, uint32_t(settings_.trigger.passCount()));
      DeviceApi::paSendCmd(slot, zqlarun::kCmdSettings, cmdImage_.data(), kLevelImageSize);
    }
  }

  settings_.trigger.setSampleRate(settings_.selectedRate);
  settings_.trigger.setFlags(settings_.trigger.flags() | 1u);
  settings_.trigger.setTriggerType(k);
  settings_.schmitt = false;
  settings_.thresholdByTip = false;
  EmitCaptureInfo();
  if (!keep) emit sig_UpdateMappingPort(false, QStringList(), 0);
  podBInForce_ = podB && settings_.selectedRate >= 2000000000ull;
  emit sig_UpdatePodBMapping(podBInForce_, false);
  on_AdjTriggerChannel(podBInForce_, oldPodB);
  return true;
}

QString XRN_LaCapture::StrapSettingErrorText(int code) {
  switch (code) {
    case StrapSettingItem::SampleRate:
      return QStringLiteral("Sample rate setting invalid!");
    case StrapSettingItem::ChannelNumber:
      return QStringLiteral("Channel number setting invalid!");
    case StrapSettingItem::RecordLength:
      return QStringLiteral("Record length setting invalid!");
    case StrapSettingItem::Thresholds:
      return QStringLiteral("Threshold settings invalid!");
    case StrapSettingItem::ChannelLabels:
      return QStringLiteral("Channel label settings invalid!");
    case StrapSettingItem::Trigger:
      return QStringLiteral("Trigger settings invalid!");
    case StrapSettingItem::TimingCheck:
      return QStringLiteral("Timing check settings invalid!");
    case StrapSettingItem::TimeStamp:
      return QStringLiteral("Transitional storage mode setting invalid!");
    case StrapSettingItem::Schmitt:
      return QStringLiteral("Schmitt circuit setting invalid!");
    default:
      return QStringLiteral("Unknown error!");
  }
}

bool XRN_LaCapture::ApplyStrapSetting(const QList<StrapSettingItem>& items, qint32* code) {
  qint32 dummy = 0;
  qint32& err = code ? *code : dummy;
  quint64 rate = settings_.selectedRate;
  int channels = settings_.channelMode;
  bool ts = IsTimeStampMode();
  bool schmitt = false;
  double percent = double(settings_.trigger.triggerPosition());
  qint64 r = settings_.memoryDepth * 8 / 1048576;
  int thresholds[4];
  for (int p = 0; p < 4; ++p) thresholds[p] = settings_.thresholds[size_t(p)];
  QString triggerLabel;
  int condition = 0;
  QList<int> labelChannels;
  QStringList labels;

  auto refuse = [&err](qint32 c) {
    err = c;
    return false;
  };
  for (const StrapSettingItem& item : items) {
    const QVariantList& v = item.values;
    // The least each type needs, whatever the item claims, so that no value
    // is read that is not there.
    int least = std::max(item.valuesPerRecord, 1);
    if (item.type == StrapSettingItem::Trigger) least = std::max(least, 2);
    if (item.type == StrapSettingItem::ChannelLabels) least = std::max(item.valuesPerRecord, 0);
    if (v.size() < least) return refuse(item.type);
    bool ok = true;
    switch (item.type) {
      case StrapSettingItem::SampleRate:
        rate = v[0].toULongLong(&ok);
        break;
      case StrapSettingItem::ChannelNumber:
        channels = v[0].toInt(&ok);
        break;
      case StrapSettingItem::RecordLength:
        r = v[0].toLongLong(&ok);
        break;
      case StrapSettingItem::Thresholds:
        for (int p = 0; p < 4 && p < v.size() && ok; ++p) thresholds[p] = int(v[p].toLongLong(&ok) / 1000);
        break;
      case StrapSettingItem::ChannelLabels:
        for (int i = 0; i + 1 < v.size() && ok; i += 2) {
          labelChannels.append(v[i].toInt(&ok));
          if (ok && !v[i + 1].canConvert<QString>()) ok = false;
          labels.append(v[i + 1].toString());
        }
        break;
      case StrapSettingItem::Trigger:
        ok = v[0].canConvert<QString>();
        triggerLabel = v[0].toString();
        if (ok) condition = v[1].toInt(&ok);
        break;
      case StrapSettingItem::TimeStamp:
        ts = v[0].toInt(&ok) != 0;
        break;
      case StrapSettingItem::Schmitt:
        schmitt = v[0].toInt(&ok) != 0;
        break;
      case StrapSettingItem::TriggerPosition:
        percent = v[0].toDouble(&ok) * 100.0;
        if (ok && !std::isfinite(percent)) ok = false;
        break;
      default:
        break;
    }
    if (!ok) return refuse(item.type);
  }

  // A rate of 0 would leave the analyzer without a sample clock.
  if (rate == 0 || std::find(std::begin(kStrapRates), std::end(kStrapRates), rate) == std::end(kStrapRates))
    return refuse(StrapSettingItem::SampleRate);

  qint64 memory = page_ ? page_->DeviceMemorySize() : 0;
  if (memory <= 0) memory = 4194304000LL;
  const int pageChannels = page_ ? page_->DeviceChannels() : 64;
  int maxCh = pageChannels;
  int minCh = 8;
  if (page_) page_->SampleRateChannelLimits(2, rate, &maxCh, &minCh);
  maxCh = std::min(maxCh, pageChannels);
  if (ts) {
    const QList<int> candidates = page_ ? page_->RecordLengthList(rate, 2) : QList<int>{16, 32, 64};
    if (!candidates.contains(channels)) return refuse(StrapSettingItem::ChannelNumber);
  } else if (channels < minCh || channels > maxCh) {
    return refuse(StrapSettingItem::ChannelNumber);
  }
  if (r <= 0 || r > memory / kRecordLengthUnit) return refuse(StrapSettingItem::RecordLength);
  for (int mv : thresholds) {
    if (mv < kMinThresholdMv || mv > kMaxThresholdMv) return refuse(StrapSettingItem::Thresholds);
  }
  const int at = labels.indexOf(triggerLabel);
  if (labels.size() != labelChannels.size() || at < 0) return refuse(StrapSettingItem::Trigger);
  const int triggerChannel = labelChannels[at];
  if (percent < 0.0 || percent > 100.0) return refuse(StrapSettingItem::TriggerPosition);

  // Every item passed: apply.
  setClockMode(0);
  setSampleRate(qlonglong(rate));
  settings_.memoryDepth = r * kRecordLengthUnit;
  effectiveSize_ = IsRecord72Mode() ? r * 0x900000 / 64 : r * kRecordLengthUnit;
  settings_.channelMode = requestedChannelMode_ = channels;
  std::fill(settings_.glitchFilter.begin(), settings_.glitchFilter.begin() + 16, quint8(0xFF));
  LeBytes::Put64(settings_.glitchFilter.data() + 16, 7);
  settings_.trigger.setTriggerPosition(quint64(std::llround(percent)));
  const uint32_t f = settings_.trigger.flags();
  settings_.trigger.setFlags(ts ? (f | 2u) : (f & ~2u));
  settings_.podBRequested = false;
  settings_.stateAdvanced = false;
  settings_.schmitt = schmitt;
  settings_.thresholdByTip = false;
  onMemoryChanged();
  for (int p = 0; p < 4; ++p) {
    if (HasPrimary()) DeviceApi::paSetLAThresholdEx(int32_t(slots_[0]), thresholds[p], uint32_t(p));
    settings_.thresholds[size_t(p)] = thresholds[p];
  }

  settings_.trigger.setTriggerType(2);
  std::memset(settings_.trigger.bytes + LaTrigRecord::kPageSettingsOffset, 0,
              LaTrigRecord::kPageSettingsSize);
  QuickLevelImageDefaults(settings_.trigger.block(), false);
  auto* block = reinterpret_cast<LaTrigBlock*>(settings_.trigger.block());
  switch (condition) {
    case 0:
    case 1:
      block->setMaskBit(LaTrigBlock::LevelValueMask, 0, triggerChannel, condition == 1);
      block->setMaskBit(LaTrigBlock::LevelEnableMask, 0, triggerChannel, true);
      break;
    case 3:
    case 4:
    case 5:
      block->setMaskBit(LaTrigBlock::RisingEdgeMask, 0, triggerChannel, condition != 4);
      block->setMaskBit(LaTrigBlock::FallingEdgeMask, 0, triggerChannel, condition != 3);
      break;
    default:
      break;
  }
  ApplyTriggerSetting(true);

  EmitCaptureInfo();
  emit sig_UpdateGlitchFilter(QString::number(TriggerClockRate(settings_.selectedRate)), false);
  emit sig_UpdateGlitchFilterData(settings_.glitchFilter.data(), 16, 7);
  err = 0;
  return true;
}

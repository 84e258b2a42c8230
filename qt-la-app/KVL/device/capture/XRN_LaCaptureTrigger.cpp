// Trigger dispatch: the trigger kind's firmware mode, the trigger command
// image sent with paSendCmd (slot, 1, image, length), its rebuild before a
// capture and the channel moves of the POD-B mapping.
#include <cstring>

#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "trigger/record/LaTrigRecordTable.h"
#include "trigger/record/LevelTriggerEdit.h"
#include "trigger/record/LevelTriggerImage.h"
#include "trigger/record/MultiTrigLayout.h"
#include "trigger/record/SetupHoldCmd.h"
#include "trigger/record/StateClockSetting.h"
#include "trigger/record/TimeoutCommand.h"
#include "trigger/record/WidthTriggerBlock.h"

namespace {

uint64_t Get64(const uint8_t* p) {
  uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = v << 8 | p[k];
  return v;
}
void Put64(uint8_t* p, uint64_t v) {
  for (int k = 0; k < 8; ++k) p[k] = uint8_t(v >> (8 * k));
}
uint32_t Rotr32(uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }
uint32_t Rotl32(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

// Firmware mode id loaded for each trigger kind (0 = the kind has no page).
int ModeIdOfKind(int kind) {
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
      return 300;
    case 4:
      return 400;
    case 5:
      return 0x2100096;
    case 6:
      return 900;
    case 8:
      return 640;
    case 9:
      return 600;
    case 10:
      return 670;
    case 11:
      return 680;
    case 12:
      return 690;
    case 13:
      return 720;
    case 14:
      return 610;
    case 15:
      return 0x21004E2;
    case 16:
      return 760;
    case 17:
    case 20:
      return 340;
    case 18:
      return 320;
    case 21:
      return 500;
    case 22:
      return 770;
    case 23:
      return 740;
    case 24:
      return 780;
    case 25:
      return 790;
    case 26:
      return 800;
    case 27:
      return 750;
    case 28:
      return 710;
    case 29:
      return 660;
    case 30:
      return 810;
    case 31:
      return 650;
    case 32:
      return 820;
    case 33:
      return 700;
    case 34:
      return 840;
    case 35:
      return 870;
    case 36:
      return 880;
    case 38:
      return 6000;
    case 39:
      return 890;
    case 42:
      return 0x2100064;
    case 44:
      return 0x21003E8;
    case 45:
      return 630;
    case 47:
      return 0x21004B0;
    case 48:
      return 0x2100514;
    case 49:
      return 0x21005AA;
    case 50:
      return 0x2100578;
    case 52:
      return 0x210060E;
    default:
      return 0;
  }
}

constexpr int kMultiLevelKind = 3;
constexpr int kWidthKind = 5;
constexpr int kTimeoutKind = 6;
constexpr int kSetupHoldKind = 42;

bool IsLevelKind(int kind) {
  return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7;
}

}  // namespace

int XRN_LaCapture::TriggerModeId(int kind) { return ModeIdOfKind(kind); }

void XRN_LaCapture::ResetLevelTrigImageBytes(uint8_t* image, bool manual) {
  LevelTriggerImage::Reset(image, manual);
}

void XRN_LaCapture::ResetLevelTrigImage() { ResetLevelTrigImageBytes(settings_.trigger.block(), false); }
void XRN_LaCapture::ResetLevelTrigImageManual() { ResetLevelTrigImageBytes(settings_.trigger.block(), true); }

void XRN_LaCapture::SetTriggerImage(const uint8_t* bytes, int length) {
  cmdImage_ = QByteArray(reinterpret_cast<const char*>(bytes), length);
  cmdImageLength_ = quint32(length);
}

void XRN_LaCapture::SendImageToPrimary() {
  if (!HasPrimary() || cmdImage_.isEmpty()) return;
  DeviceApi::paSendCmd(int32_t(slots_[0]), zqlarun::kCmdSettings, cmdImage_.data(), int32_t(cmdImageLength_));
}

void XRN_LaCapture::RefreshLevelImage(int kind) {
  // The record's block is the image: a level kind's dialog changes it only
  // when a person accepts it. The single-level kind forgets the channels and
  // the clock of its last dialog, as its page does when it is not shown.
  if (kind != 2) return;
  usedChannels_.clear();
  levelPageValue_ = 0;
}

void XRN_LaCapture::RescaleLevelImage(int kind) {
  uint8_t* block = settings_.trigger.block();
  const uint64_t rate = settings_.trigger.sampleRate();
  if (kind == kTimeoutKind) {
    // A record whose page never stored a time holds no timeout command.
    const uint8_t* area = settings_.trigger.pageSettings();
    if (TimeoutSettings::Read(area).timeNs != 0) RescaleTimeoutTicks(block, rate, &settings_.trigger);
  } else if (kind == kWidthKind) {
    RefreshWidthBlock(reinterpret_cast<LaTrigBlock*>(block), settings_.trigger.pageSettings(), rate);
  }
}

void XRN_LaCapture::BuildSetupHoldImage() {
  uint8_t command[SetupHoldCmd::kSize];
  SetupHoldCmd::Build(settings_.trigger, page_ ? page_->DeviceChannels() : 64, command);
  SetTriggerImage(command, SetupHoldCmd::kSize);
  // The setup/hold trigger names no trigger channels.
  usedChannels_.clear();
}

void XRN_LaCapture::SendSimpleTriggerImage(int32_t slot) {
  if (slot < 0) return;
  DeviceApi::paEnablePureLAMode(slot, true);
  DeviceApi::paEnableLAMode(slot, true);
  DeviceApi::paEnableNoPAMode(slot, true);
  DeviceApi::paSetPassCnt(slot, 0);
  SendImageToPrimary();
}

LevelTriggerEdit XRN_LaCapture::MakeLevelEdit(int kind) {
  LevelTriggerEdit edit;
  edit.kind = kind;
  edit.record = &settings_.trigger;
  edit.channelCount = page_ ? page_->DeviceChannels() : 64;
  edit.highRate = IsHighRatePodB();
  edit.sampleRate = settings_.selectedRate;
  edit.clockMode = settings_.clockMode;
  std::memcpy(edit.block.bytes, settings_.trigger.block(), LaTrigBlock::kSize);
  edit.passCount = settings_.trigger.passCount();
  std::memcpy(edit.clock.bytes, settings_.stateClock.data() + 36, StateClockSetting::kSize);
  return edit;
}

void XRN_LaCapture::TakeLevelEdit(const LevelTriggerEdit& edit) {
  std::memcpy(settings_.trigger.block(), edit.block.bytes, LaTrigBlock::kSize);
  usedChannels_ = edit.triggerChannels;
  levelPageValue_ = edit.clockChanged ? 1 : 0;
  if (edit.clockChanged)
    std::memcpy(settings_.stateClock.data() + 36, edit.clock.bytes, StateClockSetting::kSize);
  settings_.trigger.setPassCount(edit.passCount);
  settings_.trigger.setDelay(edit.triggerDelay);
}

void XRN_LaCapture::ApplyTriggerSetting(bool fNoThreshold) {
  const int kind = settings_.trigger.triggerType();
  const int32_t slot = HasPrimary() ? int32_t(slots_[0]) : -1;
  const int mode = ModeIdOfKind(kind);
  if (kind == 4) {
    // The clause image is compiled by the state-machine editor and sent by
    // the start routine.
    setLaMode(400, false);
    return;
  }
  if (kind == kSetupHoldKind) {
    setLaMode(mode, false);
    if (slot >= 0) DeviceApi::paSetTrigIn(slot, false);
    levelPageValue_ = 0;
    BuildSetupHoldImage();
    emit sig_UpdateMappingPort(false, QStringList(), 0);
    SendSimpleTriggerImage(slot);
    return;
  }
  if (kind == 5 || kind == 6) setLaMode(mode, fNoThreshold);
  if (kind == 1) {
    ResetLevelTrigImageManual();
  } else if (kind == 0 || mode == 0) {
    ResetLevelTrigImage();
  }
  if (slot >= 0) DeviceApi::paSetTrigIn(slot, kind == 7);
  levelPageValue_ = 0;
  if (IsLevelKind(kind) || mode == 0) {
    RefreshLevelImage(kind);
    if (slot >= 0) {
      DeviceApi::paEnablePureLAMode(slot, false);
      DeviceApi::paEnableLAMode(slot, false);
      DeviceApi::paEnableNoPAMode(slot, true);
      DeviceApi::paEnableExtPin(slot, false);
    }
    if (kind != 5 && kind != 6) setLaMode(300, fNoThreshold);
    SetTriggerImage(settings_.trigger.block(), LevelTriggerImage::Length(kind));
    // A stored multi-level block may come from another rate or clock mode.
    if (kind == kMultiLevelKind)
      MultiTrigLayout::ApplySequenceMode(reinterpret_cast<uint8_t*>(cmdImage_.data()), settings_.clockMode,
                                         settings_.selectedRate, &settings_.trigger);
    if (slot >= 0) {
      DeviceApi::paSetPassCnt(slot, uint32_t(settings_.trigger.passCount()));
      SendImageToPrimary();
    }
    return;
  }
  // A protocol kind: its trigger page builds the image; the image the page
  // built last stays in force.
  setLaMode(mode, fNoThreshold);
  ProtocolTriggerEdit rebuilt;
  const bool fresh = RebuildProtocolImage(kind, &rebuilt);
  if (slot >= 0) {
    DeviceApi::paEnableExtPin(slot, false);
    emit sig_UpdateMappingPort(fresh && rebuilt.mappingPort, fresh ? rebuilt.mappingPortNames : QStringList(),
                               fresh ? rebuilt.mappingChBegin : 0);
    if (!cmdImage_.isEmpty()) {
      DeviceApi::paEnablePureLAMode(slot, true);
      DeviceApi::paEnableLAMode(slot, true);
      DeviceApi::paEnableNoPAMode(slot, true);
      DeviceApi::paSetPassCnt(slot, 0);
      SendImageToPrimary();
    }
  }
}

void XRN_LaCapture::RebuildTriggerBlock() {
  settings_.trigger.setSampleRate(settings_.selectedRate);
  const int kind = settings_.trigger.triggerType();
  if (kind == 2 || kind == kWidthKind || kind == kTimeoutKind) {
    RefreshLevelImage(kind);
    RescaleLevelImage(kind);
    SetTriggerImage(settings_.trigger.block(), LevelTriggerImage::Length(kind));
  } else if (kind == kSetupHoldKind) {
    BuildSetupHoldImage();
  }
}

void XRN_LaCapture::ResendTriggerBlock() {
  if (!HasPrimary()) return;
  if (cmdImage_.isEmpty() || cmdImageLength_ == 0) {
    settings_.trigger.setTriggerType(0);
    ApplyTriggerSetting(true);
    return;
  }
  for (int i = 1; i < deviceCount_ && i < kMaxDevices; ++i)
    if (slots_[size_t(i)] != kNoSlot)
      DeviceApi::paSendCmd(int32_t(slots_[size_t(i)]), zqlarun::kCmdSettings, cmdImage_.data(),
                           int32_t(cmdImageLength_));
  SendImageToPrimary();
}

void XRN_LaCapture::on_TriggerSetting(int iTrigTypeSel) {
  // A kind chosen on a widget asks the page's person; one set by code is
  // applied silently.
  const QObject* from = sender();
  TriggerSettingFrom(iTrigTypeSel, from && from->isWidgetType());
}

void XRN_LaCapture::TriggerSettingFrom(int k, bool ask) {
  if (k < 0 || k >= LaTrigRecordTable::kTypeCount) return;
  const int oldKind = settings_.trigger.triggerType();
  const quint64 position = settings_.trigger.triggerPosition();
  const bool changed = k != oldKind;
  if (changed) {
    if (!ConfirmDiscardImportedTrigger(ask)) return;
    trigTable_->GetRecord(k, &settings_.trigger);
    settings_.trigger.setTriggerType(k);
    DeleteTriggerImage();
  }
  settings_.trigger.setSampleRate(settings_.selectedRate);
  settings_.trigger.setTriggerPosition(position);
  auto restore = [&]() {
    trigTable_->GetRecord(oldKind, &settings_.trigger);
    settings_.trigger.setTriggerType(oldKind);
    settings_.trigger.setTriggerPosition(position);
    ApplyTriggerSetting(true);
  };
  if (IsProtocolPageKind(k)) {
    ProtocolTriggerSetting(k, ask, changed, oldKind, position);
    return;
  }
  if (k == kClauseKind) {
    ClauseTriggerSetting(ask, changed, oldKind, position);
    return;
  }
  const int mode = ModeIdOfKind(k);
  const int32_t slot = HasPrimary() ? int32_t(slots_[0]) : -1;
  if (ask && page_ && k == kSetupHoldKind) {
    setLaMode(mode, false);
    if (slot >= 0) DeviceApi::paSetTrigIn(slot, false);
    levelPageValue_ = 0;
    SimpleTriggerEdit edit;
    edit.kind = k;
    edit.record = &settings_.trigger;
    edit.channelCount = page_->DeviceChannels();
    switch (page_->EditSimpleTrigger(edit)) {
      case LevelTriggerEdit::Result::NoEditor:
        BuildSetupHoldImage();
        break;
      case LevelTriggerEdit::Result::Cancelled:
        restore();
        EmitCaptureInfo();
        return;
      case LevelTriggerEdit::Result::Accepted:
        if (!ConfirmDiscardImportedTrigger(true)) {
          restore();
          EmitCaptureInfo();
          return;
        }
        if (edit.command.isEmpty()) {
          ResetLevelTrigImage();
          SetTriggerImage(settings_.trigger.block(), LevelTriggerImage::kLevelImageSize);
        } else {
          SetTriggerImage(reinterpret_cast<const uint8_t*>(edit.command.constData()), edit.command.size());
        }
        usedChannels_ = edit.usedChannels;
        break;
    }
    settings_.trigger.setTriggerType(k);
    settings_.trigger.setTriggerPosition(position);
    SendSimpleTriggerImage(slot);
  } else if (!ask || !page_ || !IsLevelKind(k)) {
    // Without a person to ask (or for a kind whose page is not here) the kind is
    // applied as it stands.
    if (mode == 0 && k != 0) {
      if (slot >= 0) DeviceApi::paSetTrigIn(slot, false);
      levelPageValue_ = 0;
    } else {
      ApplyTriggerSetting(false);
    }
  } else {
    if (k == 5 || k == 6) setLaMode(mode, false);
    if (k == 0) ResetLevelTrigImage();
    if (k == 1) ResetLevelTrigImageManual();
    if (slot >= 0) DeviceApi::paSetTrigIn(slot, k == 7);
    levelPageValue_ = 0;
    if (k == 1 && settings_.trigger.triggerPosition() < 99 && page_->AskMaximizePreTrigger())
      settings_.trigger.setTriggerPosition(99);
    LevelTriggerEdit edit = MakeLevelEdit(k);
    switch (page_->EditLevelTrigger(edit)) {
      case LevelTriggerEdit::Result::NoEditor:
        break;
      case LevelTriggerEdit::Result::Cancelled:
        if (changed) {
          restore();
          EmitCaptureInfo();
          return;
        }
        break;
      case LevelTriggerEdit::Result::Accepted:
        if (!ConfirmDiscardImportedTrigger(true)) {
          restore();
          EmitCaptureInfo();
          return;
        }
        TakeLevelEdit(edit);
        break;
    }
    if (k != 5 && k != 6) setLaMode(300, false);
    if (slot >= 0) {
      DeviceApi::paEnablePureLAMode(slot, false);
      DeviceApi::paEnableLAMode(slot, false);
      DeviceApi::paEnableNoPAMode(slot, true);
      DeviceApi::paEnableExtPin(slot, false);
    }
    SetTriggerImage(settings_.trigger.block(), LevelTriggerImage::Length(k));
    if (slot >= 0) {
      DeviceApi::paSetPassCnt(slot, uint32_t(settings_.trigger.passCount()));
      SendImageToPrimary();
    }
  }
  trigTable_->SetRecord(k, settings_.trigger);
  EmitCaptureInfo();
}

void XRN_LaCapture::on_AdjTriggerChannel(bool fPodBSet, bool fOldPodBSet) {
  if (fPodBSet == fOldPodBSet) return;
  const int d = fPodBSet ? -32 : 32;
  const int kind = settings_.trigger.triggerType();
  uint8_t* r = settings_.trigger.bytes;
  auto shiftBytes = [d](uint8_t* p, int count) {
    for (int i = 0; i < count; ++i) p[i] = uint8_t(p[i] + d);
  };
  auto shiftInts = [d](uint8_t* p, int count) {
    for (int i = 0; i < count; ++i) {
      uint8_t* q = p + 4 * i;
      const uint32_t v = uint32_t(q[0] | q[1] << 8 | q[2] << 16 | uint32_t(q[3]) << 24) + uint32_t(d);
      for (int k = 0; k < 4; ++k) q[k] = uint8_t(v >> (8 * k));
    }
  };
  switch (kind) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
      for (int table : {156, 412, 668, 924}) {
        for (int e = 0; e < 16; ++e) {
          uint8_t* p = settings_.trigger.block() + table + 16 * e;
          const uint64_t m = Get64(p);
          const uint32_t lo = uint32_t(m);
          const uint32_t hi = uint32_t(m >> 32);
          const uint64_t moved =
              fPodBSet ? (uint64_t(lo) << 32 | Rotr32(hi, 4)) : (uint64_t(Rotl32(lo, 4)) << 32 | hi);
          Put64(p, moved);
        }
      }
      return;
    case 17:
      shiftBytes(r + 129, 40);
      break;
    case 20:
      shiftBytes(r + 130, 40);
      break;
    case 18:
      shiftInts(r + 328, 40);
      break;
    case 21:
      shiftInts(r + 329, 12);
      break;
    case 22:
    case 23:
      shiftInts(r + 329, 7);
      break;
    case 24:
      shiftInts(r + 329, 4);
      break;
    case 31:
    case 34:
      shiftInts(r + 329, 1);
      break;
    case 48:
      shiftInts(r + 328, 1);
      return;
    default:
      return;
  }
  if (cmdImage_.size() > 48 && cmdImageLength_ > 48)
    shiftBytes(reinterpret_cast<uint8_t*>(cmdImage_.data()) + 8, 40);
}

LaTrigRecord* XRN_LaCapture::BuildProtocolTriggerRecord(LaTrigRecord* record, quint32 protocolId,
                                                        quint64 sampleRate) {
  record->Clear();
  quint32 id = protocolId > 1000 ? protocolId - 1000 : protocolId;
  record->setSampleRate(sampleRate < 1 ? 200000000ull : sampleRate);
  struct Row {
    quint32 id;
    int kind;
  };
  static const Row rows[] = {
      {310, 17},        {320, 18},        {340, 17},        {500, 21},        {600, 9},
      {610, 14},        {630, 45},        {640, 8},         {650, 31},        {660, 29},
      {670, 10},        {680, 11},        {690, 12},        {710, 28},        {720, 13},
      {740, 23},        {750, 27},        {760, 16},        {770, 22},        {780, 24},
      {790, 25},        {800, 26},        {810, 30},        {820, 32},        {840, 34},
      {870, 35},        {880, 36},        {890, 39},        {6000, 38},       {0x021003E8, 44},
      {0x021004B0, 47}, {0x021004E2, 15}, {0x02100514, 48}, {0x02100578, 50}, {0x021005AA, 49},
      {0x021005DC, 50}, {0x0210060E, 52},
  };
  // Ids of the large (grouped) form keep their value; the subtraction only
  // applies to the plain protocol numbers.
  if (protocolId > 0x01000000u) id = protocolId;
  for (const Row& row : rows) {
    if (row.id == id) {
      record->setTriggerType(row.kind);
      break;
    }
  }
  record->setFlags(record->flags() | 3u);
  return record;
}

void XRN_LaCapture::UpdateTriggerImageForRate() {
  if (cmdImage_.isEmpty()) return;
  const int kind = settings_.trigger.triggerType();
  if (kind == kMultiLevelKind && cmdImage_.size() > MultiTrigLayout::kSequenceByteOffset) {
    MultiTrigLayout::ApplySequenceMode(reinterpret_cast<uint8_t*>(cmdImage_.data()), settings_.clockMode,
                                       settings_.selectedRate, &settings_.trigger);
  } else if (kind == kWidthKind || kind == kTimeoutKind) {
    // Tick and sample counts hold for one rate: the image follows the new one.
    RescaleLevelImage(kind);
    SetTriggerImage(settings_.trigger.block(), LevelTriggerImage::Length(kind));
  } else if (kind == kSetupHoldKind) {
    BuildSetupHoldImage();
  } else if (kind == kClauseKind) {
    RecompileClauseImage();
  }
}

bool XRN_LaCapture::ConfirmDiscardImportedTrigger(bool ask) {
  if (importedJson_.isEmpty() || importedApplied_ || !ask || !page_) return true;
  if (!page_->AskDiscardImportedTrigger()) return false;
  importedJson_.clear();
  return true;
}

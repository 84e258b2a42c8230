#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ControllerClock.h"
#include "params/MsoSettingsRecord.h"
#include "params/cBaseCtrl.h"

namespace zqparams {

// Family controller of the mixed-signal analyzers (families 4 and 9).
// Besides filling command blocks it drives the device's register file and
// status words through short messages on the data endpoint: it keeps a
// shadow of the 32 control registers (the device cannot read them back),
// the oscilloscope settings record, and the analog channel layout that the
// read path needs to unpack the MSO sample stream.
class cMsoCtrl : public cBaseCtrl {
 public:
  static constexpr int kRegisters = 32;
  static constexpr std::size_t kStatus8Size = 32;
  static constexpr std::size_t kStatus32Size = 160;
  static constexpr std::size_t kCalibrationHalf = 32768;
  static constexpr std::size_t kSettingsMessageSize = 8 + MsoSettingsRecord::kSize;

  // Engine-control codes.
  static constexpr uint32_t kEngineApply = 1;
  static constexpr uint32_t kEngineForceTrigger = 2;
  static constexpr uint32_t kEngineStartStream = 4;
  static constexpr uint32_t kEngineStopStream = 8;
  static constexpr uint32_t kEngineTrigger9 = 16;
  static constexpr uint32_t kEngineSettingsDone = 32;

  // Load-request codes.
  static constexpr uint8_t kLoadBeforeFirmware = 17;
  static constexpr uint8_t kLoadStopStream = 136;
  static constexpr uint8_t kLoadEndStop = 128;
  static constexpr uint8_t kLoadBeforeTrigger = 0x80;

  cMsoCtrl(ParamHolderAccess* holder, uint32_t deviceIndex, int32_t family,
           ControllerClock& clock = ControllerClock::System());

  bool FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) override;

  // Register file.
  bool WriteRegister(uint32_t index, uint32_t mask, uint32_t value);
  bool SetRegisterBit(uint32_t indexAndBit);    // index | bit << 16
  bool ClearRegisterBit(uint32_t indexAndBit);  // index | bit << 16
  bool SetThresholdRegister(int group, uint32_t code);
  uint32_t Register(uint32_t index) const { return index < kRegisters ? registers_[index] : 0; }

  bool SendRegisterImage(const MsoSettingsRecord& record);
  // Keeps the first 1024 bytes of a settings block sent in LA mode.
  void KeepLastSettingsBlock(const uint8_t* block, std::size_t size);

  // Reads `count` words from a device source into `buffer` (count * 4 bytes).
  bool ReadWords(uint32_t count, uint8_t* buffer, uint32_t start, uint32_t source);
  bool ReadStatus8(uint8_t* buffer32);
  bool ReadStatus8Raw(uint8_t* buffer32);
  bool ReadStatus32(uint8_t* record160);
  bool ReadCalibration(uint8_t* buffer2x32768);

  bool StartStream();
  bool StopStream();
  bool StopRequest();
  bool RequestData(uint32_t count, bool setBit7, bool send);
  bool ForceTrigger(bool flag);
  bool InitLAMode();

  bool SetPodDac(int group, uint32_t code);
  int32_t ReadRaw(uint8_t* buffer, int32_t length);
  // A trigger image (command type 13). True when it was applied.
  bool ApplyTriggerImage(const uint8_t* image, int32_t length);
  bool LoadRequest(uint8_t code, uint8_t* out, bool flag);

  int32_t Family() const { return family_; }
  uint32_t WorkMode() const { return workMode_; }
  void SetWorkMode(uint32_t mode) { workMode_ = mode; }
  const MsoSettingsRecord& Settings() const { return settings_; }
  MsoSettingsRecord& Settings() { return settings_; }
  uint16_t LaModeMarker() const { return laModeMarker_; }
  uint8_t FlagByte(int i) const { return flags_[i == 1 ? 1 : 0]; }
  void SetFlagByte(int i, uint8_t value) { flags_[i == 1 ? 1 : 0] = value; }
  int32_t AnalogRate() const { return analogRate_; }
  int32_t TriggerRateBase() const { return triggerRateBase_; }

  // The channel layout of the last trigger image.
  uint8_t GroupEnabledCount(int group) const { return groups_.enabled[group == 1 ? 1 : 0]; }
  uint8_t GroupWidth(int group) const { return groups_.groupWidth[group == 1 ? 1 : 0]; }
  uint8_t CommonWidth() const { return groups_.commonWidth; }
  const uint8_t* GroupOrder(int group) const { return groups_.order[group == 1 ? 1 : 0]; }
  uint32_t AnalogWordCount() const { return groups_.analogWords; }
  uint8_t AnalogChannelCount() const { return groups_.analogCount; }
  const uint8_t* AnalogChannels() const { return groups_.analogChannels; }

 private:
  struct ChannelGroups {
    uint8_t enabled[2] = {0, 0};
    uint8_t commonWidth = 0;
    uint8_t groupWidth[2] = {0, 0};
    uint32_t analogWords = 0;
    uint8_t analogCount = 0;
    uint8_t analogChannels[16] = {};
    uint8_t order[2][8] = {};
  };

  bool HasDevice() const { return Link() != nullptr; }
  bool Send(const uint8_t* data, std::size_t size);
  bool SendEngineControl(uint32_t code);
  bool SendReadRequest(uint32_t selector, uint32_t count);
  bool SendSettingsImage() { return SendRegisterImage(settings_); }
  uint32_t ModelFlags() const;
  void ApplyTriggerImage4(const uint8_t* image);
  void ApplyTriggerImage9(const uint8_t* image);
  void LayOutChannelGroups(uint32_t channelWord);

  int32_t family_;
  ControllerClock& clock_;
  ChannelGroups groups_;
  uint32_t workMode_ = 0;
  int32_t analogRate_ = 0;
  int32_t triggerRateBase_ = 0;
  uint8_t flags_[2] = {0, 0};
  uint32_t registers_[kRegisters] = {};
  uint16_t laModeMarker_ = 0;
  MsoSettingsRecord settings_{};
};

}  // namespace zqparams

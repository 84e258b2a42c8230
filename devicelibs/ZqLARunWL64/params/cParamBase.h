#pragma once

#include <cstdint>
#include <string>

namespace zqparams {

// Parameter encoder: the settings of one analyzer kept as the device expects
// them, in the family's parameter block (and, for some families, a second
// block). Every setting of the device API ends in one of the virtual
// operations below, declared in slot order (the slot number is given in the
// comment; other code of the library names operations by it). A family class
// overrides what its hardware has; the base versions change nothing and
// answer false, 0, null or true as stated, so an operation a family lacks is
// harmless to call.
class cParamBase {
 public:
  static constexpr int32_t kNoFirmware = static_cast<int32_t>(0x80000000u);

  cParamBase() = default;
  cParamBase(const cParamBase&) = delete;
  cParamBase& operator=(const cParamBase&) = delete;

  virtual void Reset() = 0;                                                                        // 0
  virtual ~cParamBase() = default;                                                                 // 1
  virtual uint8_t* GetAuxWords() { return nullptr; }                                               // 2
  virtual bool SetSampleRate(int64_t rateHz);                                                      // 3
  virtual bool SetDSOSampleRate(int64_t) { return false; }                                         // 4
  virtual void SetThresholdCode(int /*port*/, int /*value*/) {}                                    // 5
  virtual void SetI2CThresholdCode(int /*value*/) {}                                               // 6
  virtual void SetThresholdAlt(int /*index*/, int /*mV*/) {}                                       // 7
  virtual void EnableLAMode(int /*on*/) {}                                                         // 8
  virtual void EnablePureLAMode(int /*on*/) {}                                                     // 9
  virtual void EnableNoPAMode(int /*on*/) {}                                                       // 10
  virtual void SelectLaSlot(int /*flag*/) {}                                                       // 11
  virtual void SetChMask(uint32_t /*mask*/) {}                                                     // 12
  virtual void SetChMaskLo(uint32_t /*low*/, uint32_t /*high*/) {}                                 // 13
  virtual void SetChMaskHi(uint32_t /*low*/, uint32_t /*high*/) {}                                 // 14
  virtual void EnableExtPin(int /*on*/) {}                                                         // 15
  virtual void SelectExtPin(int /*sel*/) {}                                                        // 16
  virtual void SetTrigIn(int /*on*/) {}                                                            // 17
  virtual void SetTrigOutBehavior(uint32_t /*value*/) {}                                           // 18
  virtual void SetPassCnt(uint32_t /*n*/) {}                                                       // 19
  virtual void SetStateMode(int /*on*/) {}                                                         // 20
  virtual void SetStateModeBits(int /*mode*/) {}                                                   // 21
  virtual void SetStateModeEx(const uint8_t* /*record*/, int /*length*/) {}                        // 22
  virtual void SetVoltDetect(int /*on*/) {}                                                        // 23
  virtual void SetFreqOut(int /*on*/) {}                                                           // 24
  virtual void SetGTXByte(uint32_t /*value*/) {}                                                   // 25
  virtual void SetGTXWord(uint32_t /*value*/) {}                                                   // 26
  virtual void SetGTXDword(uint32_t /*value*/) {}                                                  // 27
  virtual void SetGTXBit7(int /*on*/) {}                                                           // 28
  virtual void SetGTXBit2(int /*on*/) {}                                                           // 29
  virtual void SetGTXBit1(int /*on*/) {}                                                           // 30
  virtual void SetGTXBit0(int /*on*/) {}                                                           // 31
  virtual void SetGTXMode(int /*mode*/) {}                                                         // 32
  virtual void SetGTXValue(uint32_t /*value*/) {}                                                  // 33
  virtual int SetDDRDelay(int /*value*/) { return kDdrDelayMask; }                                 // 34
  virtual void SetDDRReserved(int /*value*/) {}                                                    // 35
  virtual bool IsDDRSupported() { return true; }                                                   // 36
  virtual void SetDDRField(int /*value*/) {}                                                       // 37
  virtual void SetChWidth(int /*value*/) {}                                                        // 38
  virtual void EnableDDR(int /*on*/) {}                                                            // 39
  virtual bool IsDDREnabled() { return true; }                                                     // 40
  virtual void SetDDRFlag(int /*on*/) {}                                                           // 41
  virtual void SetDDRCount(uint32_t /*n*/) {}                                                      // 42
  virtual void SetTrigPosA(uint32_t /*value*/) {}                                                  // 43
  virtual void SetTrigPosB(uint32_t /*value*/) {}                                                  // 44
  virtual void SetTrigPosC(uint32_t /*value*/) {}                                                  // 45
  virtual uint32_t GetTrigPosA() { return 0; }                                                     // 46
  virtual uint32_t GetTrigPosB() { return 0; }                                                     // 47
  virtual int GetBlockSize() = 0;                                                                  // 48
  virtual uint8_t* GetBlock() = 0;                                                                 // 49
  virtual int GetAnalogBlockSize() { return 0; }                                                   // 50
  virtual uint8_t* GetAnalogBlock() { return nullptr; }                                            // 51
  virtual int GetThresholdBlockSize() { return 0; }                                                // 52
  virtual uint8_t* GetThresholdBlock() { return nullptr; }                                         // 53
  virtual uint8_t* GetThresholdEntry(int /*entry*/) { return nullptr; }                            // 54
  virtual uint8_t GetThresholdEntryByte(int /*entry*/, int /*word*/) { return 0; }                 // 55
  virtual void SetThresholdEntryByte(int /*entry*/, int /*word*/, uint8_t /*value*/) {}            // 56
  virtual int GetThreshold(int /*index*/) { return 0; }                                            // 57
  virtual void SetThreshold(int /*index*/, int /*mV*/) {}                                          // 58
  virtual int GetThresholdPolarity(int /*index*/) { return 0; }                                    // 59
  virtual void SetThresholdPolarity(int /*index*/, int /*value*/) {}                               // 60
  virtual uint32_t GetAuxB(int /*i*/) { return 0; }                                                // 61
  virtual uint32_t GetAuxA(int /*i*/) { return 0; }                                                // 62
  virtual void SetAuxB(int /*i*/, uint32_t /*value*/) {}                                           // 63
  virtual void SetAuxA(int /*i*/, uint32_t /*value*/) {}                                           // 64
  virtual void ClearPattern() {}                                                                   // 65
  virtual void SetPatternWord(int /*i*/, uint32_t /*value*/) {}                                    // 66
  virtual void SetPatternFlags(int /*i*/, uint32_t /*value*/) {}                                   // 67
  virtual uint32_t GetPatternWord(int /*i*/) { return 0; }                                         // 68
  virtual uint32_t GetPatternFlags(int /*i*/) { return 0; }                                        // 69
  virtual uint8_t* GetPatternArea() { return nullptr; }                                            // 70
  virtual int GetPatternAreaSize() { return 0; }                                                   // 71
  virtual void SetDeskewClock(uint32_t /*value*/) {}                                               // 72
  virtual void SetTuningWordA(uint32_t /*value*/) {}                                               // 73
  virtual void SetTuningWordB(uint32_t /*value*/) {}                                               // 74
  virtual void SetTuningWordC(uint32_t /*value*/) {}                                               // 75
  virtual int GetSamplesPerWord() { return 1; }                                                    // 76
  virtual void SetGlitchFilter(const uint8_t* /*maskBytes*/, int /*byteCount*/, int /*value*/) {}  // 77
  virtual void SetSchmittEnable(int /*on*/) {}                                                     // 78
  virtual bool IsSchmittEnabled() { return false; }                                                // 79
  virtual int SetTrigDelay(int /*value*/) { return -1; }                                           // 80
  virtual void SetChannelDeskew(const uint8_t* /*delays*/, int /*count*/) {}                       // 81
  virtual uint8_t SetProbeCalibration(int /*port*/, const uint8_t* /*record64*/) { return 0; }     // 82
  virtual bool GetProbeCalibration(int /*port*/, int /*group*/, float* /*offset*/, float* /*gain*/) {
    return false;
  }                                                                                                    // 83
  virtual void SelectI2CPort(int /*on*/) {}                                                            // 84
  virtual void SetProbeMask(uint32_t mask) { probeMask_ = mask; }                                      // 85
  virtual uint32_t GetProbeMask() { return probeMask_; }                                               // 86
  virtual bool TuningParam(int /*flag*/, const uint8_t* /*record*/, int /*length*/) { return false; }  // 87

  // Device facts the device controller keeps here so that the command
  // builders and the model lookups find them beside the settings.
  int32_t FirmwareId() const { return firmwareId_; }
  void SetFirmwareId(int32_t id) { firmwareId_ = id; }
  int32_t FamilyCode() const { return familyCode_; }
  void SetFamilyCode(int32_t family) { familyCode_ = family; }
  uint32_t ModelCode() const { return modelCode_; }
  void SetModelCode(uint32_t code) { modelCode_ = code; }
  uint8_t OptionFlag() const { return optionFlag_; }
  int64_t SampleRate() const { return sampleRate_; }
  const std::string& ModelName() const { return modelName_; }
  void SetModelName(const std::string& name) { modelName_ = name; }
  uint32_t Variant() const { return variant_; }
  void SetVariant(uint32_t variant) { variant_ = variant; }

 protected:
  static constexpr int kDdrDelayMask = 1023;
  void StoreSampleRate(int64_t rateHz) { sampleRate_ = rateHz; }

 private:
  int32_t firmwareId_ = kNoFirmware;
  int32_t familyCode_ = -1;
  uint32_t modelCode_ = 0;
  uint8_t optionFlag_ = 0;
  int64_t sampleRate_ = 0;
  std::string modelName_;
  uint32_t variant_ = 0;
  uint32_t probeMask_ = 0;
};

}  // namespace zqparams

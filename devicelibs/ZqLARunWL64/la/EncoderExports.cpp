// Encoder setters and the settings exports that also need the controller:
// each changes the device's parameter block, which reaches the device with
// the next settings or command block. Arguments that the host passes as
// 64-bit values but the operation reads as records (state-mode record,
// tuning record, glitch mask, deskew table) carry the host's pointer.
#include <algorithm>
#include <cstring>

#include "RunLibraryRoot.h"
#include "ZqLARunWL64.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "la/cLaRun.h"
#include "params/cParamBase.h"

namespace {

using zqparams::cParamBase;

constexpr int kStateRecordBytes = 36;
constexpr int kTuningRecordBytes = 64;
constexpr int kMaskBytes = 17;  // enable bits of the largest table, 136 channels

cParamBase* encoderOf(int32_t slot) {
  cParamHolder* holder = runroot::HolderOf(slot);
  return holder ? holder->Encoder() : nullptr;
}

// Runs op on the slot's encoder; true whatever it does, false without one.
template <typename Op>
bool withEncoder(int32_t slot, Op op) {
  cParamBase* encoder = encoderOf(slot);
  if (!encoder) return false;
  op(*encoder);
  return true;
}

template <typename T>
const T* hostPointer(uint64_t value) {
  return reinterpret_cast<const T*>(static_cast<uintptr_t>(value));
}

int on(bool flag) { return flag ? 1 : 0; }

// The channel-mask halves: the mask-half flag of the controller picks the
// 32 bits that count.
bool setMaskHalf(int32_t slot, uint64_t mask, bool high) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  const uint64_t value = controller->MaskHalf() ? mask >> 32 : mask;
  const auto low = static_cast<uint32_t>(value), upper = static_cast<uint32_t>(value >> 32);
  if (high)
    holder->Encoder()->SetChMaskHi(low, upper);
  else
    holder->Encoder()->SetChMaskLo(low, upper);
  return true;
}

// Width 2 gives code 0, 4 gives 1 ... 128 gives 6; the lowest set bit
// among bits 1 to 7 decides, and 7 stands for none.
int channelWidthCode(int32_t width) {
  uint32_t shifted = static_cast<uint32_t>(width);
  for (int code = 0; code < 7; ++code) {
    shifted >>= 1;
    if (shifted & 1u) return code;
  }
  return 7;
}

}  // namespace

// ---- Capture control and raw data ----

bool paRun(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->SendFlagControl(cMainCtrl::FlagControl::Run);
}

bool paStop(int32_t slot) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->LaRun().capture.StopCapture();
}

int32_t paRead(int32_t slot, uint32_t* buffer, int32_t bytes) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller ? controller->LaRun().capture.ReadRaw(buffer, bytes) : 0;
}

bool paWrite(int32_t slot, int32_t* words, int32_t count) {
  cMainCtrl* controller = runroot::ControllerOf(slot);
  return controller && controller->LaRun().capture.WriteRaw(words, count);
}

// ---- Encoder setters ----

bool pxSelectLaSlot(int32_t slot, bool select) {
  // Only the slot's range is checked; a free slot changes nothing.
  if (cParamBase* encoder = encoderOf(slot)) encoder->SelectLaSlot(on(select));
  return true;
}

bool paEnableLAMode(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.EnableLAMode(on(enable)); });
}
bool paEnablePureLAMode(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.EnablePureLAMode(on(enable)); });
}
bool paEnableNoPAMode(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.EnableNoPAMode(on(enable)); });
}
bool paSetChMask(int32_t slot, uint64_t mask) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetChMask(static_cast<uint32_t>(mask)); });
}
bool paEnableExtPin(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.EnableExtPin(on(enable)); });
}
bool paSelectExtPin(int32_t slot, uint32_t pin) {
  return withEncoder(slot, [&](cParamBase& e) { e.SelectExtPin(static_cast<int>(pin)); });
}
bool paSetTrigIn(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetTrigIn(on(enable)); });
}
bool paSetTrigOutBehavior(int32_t slot, bool level, uint32_t value) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetTrigOutBehavior(level ? value | 0x80000000u : value); });
}
bool paSetPassCnt(int32_t slot, uint32_t count) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetPassCnt(count); });
}
bool paSetVoltDetect(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetVoltDetect(on(enable)); });
}
bool paSetFreqOut(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetFreqOut(on(enable)); });
}

bool paSetChWidth(int32_t slot, int32_t width) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetChWidth(channelWidthCode(width)); });
}
bool paSetGlitchFilter(int32_t slot, uint64_t mask, int32_t count, int32_t value) {
  return withEncoder(slot, [&](cParamBase& e) {
    e.SetGlitchFilter(hostPointer<uint8_t>(mask), std::clamp(count, 0, kMaskBytes), value);
  });
}
bool paSetSchmittEnable(int32_t slot, bool enable) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetSchmittEnable(on(enable)); });
}
bool paSetTrigDelay(int32_t slot, uint32_t delay) {
  return withEncoder(slot, [&](cParamBase& e) { e.SetTrigDelay(static_cast<int>(delay)); });
}
bool paSetChannelDeskew(int32_t slot, uint64_t channels, uint32_t count) {
  return withEncoder(slot, [&](cParamBase& e) {
    e.SetChannelDeskew(hostPointer<uint8_t>(channels), static_cast<int>(count));
  });
}
bool paSetSelI2CPort(int32_t slot, bool port) {
  return withEncoder(slot, [&](cParamBase& e) { e.SelectI2CPort(on(port)); });
}
bool paTuningParam(int32_t slot, int32_t item, uint64_t value) {
  return withEncoder(slot, [&](cParamBase& e) {
    e.TuningParam(static_cast<uint8_t>(item), hostPointer<uint8_t>(value), kTuningRecordBytes);
  });
}
bool paSetStateMode(int32_t slot, bool clock, bool edge) {
  return withEncoder(slot, [&](cParamBase& e) {
    e.SetStateMode(on(clock));
    e.SetStateModeBits(on(edge));
  });
}
bool paSetStateModeEx(int32_t slot, bool clock, uint64_t value) {
  return withEncoder(slot, [&](cParamBase& e) {
    e.SetStateMode(on(clock));
    e.SetStateModeEx(hostPointer<uint8_t>(value), kStateRecordBytes);
  });
}
bool paSetDSOSampleRate(int32_t slot, uint64_t rate) {
  cParamBase* encoder = encoderOf(slot);
  return encoder && encoder->SetDSOSampleRate(static_cast<int64_t>(rate));
}

bool paSetDDRParam(int32_t slot, uint32_t item, uint64_t value) {
  if (item == 1) return true;
  const auto byte = static_cast<uint8_t>(value);
  const auto word = static_cast<uint16_t>(value);
  switch (item) {
    case 0:
    case 6:
    case 7: {
      cMainCtrl* controller = runroot::ControllerOf(slot);
      if (!controller) return false;
      if (item == 0) return controller->SetTrigInMode(byte != 0, 0, nullptr);
      if (item == 6) {
        controller->SetDDRMode(word != 0);
        return true;
      }
      return controller->IsPxFamily();
    }
    case 2:
      return withEncoder(slot, [&](cParamBase& e) { e.SetChWidth(byte); });
    case 3:
      return withEncoder(slot, [&](cParamBase& e) { e.SetDDRField(byte); });
    case 4:
      return withEncoder(slot, [&](cParamBase& e) { e.SetDDRDelay(word); });
    case 5:
      return withEncoder(slot, [&](cParamBase& e) { e.SetDDRReserved(word != 0 ? 1 : 0); });
    default:
      return false;
  }
}

bool paSetGTXParam(int32_t slot, uint32_t item, uint64_t value) {
  const auto byte = static_cast<uint8_t>(value);
  switch (item) {
    case 0:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXValue(static_cast<uint32_t>(value)); });
    case 1:
    case 3:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXMode(byte); });
    case 2:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXBit0(byte); });
    case 4:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXBit2(byte); });
    case 5:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXBit7(byte); });
    case 6:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXDword(static_cast<uint32_t>(value)); });
    case 7:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXWord(static_cast<uint16_t>(value)); });
    case 8:
      return withEncoder(slot, [&](cParamBase& e) { e.SetGTXByte(byte); });
    default:
      return false;
  }
}

// ---- Mixed exports ----

bool paSetSampleRate(int32_t slot, uint64_t rate) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  controller->SetSampleRate(rate);
  return holder->Encoder()->SetSampleRate(static_cast<int64_t>(rate));
}

bool paSetI2CThreshold(int32_t slot, int32_t millivolts) {
  cMainCtrl* controller = nullptr;
  cParamHolder* holder = nullptr;
  if (!runroot::MixedOf(slot, &controller, &holder)) return false;
  controller->SetThreshold(1, millivolts);
  return true;
}

bool paSetChMaskLo(int32_t slot, uint64_t mask) { return setMaskHalf(slot, mask, false); }
bool paSetChMaskHi(int32_t slot, uint64_t mask) { return setMaskHalf(slot, mask, true); }

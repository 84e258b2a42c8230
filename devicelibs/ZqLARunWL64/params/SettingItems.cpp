#include "params/SettingItems.h"

namespace zqparams {

bool SetGTXParamItem(cParamBase& encoder, int item, uint32_t value) {
  const int on = value != 0 ? 1 : 0;
  switch (item) {
    case 0:
      encoder.SetGTXValue(value);
      return true;
    case 1:
    case 3:
      encoder.SetGTXMode(static_cast<int>(value));
      return true;
    case 2:
      encoder.SetGTXBit0(on);
      return true;
    case 4:
      encoder.SetGTXBit2(on);
      return true;
    case 5:
      encoder.SetGTXBit7(on);
      return true;
    case 6:
      encoder.SetGTXDword(value);
      return true;
    case 7:
      encoder.SetGTXWord(value);
      return true;
    case 8:
      encoder.SetGTXByte(value);
      return true;
    default:
      return false;
  }
}

bool SetDDRParamItem(cParamBase& encoder, int item, int value) {
  switch (item) {
    case 1:
      return true;
    case 2:
      encoder.SetChWidth(value);
      return true;
    case 3:
      encoder.SetDDRField(value);
      return true;
    case 4:
      encoder.SetDDRDelay(value);
      return true;
    case 5:
      encoder.SetDDRReserved(value);
      return true;
    default:
      return false;
  }
}

}  // namespace zqparams

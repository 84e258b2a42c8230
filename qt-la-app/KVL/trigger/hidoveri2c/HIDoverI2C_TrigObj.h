#pragma once
// One HID over I2C trigger condition: an address with its R/W and
// acknowledge, and a HID descriptor pattern of up to four data bytes,
// stored as an I3C-style 18-byte condition block. Its editor is made with
// it, hidden.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class HIDoverI2C_TrigObjWidget;

class HIDoverI2C_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  static constexpr int kAddressModeOffset = 113;
  static constexpr int kDescriptorOffset = 121;
  static constexpr int kOffsetOffset = 129;

  HIDoverI2C_TrigObj(int ownerState, int index);
  ~HIDoverI2C_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  HIDoverI2C_TrigObjWidget* Editor() const;

  uint8_t headerCount = 1;
  uint8_t headerValue[3] = {};
  uint8_t headerMask[3] = {};
  uint8_t dataValue[4] = {};
  uint8_t dataMask[4] = {};
  bool fixedOffset = false;
  uint8_t offset = 0;
  uint8_t ackValue = 0;
  uint8_t ackCare = 0;
  uint8_t tBitValue = 0;
  uint8_t tBitCare = 0;
  uint8_t addressMode = 0;
  uint8_t descriptorIndex = 0;
};

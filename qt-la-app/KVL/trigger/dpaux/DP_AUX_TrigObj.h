#pragma once
// One DP AUX condition: an AUX request or reply matched against a pattern
// of up to 20 bytes in line order (command and address, or reply code,
// then data), each byte a value with a mask, stored as a 42-byte block.
// Its editor is made with it, hidden.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class DP_AUX_TrigObjWidget;

class DP_AUX_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  // Bits of the condition flags word, which only the editor reads back.
  static constexpr uint16_t kFlagI2cCommand = 0x02;
  static constexpr uint16_t kFlagNativeCommand = 0x04;
  static constexpr uint16_t kFlagFirstCommand = 0x08;
  static constexpr uint16_t kFlagReply = 0x20;
  static constexpr uint16_t kFlagRequest = 0x40;
  static constexpr uint16_t kFlagCustom = 0x80;

  DP_AUX_TrigObj(int ownerState, int index);
  ~DP_AUX_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  DP_AUX_TrigObjWidget* Editor() const;

  uint16_t conditionFlags = 0;
  int compareLength = 0;
  bool reply = false;
  bool i2cReply = false;
  bool passThrough6 = false;
  bool passThrough7 = false;
  uint8_t value[20] = {};
  uint8_t mask[20] = {};
};

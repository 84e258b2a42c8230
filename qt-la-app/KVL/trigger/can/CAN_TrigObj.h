#pragma once
// One CAN trigger condition: an 11-bit or 29-bit identifier pattern and up
// to eight data byte patterns at a byte offset, stored in a 27-byte slot
// of the record. Its editor is made with it, hidden, and shown by the
// clause editor.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class CAN_TrigObjWidget;

class CAN_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  CAN_TrigObj(int ownerState, int index);
  ~CAN_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  CAN_TrigObjWidget* Editor() const;
  // W bits 13-15 of a slot for a trigger mode; modes beyond the five the
  // editor offers compare the 11-bit identifier.
  static uint16_t ModeCode(uint8_t mode);

  // Bits 0-10: the base identifier (the whole identifier in the 11-bit
  // modes, identifier bits 28..18 in the 29-bit modes); bits 11-28: the
  // extension (identifier bits 17..0).
  uint32_t idValue = 0;
  uint32_t idMask = 0;
  uint8_t dataValue[8] = {};
  uint8_t dataMask[8] = {};
  uint8_t trigMode = 0;
  uint8_t dataOffset = 0;
};

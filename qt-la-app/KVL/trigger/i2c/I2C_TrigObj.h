#pragma once
// One I2C trigger condition: an address (7-bit with R/W, 8-bit or 10-bit)
// with its acknowledge, up to four data bytes with theirs, compared at a
// fixed offset or anywhere, stored as an 18-byte condition block. Its
// editor is made with it, hidden, and shown by the clause editor.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class I2C_TrigObjWidget;

class I2C_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  I2C_TrigObj(int ownerState, int index);
  ~I2C_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  I2C_TrigObjWidget* Editor() const;
  // Data bytes compared (0 to 4): the last byte with a mask or an
  // acknowledge care.
  int DataByteCount() const;

  uint8_t headerCount = 1;
  uint8_t headerValue[3] = {};
  uint8_t headerMask[3] = {};
  uint8_t dataValue[4] = {};
  uint8_t dataMask[4] = {};
  bool fixedOffset = false;
  uint8_t offset = 0;
  uint8_t ackValue = 0;
  uint8_t ackCare = 0;
  uint8_t dataAckValue = 0;
  uint8_t dataAckCare = 0;
  bool dataEqual = true;
  bool addrEqual = true;
  uint8_t addressMode = 0;
  uint8_t dataAckValueEdit = 0;
  uint8_t dataAckCareEdit = 0;
};

#pragma once
// One I3C trigger condition: the header of a transfer (address byte with
// its R/W bit, optionally a CCC byte), up to four SDR data bytes, the ACK
// and T bits, stored as an 18-byte condition block in the record. Its
// editor belongs to the I3C page; without one the object is edited through
// its fields (the trigger JSON import).
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class I3C_TrigObjWidget;

class I3C_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  static constexpr int kBlockOffset = 363;
  static constexpr int kBlockSize = 18;

  I3C_TrigObj(int ownerState, int index);

  // The I3C page and the single-trigger dialog give the condition its
  // editor; the trigger import edits the fields of a condition without one.
  void CreateEditor();
  I3C_TrigObjWidget* Editor() const;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  uint8_t headerCount = 0;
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
  uint8_t spare = 0;
  uint16_t cccIndex = 0;
  bool entdaa = false;
  uint8_t dataTValue = 0;
  uint8_t dataTCare = 0;
};

#pragma once
// One 10BASE-T1S frame condition: destination and source address,
// EtherType/Length and eight data bytes at an optional payload offset,
// each byte a value with a mask, stored as a 52-byte block. Its editor is
// made with it, hidden.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class XBaseT1S_TrigObjWidget;

class XBaseT1S_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  enum DataType { RawData = 0, IPv4 = 1 };

  XBaseT1S_TrigObj(int ownerState, int index);
  ~XBaseT1S_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  XBaseT1S_TrigObjWidget* Editor() const;
  int Offset() const { return offsetHigh * 256 + offsetLow; }

  uint8_t spare[2] = {};
  uint8_t daValue[6] = {};
  uint8_t daMask[6] = {};
  uint8_t saValue[6] = {};
  uint8_t saMask[6] = {};
  uint8_t etValue[2] = {};
  uint8_t etMask[2] = {};
  uint8_t offsetLow = 0;
  uint8_t offsetHigh = 0;
  uint8_t offsetEnabled = 0;
  uint8_t dataCount = 0;
  uint8_t dataValue[8] = {};
  uint8_t dataMask[8] = {};
  uint8_t dataType = RawData;
};

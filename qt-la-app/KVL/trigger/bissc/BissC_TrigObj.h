#pragma once
// One BiSS-C condition: the control type and the command (IDS and CMD) or
// register access (slave ID and ADR) fields, the IDL byte, an optional
// bypass count and up to eight data bytes, each a value with a mask,
// stored as a 25-byte block. Its editor is made with it, hidden.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class BissC_TrigObjWidget;

class BissC_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  enum DataType { Cdm = 0, Cds = 1 };

  BissC_TrigObj(int ownerState, int index);
  ~BissC_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;
  void SetDataType(int type);

  BissC_TrigObjWidget* Editor() const;

  uint16_t controlValue = 0;
  uint16_t controlMask = 0;
  uint8_t controlType = 0;
  bool controlTypeCompared = false;
  uint8_t idlValue = 0;
  uint8_t idlMask = 0;
  uint8_t dataValue[8] = {};
  uint8_t dataMask[8] = {};
  uint8_t dataCount = 0;
  uint8_t bypassCount = 0;
  bool bypassOn = false;
  uint8_t dataType = Cdm;
};

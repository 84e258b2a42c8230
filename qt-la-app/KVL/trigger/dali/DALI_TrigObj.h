#pragma once
// One DALI trigger condition: the address, data and opcode bytes of a
// forward frame as values and masks, five option flags, and the positions
// of the editor's lists they were chosen from. Its editor is made with it,
// hidden, and shown by the clause editor.
#include <cstdint>

#include "trigger/clause/cTrigObj.h"

class DALI_TrigObjWidget;

class DALI_TrigObj : public cTrigObj {
  Q_OBJECT
 public:
  DALI_TrigObj(int ownerState, int index);
  ~DALI_TrigObj() override;

  bool ConvertObj(bool encode, LaTrigRecord* record) override;
  void ShowEditor(const QRect& rect, QTabWidget* tabs) override;
  void HideEditor() override;
  void ResetValue() override;
  void UpdateEditor() override;

  DALI_TrigObjWidget* Editor() const;

  int32_t daliType = 0;
  int32_t cmdType = 0;
  // For the 102 special commands: the special-command table's record index.
  int32_t addrIndex = 0;
  int32_t dataIndex = 0;
  int32_t opcodeIndex = 0;
  bool arcPower = false;
  bool custom = false;
  bool auxMask = false;
  bool auxPtn = false;
  bool backFrame = false;
  bool dataNot = false;
  bool dataRange = false;
  uint8_t addr = 0;
  uint8_t addrMask = 0;
  uint8_t data = 0;
  uint8_t dataMask = 0;
  uint8_t opcode = 0;
  uint8_t opcodeMask = 0;
};

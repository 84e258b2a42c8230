#pragma once
// One state of a clause model. States 0 to 7 are full states with a
// 7-byte entry in the clause section; 8 and 9 are the counter states with a
// 2-byte entry. The state converts its links and mask to and from the record.
#include <cstdint>

struct LaTrigRecord;

class cTrigState {
 public:
  cTrigState() = default;
  virtual ~cTrigState() = default;

  virtual void ConvertState(bool encode, LaTrigRecord* record);
  virtual void CopyStateFrom(int target, LaTrigRecord* record);
  virtual void StoreObjFlags(const int* counterResets, LaTrigRecord* record);
  virtual void LoadObjFlags(int* counterResets, const LaTrigRecord* record);

  int next = -1;
  int elseState = -1;
  int index = 0;
  int objectMask = 0;
  uint8_t triggerFlag = 0;
  int andMode = 0;
};

#pragma once

#include "cTrWave.h"

// The reader of live decoding: it reads the growing capture through the
// host's live lookup, which waits for data that has not arrived yet, and
// steps forward by itself when that lookup twice in a row does not advance.
class cTrWaveLive final : public cTrWave {
 public:
  bool NextTransition(int64_t* time, uint8_t* sample) override;

 protected:
  int64_t Lookup(int64_t time, uint8_t* sample) override;
};

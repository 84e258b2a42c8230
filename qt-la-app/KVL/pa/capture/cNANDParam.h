#pragma once

#include "pa/capture/PACustChSettings.h"

// The NAND protocol settings object as the NAND channel dialog uses it: only
// its embedded channel settings, the exchange area of the vendor dialog.
// The NAND flash module brings the full settings class.
class cNANDParam {
 public:
  cNANDParam() = default;
  // The dialog clears the whole object right after constructing it.
  void Clear();

  PACustChSettings custCh;
};

#include "DpcdRegisterMap.h"

int* DpAuxTableSizes(int out[2]) {
  if (!out) return out;
  out[0] = kDpcdRegisterCount;
  out[1] = kAuxCommandCount;
  return out;
}

const DpcdRegister* FindDpcdRegister(uint32_t address) {
  for (const DpcdRegister& r : DpcdRegisterMap)
    if (r.address == address) return &r;
  return nullptr;
}

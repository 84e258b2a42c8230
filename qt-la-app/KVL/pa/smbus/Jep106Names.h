#pragma once

// The JEDEC JEP106 manufacturer names of banks 3 to 6 that SPD rows show
// for a module or DRAM maker. The ID byte is taken whole, parity bit
// included: a byte with even parity names no manufacturer.

// The name of idByte in bank (3..6); null when the bank or byte has none.
const char* Jep106Name(int bank, int idByte);

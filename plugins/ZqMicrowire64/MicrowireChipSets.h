#pragma once

#include <cstdint>

// The Microwire serial EEPROMs the decoder knows, by id (= index), ended by
// a record of id -1. The id is what the settings store.
struct MicrowireChipSet {
  int32_t id;
  const char* name;
  int32_t dataBits;
  uint8_t dontCareBit;  // one don't-care address bit precedes the address
  int32_t addressBits;
};

extern const MicrowireChipSet MicrowireChipSets[];

int ChipSetCount();
// The record of an id; an id outside the table gives the first chip set.
const MicrowireChipSet& ChipSetParams(int id);
// The n low bits for n from 1 to 32, else 0.
uint32_t LowBitMask(int n);

// The name of a row kind (top byte of a row code, low 24 bits 0); null for
// a code that names no kind.
const char* MicrowireItemText(uint32_t code);
// The text of a partial data word.
extern const char* const kMicrowireUncompleteText;

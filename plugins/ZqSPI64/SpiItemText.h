#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// Label text and colour of one result group (DataConv). Without display
// flag bit 1 value is one data-list entry; with it, the address of
// {count, entry 0, entry 1, ...}, entries sharing one time stamp, entry 0
// the record kind. Writes at most size - 1 characters and a terminator.
// Returns 1 with the colours set in the record, 0 without colour.
int32_t SpiItemText(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size);

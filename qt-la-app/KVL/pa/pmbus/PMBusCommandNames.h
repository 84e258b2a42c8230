#pragma once

#include <QString>

// The name of a PMBus command code (0x00-0xFF) as the "Command/Status
// Mask" column shows it; codes outside 0-255 give "Reserved".
QString PMBusCommandName(int code);
// "NAME (XX)" of a code.
QString PMBusCommandText(int code);
// width 5: two to the power of the 5-bit two's-complement value; width 11:
// the 11-bit two's-complement value; any other width: the value itself.
double PMBusFieldValue(int value, int width);
// The LINEAR11 value of a data word.
double PMBusLinear11(int word);

#pragma once

#include "ethernet/dissect/SomeIpMessage.h"

#include <QStringList>
#include <QVector>

#include <cstdint>

// Decodes the options array of a SOME/IP-SD message. `available` is the
// number of bytes present after the Options Length field.
void DecodeSomeIpSdOptions(const uint8_t* bytes, int32_t available, uint32_t options_length,
                           QVector<SomeIpSdOption>& options, QStringList& notes);

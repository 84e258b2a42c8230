#pragma once
// The I2C family's command image, built from a trigger record without any
// widget: SCL and SDA trigger channels at bytes 8 and 9, the packed clause
// from byte 48, then record bytes 337 to 506 (options, timing limits and
// the eight condition blocks).
#include <QList>
#include <cstdint>

struct LaTrigRecord;

// Packs the clause section and the sent record bytes behind it into out;
// returns the bytes written (259), or 0 when room is too small.
int PackI2CClause(const uint8_t* clauseSection, uint8_t* out, int room);
// A new zero-filled image of I2CTriggerLayout::kImageLength bytes, owned by
// the caller.
uint8_t* BuildI2CCommandImage(const LaTrigRecord& record, bool highRate);
// The record's SCL and SDA channels, in that order.
QList<int> I2CUsedChannels(const LaTrigRecord& record);

#pragma once
// The 307-byte I3C trigger command image of a record: SCL and SDA device
// trigger channels at bytes 8 and 9, the packed clause from byte 48, then
// record bytes 337 to 506 (options, timing limits and condition blocks).
#include <QByteArray>
#include <QList>

struct LaTrigRecord;

constexpr int kI3CCommandLength = 307;

QByteArray BuildI3CCommandImage(const LaTrigRecord& record, bool highRate);
// The record's SCL and SDA channels, in that order.
QList<int> I3CUsedChannels(const LaTrigRecord& record);

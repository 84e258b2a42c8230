#pragma once

#include "pa/framework/PTC_STAT.h"

#include <QList>

// The statistics tree shape that the I2C and HID over I2C modules share.
// A statistics item maps onto PTC_STAT as: code = item id, group = number
// of child items that follow it in the flat list, count = key (the address
// of an address entry), value1 = count, value2 = value, children = the
// sub-item list, values = the report rows that hit the item.
namespace I2CStatItems {

// Positions in an address entry's 13-entry sub-item list.
enum SubPos {
  kAcknowledgement = 0,
  kAck = 1,
  kAckAddress = 2,
  kAckData = 3,
  kNack = 4,
  kNackAddress = 5,
  kNackData = 6,
  kLength = 7,
  kBucket16 = 8,
  kBucket64 = 9,
  kBucket256 = 10,
  kBucket1024 = 11,
  kBucketMore = 12,
  kSubItemCount = 13,
};

// A node's row list stops growing here.
constexpr int kMaxRows = 9999999;

PTC_STAT* MakeItem(int id, int children, const char* name, int key, int count, int value);
// The 13-entry sub-item list of an address entry, counters at their start.
QList<PTC_STAT*>* MakeAddressSubItems();
void AddRow(PTC_STAT* item, int row);
// Adds one hit: count + 1 and the row.
void Hit(PTC_STAT* item, int row);
// Acknowledgement (pos 0): count = the address entry's count, value = ACK
// value + NACK value.
void UpdateAcknowledgement(const PTC_STAT* entry, QList<PTC_STAT*>& sub, int row);
// Length (pos 7) and the length bucket: count + 1, value + n, the row.
void AddLength(QList<PTC_STAT*>& sub, int n, int row);

}  // namespace I2CStatItems

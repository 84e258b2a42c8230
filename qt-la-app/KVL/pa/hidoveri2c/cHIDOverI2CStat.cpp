#include "pa/hidoveri2c/cHIDOverI2CStat.h"

#include "pa/i2c/I2CStatItems.h"

#include <QMutexLocker>

#include <cstdio>

using namespace I2CStatItems;

namespace {
constexpr const char* kRootName = "HIDOverI2C Bus";
}  // namespace

cHIDOverI2CStat::cHIDOverI2CStat(PAProtocolContext* context) : cProtocolStat(context) { ResetStatistics(); }

void cHIDOverI2CStat::ResetStatistics() {
  QMutexLocker lock(&mutex());
  FreeStatItems(items());
  items().append(MakeItem(1, 0, kRootName, 0, -1, -1));
  addressCount_ = currentEntry_ = dataCount_ = rowIndex_ = 0;
}

void cHIDOverI2CStat::ClearStatistics() {
  QMutexLocker lock(&mutex());
  rowIndex_ = 0;
}

void cHIDOverI2CStat::SetRowIndex(qint64 row) {
  QMutexLocker lock(&mutex());
  rowIndex_ = int(qBound<qint64>(0, row, 0x7FFFFFFF));
}

int cHIDOverI2CStat::FindEntry(int key) const {
  const QList<PTC_STAT*>& list = const_cast<cHIDOverI2CStat*>(this)->items();
  int at = 1;
  for (; at < list.size(); at += 3)
    if (list[at]->count == key) return at;
  return at;
}

bool cHIDOverI2CStat::HasAddressEntry() const {
  return const_cast<cHIDOverI2CStat*>(this)->items().size() >= 4;
}

void cHIDOverI2CStat::CountAddressPhase(int at, bool nack) {
  QList<PTC_STAT*>& list = items();
  PTC_STAT* entry = list[at];
  Hit(entry, rowIndex_);
  if (at + 2 < list.size()) Hit(list[at + (rwBit_ ? 1 : 2)], rowIndex_);
  if (!entry->children || entry->children->size() != kSubItemCount) return;
  QList<PTC_STAT*>& sub = *entry->children;
  for (int pos : {nack ? kNack : kAck, nack ? kNackAddress : kAckAddress}) {
    ++sub[pos]->value2;
    AddRow(sub[pos], rowIndex_);
  }
  UpdateAcknowledgement(entry, sub, rowIndex_);
}

int cHIDOverI2CStat::AddAddress(int address, bool nack, int kind) {
  QMutexLocker lock(&mutex());
  rwBit_ = quint8(address & 1);
  address >>= 1;
  QList<PTC_STAT*>& list = items();
  currentEntry_ = FindEntry(address);
  dataCount_ = 0;
  if (currentEntry_ >= list.size()) {
    if (list.isEmpty()) list.append(MakeItem(1, 0, kRootName, 0, -1, -1));
    char name[64];
    std::snprintf(name, sizeof name, kind == 10 ? "%d bit Address: %03X" : "%d bit Address: %02X",
                  kind == 10 ? 10 : 7, address);
    PTC_STAT* entry = MakeItem(2, 2, name, address, 0, 0);
    entry->children = MakeAddressSubItems();
    currentEntry_ = list.size();
    list.append(entry);
    list.append(MakeItem(3, 0, "Read", 0, 0, 0));
    list.append(MakeItem(4, 0, "Write", 0, 0, 0));
    ++addressCount_;
    list[0]->group = qint16(addressCount_);
  }
  if (rowIndex_ == 0) rowIndex_ = 1;
  CountAddressPhase(currentEntry_, nack);
  return address;
}

void cHIDOverI2CStat::AddTenBitReadAddress(int storedTenBitAddress, int headerByte, bool nack) {
  QMutexLocker lock(&mutex());
  rwBit_ = quint8(headerByte & 1);
  currentEntry_ = FindEntry(storedTenBitAddress >> 1);
  dataCount_ = 0;
  if (currentEntry_ < items().size()) CountAddressPhase(currentEntry_, nack);
}

void cHIDOverI2CStat::AddDataByte(int, bool nack) {
  QMutexLocker lock(&mutex());
  ++dataCount_;
  QList<PTC_STAT*>& list = items();
  if (!HasAddressEntry() || currentEntry_ < 1 || currentEntry_ + 2 >= list.size()) return;
  PTC_STAT* entry = list[currentEntry_];
  ++entry->value2;
  ++list[currentEntry_ + (rwBit_ ? 1 : 2)]->value2;
  if (!entry->children || entry->children->size() != kSubItemCount) return;
  QList<PTC_STAT*>& sub = *entry->children;
  ++sub[nack ? kNack : kAck]->value2;
  ++sub[nack ? kNackData : kAckData]->value2;
  sub[kAcknowledgement]->value1 = entry->value1;
  sub[kAcknowledgement]->value2 = sub[kAck]->value2 + sub[kNack]->value2;
}

void cHIDOverI2CStat::CountDataByte() {
  QMutexLocker lock(&mutex());
  ++dataCount_;
}

void cHIDOverI2CStat::ClosePacket() {
  QMutexLocker lock(&mutex());
  QList<PTC_STAT*>& list = items();
  if (currentEntry_ < 1 || currentEntry_ >= list.size() || dataCount_ <= 0 || !HasAddressEntry()) return;
  PTC_STAT* entry = list[currentEntry_];
  if (!entry->children || entry->children->size() != kSubItemCount) return;
  QList<PTC_STAT*>& sub = *entry->children;
  if (!sub[kAck]->values.isEmpty()) AddRow(sub[kAckData], rowIndex_);
  if (!sub[kNack]->values.isEmpty()) AddRow(sub[kNackData], rowIndex_);
  AddLength(sub, dataCount_, rowIndex_);
}

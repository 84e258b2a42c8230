#include "pa/pmbus/cPMBusStat.h"

#include "pa/i2c/I2CStatItems.h"

#include <QMutexLocker>

#include <cstdio>

using namespace I2CStatItems;

cPMBusStat::cPMBusStat(PAProtocolContext* context) : cProtocolStat(context) { ResetStatistics(); }

void cPMBusStat::ResetStatistics() {
  QMutexLocker lock(&mutex());
  FreeStatItems(items());
  items().append(MakeItem(1, 0, "PMBus Bus", 0, -1, -1));
  addressCount_ = 0;
  current_ = 0;
  rowIndex_ = 0;
  dataBytes_ = 0;
}

void cPMBusStat::ClearStatistics() {
  QMutexLocker lock(&mutex());
  rowIndex_ = 0;
}

void cPMBusStat::SetRowIndex(qint64 n) {
  QMutexLocker lock(&mutex());
  rowIndex_ = int(qBound<qint64>(0, n, 0x7FFFFFFF));
}

bool cPMBusStat::HasSubItems() const {
  const QList<PTC_STAT*>& list = const_cast<cPMBusStat*>(this)->items();
  return current_ >= 1 && current_ + 2 < list.size() && list[current_]->children &&
         list[current_]->children->size() >= kSubItemCount;
}

void cPMBusStat::OnAddressByte(int byte, bool nack, bool named) {
  QMutexLocker lock(&mutex());
  QList<PTC_STAT*>& list = items();
  isRead_ = quint8(byte & 1);
  const int key = (byte & 0xFF) >> 1;
  int at = 1;
  while (at < list.size() && list[at]->count != key) at += 3;
  current_ = at;
  dataBytes_ = 0;
  if (at >= list.size()) {
    if (list.isEmpty()) list.append(MakeItem(1, 0, "PMBus Bus", 0, -1, -1));
    char name[64] = {};
    if (named) std::snprintf(name, sizeof name, "%d bit Address: %02X", 7, key);
    PTC_STAT* entry = MakeItem(2, 2, name, key, 0, 0);
    entry->children = MakeAddressSubItems();
    current_ = int(list.size());
    list.append(entry);
    list.append(MakeItem(3, 0, "Read", 0, 0, 0));
    list.append(MakeItem(4, 0, "Write", 0, 0, 0));
    ++addressCount_;
    list[0]->group = qint16(addressCount_);
  }
  if (!HasSubItems()) return;
  if (rowIndex_ == 0) rowIndex_ = 1;
  PTC_STAT* entry = list[current_];
  Hit(entry, rowIndex_);
  Hit(list[current_ + (isRead_ ? 1 : 2)], rowIndex_);
  QList<PTC_STAT*>& sub = *entry->children;
  for (int pos : {nack ? kNack : kAck, nack ? kNackAddress : kAckAddress}) {
    ++sub[pos]->value2;
    AddRow(sub[pos], rowIndex_);
  }
  UpdateAcknowledgement(entry, sub, rowIndex_);
}

void cPMBusStat::OnDataByte(int, bool nack) {
  QMutexLocker lock(&mutex());
  ++dataBytes_;
  QList<PTC_STAT*>& list = items();
  if (list.size() < 2 || !HasSubItems()) return;
  PTC_STAT* entry = list[current_];
  QList<PTC_STAT*>& sub = *entry->children;
  ++entry->value2;
  ++list[current_ + (isRead_ ? 1 : 2)]->value2;
  ++sub[nack ? kNack : kAck]->value2;
  ++sub[nack ? kNackData : kAckData]->value2;
  sub[kAcknowledgement]->value1 = entry->value1;
  sub[kAcknowledgement]->value2 = sub[kAck]->value2 + sub[kNack]->value2;
}

void cPMBusStat::OnPacketEnd() {
  QMutexLocker lock(&mutex());
  const int n = dataBytes_;
  QList<PTC_STAT*>& list = items();
  if (n <= 0 || list.size() < 2 || !HasSubItems()) return;
  QList<PTC_STAT*>& sub = *list[current_]->children;
  if (!sub[kAck]->values.isEmpty()) AddRow(sub[kAckData], rowIndex_);
  if (!sub[kNack]->values.isEmpty()) AddRow(sub[kNackData], rowIndex_);
  AddLength(sub, n, rowIndex_);
}

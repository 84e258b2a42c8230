#include "pa/smbus/cSMBusStat.h"

#include "pa/i2c/I2CStatItems.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstdio>

using namespace I2CStatItems;

cSMBusStat::cSMBusStat(PAProtocolContext* context) : cProtocolStat(context) { ResetStatistics(); }

void cSMBusStat::ResetStatistics() {
  QMutexLocker lock(&mutex());
  FreeStatItems(items());
  items().append(MakeItem(1, 0, "SMBus Bus", 0, -1, -1));
  deviceCount_ = 0;
  currentDevice_ = -1;
  asciiLength_ = 0;
  ascii_[0] = '\0';
  rowIndex_ = 0;
}

void cSMBusStat::ClearStatistics() {
  QMutexLocker lock(&mutex());
  rowIndex_ = 0;
}

void cSMBusStat::SetRowIndex(qint64 n) {
  QMutexLocker lock(&mutex());
  rowIndex_ = int(qBound<qint64>(0, n, 0x7FFFFFFF));
}

bool cSMBusStat::HasDeviceChildren() const {
  const QList<PTC_STAT*>& list = const_cast<cSMBusStat*>(this)->items();
  return currentDevice_ >= 0 && currentDevice_ + 2 < list.size() && list[currentDevice_]->children &&
         list[currentDevice_]->children->size() > 12;
}

void cSMBusStat::OnAddressByte(int byte, bool nack, bool named) {
  QMutexLocker lock(&mutex());
  QList<PTC_STAT*>& list = items();
  rwBit_ = quint8(byte & 1);
  const int key = (byte & 0xFF) >> 1;
  int at = 1;
  while (at < list.size() && list[at]->count != key) at += 3;
  currentDevice_ = at;
  asciiLength_ = 0;
  ascii_[0] = '\0';
  if (at >= list.size()) {
    if (list.isEmpty()) list.append(MakeItem(1, 0, "SMBus Bus", 0, -1, -1));
    char name[64] = {};
    if (named) std::snprintf(name, sizeof name, "%d bit Address: %02X", 7, key);
    PTC_STAT* node = MakeItem(2, 2, name, key, 0, 0);
    node->children = MakeAddressSubItems();
    currentDevice_ = list.size();
    list.append(node);
    list.append(MakeItem(3, 0, "Read", 0, 0, 0));
    list.append(MakeItem(4, 0, "Write", 0, 0, 0));
    ++deviceCount_;
    list[0]->group = qint16(deviceCount_);
  }
  if (!HasDeviceChildren()) return;
  if (rowIndex_ == 0) rowIndex_ = 1;
  PTC_STAT* node = list[currentDevice_];
  Hit(node, rowIndex_);
  Hit(list[currentDevice_ + (rwBit_ ? 1 : 2)], rowIndex_);
  QList<PTC_STAT*>& sub = *node->children;
  for (int pos : {nack ? kNack : kAck, nack ? kNackAddress : kAckAddress}) {
    ++sub[pos]->value2;
    AddRow(sub[pos], rowIndex_);
  }
  UpdateAcknowledgement(node, sub, rowIndex_);
}

void cSMBusStat::OnDataByte(int, bool nack) {
  QMutexLocker lock(&mutex());
  QList<PTC_STAT*>& list = items();
  if (list.size() < 2 || !HasDeviceChildren()) return;
  PTC_STAT* node = list[currentDevice_];
  QList<PTC_STAT*>& sub = *node->children;
  ++node->value2;
  ++list[currentDevice_ + (rwBit_ ? 1 : 2)]->value2;
  ++sub[nack ? kNack : kAck]->value2;
  ++sub[nack ? kNackData : kAckData]->value2;
  sub[kAcknowledgement]->value1 = node->value1;
  sub[kAcknowledgement]->value2 = sub[kAck]->value2 + sub[kNack]->value2;
}

void cSMBusStat::PushAsciiChar(int byte) {
  QMutexLocker lock(&mutex());
  if (asciiLength_ >= kMaxAscii) return;
  ascii_[asciiLength_++] = (byte >= 32 && byte <= 126) ? char(byte) : '.';
  ascii_[asciiLength_] = '\0';
}

void cSMBusStat::DiscardAscii() {
  QMutexLocker lock(&mutex());
  asciiLength_ = 0;
  ascii_[0] = '\0';
}

void cSMBusStat::OnPacketEnd() {
  QMutexLocker lock(&mutex());
  const int n = asciiLength_;
  QList<PTC_STAT*>& list = items();
  if (n <= 0 || list.size() < 2 || !HasDeviceChildren()) return;
  QList<PTC_STAT*>& sub = *list[currentDevice_]->children;
  if (!sub[kAck]->values.isEmpty()) AddRow(sub[kAckData], rowIndex_);
  if (!sub[kNack]->values.isEmpty()) AddRow(sub[kNackData], rowIndex_);
  AddLength(sub, n, rowIndex_);
}

QString cSMBusStat::AsciiText(int start, int drop) {
  QMutexLocker lock(&mutex());
  const int end = std::max(0, asciiLength_ - std::max(drop, 0));
  if (start < 0 || start > end) return QString();
  return QString::fromLatin1(ascii_ + start, end - start);
}

#include "pa/i2c/cI2CStat.h"

#include "pa/i2c/I2CStatItems.h"

#include <QMutexLocker>

#include <cstdio>

using namespace I2CStatItems;

namespace {
constexpr int kMaxText = 65535;
}  // namespace

cI2CStat::cI2CStat(PAProtocolContext* context) : cProtocolStat(context) { ResetStatistics(); }

void cI2CStat::ResetStatistics() {
  QMutexLocker lock(&mutex());
  FreeStatItems(items());
  items().append(MakeItem(1, 0, "I2C Bus", 0, -1, -1));
  rowIndex_ = 0;
  dataCount_ = 0;
  addressCount_ = 0;
  currentEntry_ = -1;
  rwBit_ = 0;
  ResetRowText();
}

void cI2CStat::ClearStatistics() {
  QMutexLocker lock(&mutex());
  rowIndex_ = 0;
}

void cI2CStat::SetRowIndex(qint64 row) {
  QMutexLocker lock(&mutex());
  rowIndex_ = int(qBound<qint64>(0, row, 0x7FFFFFFF));
}

void cI2CStat::ResetRowText() {
  asciiLength_ = 0;
  rowText_[0] = '\0';
  ackDataSeen_ = nackDataSeen_ = false;
}

int cI2CStat::FindEntry(int key) const {
  const QList<PTC_STAT*>& list = const_cast<cI2CStat*>(this)->items();
  int at = 1;
  for (; at < list.size(); at += 3) {
    if (list[at]->count == key) return at;
  }
  return at;
}

void cI2CStat::CountAddressPhase(int at, bool nack) {
  QList<PTC_STAT*>& list = items();
  if (rowIndex_ == 0) rowIndex_ = 1;  // row 0 is the capture's legend row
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

int cI2CStat::AddAddress(int address, bool nack, int kind) {
  QMutexLocker lock(&mutex());
  rwBit_ = quint8(address & 1);
  if (kind != 8) address >>= 1;
  QList<PTC_STAT*>& list = items();
  currentEntry_ = FindEntry(address);
  dataCount_ = 0;
  ResetRowText();
  if (currentEntry_ >= list.size()) {
    if (list.isEmpty()) list.append(MakeItem(1, 0, "I2C Bus", 0, -1, -1));
    char name[64];
    std::snprintf(name, sizeof name, kind == 10 ? "Address: %03X" : "Address: %02X", address);
    PTC_STAT* entry = MakeItem(2, 2, name, address, 0, 0);
    entry->children = MakeAddressSubItems();
    currentEntry_ = list.size();
    list.append(entry);
    list.append(MakeItem(3, 0, "Read", 0, 0, 0));
    list.append(MakeItem(4, 0, "Write", 0, 0, 0));
    ++addressCount_;
    list[0]->group = qint16(addressCount_);
  }
  CountAddressPhase(currentEntry_, nack);
  return address;
}

void cI2CStat::AddTenBitReadAddress(int storedTenBitAddress, int headerByte, bool nack) {
  QMutexLocker lock(&mutex());
  rwBit_ = quint8(headerByte & 1);
  currentEntry_ = FindEntry(storedTenBitAddress >> 1);
  dataCount_ = 0;
  ResetRowText();
  if (currentEntry_ < items().size()) CountAddressPhase(currentEntry_, nack);
}

void cI2CStat::AddDataByte(int, bool nack) {
  QMutexLocker lock(&mutex());
  AddDataByteLocked(nack);
}

void cI2CStat::AppendAsciiChar(int byte) {
  QMutexLocker lock(&mutex());
  AppendAsciiCharLocked(byte);
}

void cI2CStat::AddData(int byte, bool nack) {
  QMutexLocker lock(&mutex());
  AddDataByteLocked(nack);
  AppendAsciiCharLocked(byte);
}

void cI2CStat::AddDataByteLocked(bool nack) {
  QList<PTC_STAT*>& list = items();
  if (currentEntry_ < 1 || currentEntry_ + 2 >= list.size()) return;
  PTC_STAT* entry = list[currentEntry_];
  if (!entry->children || entry->children->size() != kSubItemCount) return;
  QList<PTC_STAT*>& sub = *entry->children;
  ++dataCount_;
  (nack ? nackDataSeen_ : ackDataSeen_) = true;
  ++entry->value2;
  ++list[currentEntry_ + (rwBit_ ? 1 : 2)]->value2;
  ++sub[nack ? kNack : kAck]->value2;
  ++sub[nack ? kNackData : kAckData]->value2;
  sub[kAcknowledgement]->value1 = entry->value1;
  sub[kAcknowledgement]->value2 = sub[kAck]->value2 + sub[kNack]->value2;
}

void cI2CStat::AppendAsciiCharLocked(int byte) {
  if (asciiLength_ >= kMaxText) return;
  rowText_[asciiLength_++] = (byte >= 0x20 && byte <= 0x7E) ? char(byte) : '.';
  rowText_[asciiLength_] = '\0';
}

QString cI2CStat::GetAsciiText(int position) {
  QMutexLocker lock(&mutex());
  if (position < 0 || position > asciiLength_) return QString();
  return QString::fromLatin1(rowText_ + position, asciiLength_ - position);
}

void cI2CStat::FlushDataRows() {
  QMutexLocker lock(&mutex());
  FlushDataRowsLocked();
}

void cI2CStat::FlushDataRowsLocked() {
  const bool ack = ackDataSeen_;
  const bool nack = nackDataSeen_;
  ackDataSeen_ = nackDataSeen_ = false;
  QList<PTC_STAT*>& list = items();
  if (currentEntry_ < 1 || currentEntry_ >= list.size()) return;
  PTC_STAT* entry = list[currentEntry_];
  if (!entry->children || entry->children->size() != kSubItemCount) return;
  if (ack) AddRow((*entry->children)[kAckData], rowIndex_);
  if (nack) AddRow((*entry->children)[kNackData], rowIndex_);
}

void cI2CStat::ClosePacket() {
  QMutexLocker lock(&mutex());
  const int n = dataCount_;
  dataCount_ = 0;
  FlushDataRowsLocked();
  QList<PTC_STAT*>& list = items();
  if (n <= 0 || currentEntry_ < 1 || currentEntry_ >= list.size()) return;
  PTC_STAT* entry = list[currentEntry_];
  if (!entry->children || entry->children->size() != kSubItemCount) return;
  AddLength(*entry->children, n, rowIndex_);
}

void cI2CStat::ResetPacketText() {
  QMutexLocker lock(&mutex());
  ResetRowText();
}

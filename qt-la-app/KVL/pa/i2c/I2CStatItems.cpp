#include "pa/i2c/I2CStatItems.h"

#include <cstring>

namespace I2CStatItems {

PTC_STAT* MakeItem(int id, int children, const char* name, int key, int count, int value) {
  auto* item = new PTC_STAT;
  item->code = qint16(id);
  item->group = qint16(children);
  std::strncpy(item->name, name, sizeof item->name - 1);
  item->count = key;
  item->value1 = count;
  item->value2 = value;
  return item;
}

QList<PTC_STAT*>* MakeAddressSubItems() {
  struct Row {
    int id;
    int children;
    const char* name;
    int count;
  };
  static const Row kRows[kSubItemCount] = {
      {5, 2, "Acknowledgement", -1},
      {5, 2, "ACK", -1},
      {6, 0, "Address", -1},
      {7, 0, "Data", -1},
      {8, 2, "NACK", -1},
      {9, 0, "Address", -1},
      {10, 0, "Data", -1},
      {11, 5, "Length", 0},
      {12, 0, "<= 16", 0},
      {13, 0, "<= 64", 0},
      {14, 0, "<= 256", 0},
      {15, 0, "<= 1024", 0},
      {16, 0, "> 1024", 0},
  };
  auto* list = new QList<PTC_STAT*>();
  for (const Row& r : kRows) list->append(MakeItem(r.id, r.children, r.name, 0, r.count, 0));
  return list;
}

void AddRow(PTC_STAT* item, int row) {
  if (item->values.size() < kMaxRows) item->values.append(row);
}

void Hit(PTC_STAT* item, int row) {
  ++item->value1;
  AddRow(item, row);
}

void UpdateAcknowledgement(const PTC_STAT* entry, QList<PTC_STAT*>& sub, int row) {
  PTC_STAT* ack = sub[kAcknowledgement];
  ack->value1 = entry->value1;
  ack->value2 = sub[kAck]->value2 + sub[kNack]->value2;
  AddRow(ack, row);
}

void AddLength(QList<PTC_STAT*>& sub, int n, int row) {
  PTC_STAT* length = sub[kLength];
  ++length->value1;
  length->value2 += n;
  AddRow(length, row);
  const int bucket = n <= 16     ? kBucket16
                     : n <= 64   ? kBucket64
                     : n <= 256  ? kBucket256
                     : n <= 1024 ? kBucket1024
                                 : kBucketMore;
  ++sub[bucket]->value1;
  sub[bucket]->value2 += n;
  AddRow(sub[bucket], row);
}

}  // namespace I2CStatItems

#include "pa/i3c/cI3CStat.h"

#include "pa/i2c/I2CStatItems.h"

#include <QMutexLocker>

namespace {

struct ErrorItem {
  int code;
  const char* name;
};

// The error tree's items; the code's high half is the item's group.
const ErrorItem kErrorItems[] = {
    {0xA0009, "Error Type"},
    {11, "DDR CRC ERR"},
    {12, "DDR PREAMBLE ERR"},
    {13, "DDR PARITY ERR"},
    {14, "TE0"},
    {15, "TE1"},
    {16, "TE2"},
    {17, "TE3"},
    {18, "TE4"},
    {19, "TE5"},
    {20, "DDR Read Cmd NACK"},
    {-1, ""},
};

}  // namespace

cI3CStat::cI3CStat(PAProtocolContext* context) : cProtocolStat(context) { ResetStatistics(); }

void cI3CStat::ResetStatistics() {
  QMutexLocker lock(&mutex());
  FreeStatItems(items());
  PTC_STAT* root = I2CStatItems::MakeItem(1, 0, "I3C Bus", 0, -1, -1);
  root->children = new QList<PTC_STAT*>();
  for (const ErrorItem* e = kErrorItems; e->code != -1; ++e)
    root->children->append(I2CStatItems::MakeItem(e->code & 0xFFFF, e->code >> 16, e->name, 0, 0, -1));
  items().append(root);
  counterA = 0;
  counterB = 0;
  counterC = 0;
}

void cI3CStat::ClearStatistics() { ResetStatistics(); }

void cI3CStat::SetRowNumber(qint64 row) {
  QMutexLocker lock(&mutex());
  rowNumber_ = int(qBound<qint64>(0, row, 0x7FFFFFFF));
}

void cI3CStat::CountError(int code) {
  QMutexLocker lock(&mutex());
  if (items().isEmpty() || !items()[0]->children || items()[0]->children->size() < kChildCount) return;
  QList<PTC_STAT*>& children = *items()[0]->children;
  I2CStatItems::Hit(children[0], rowNumber_);
  if (code >= 2 && code <= 11) I2CStatItems::Hit(children[code - 1], rowNumber_);
}

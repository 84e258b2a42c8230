#include "pa/i2c/I2SProfiBusStatItems.h"

#include <cstdio>
#include <cstring>

namespace I2SProfiBusStatItems {
namespace {

PTC_STAT Row(int id, const char* name) {
  PTC_STAT row;
  row.code = qint16(id);
  row.group = 0;
  std::strncpy(row.name, name, sizeof row.name - 1);
  row.count = 0;
  row.value1 = 0;
  row.value2 = 0;
  return row;
}

void AddRowIndex(PTC_STAT* item, int row) {
  if (item->values.size() < 9999999) item->values.append(row);
}

}  // namespace

const QList<PTC_STAT>& I2SStatItemTable() {
  static const QList<PTC_STAT> table = {Row(1, "Right"), Row(2, "Left"), Row(3, "Data"), Row(4, "Error"),
                                        Row(-1, "")};
  return table;
}

const PTC_STAT& ProfiBusDelimiterItem() {
  static const PTC_STAT item = Row(2, "SD");
  return item;
}

const QList<PTC_STAT>& ProfiBusFieldItemTable() {
  static const QList<PTC_STAT> table = {Row(3, "LE"),   Row(4, "LEr"), Row(5, "DA"),
                                        Row(6, "SA"),   Row(7, "FC"),  Row(10, "DU"),
                                        Row(11, "FCS"), Row(12, "ED"), Row(-1, "")};
  return table;
}

PTC_STAT* CopyItem(const PTC_STAT& row) {
  auto* copy = new PTC_STAT(row);
  copy->children = nullptr;
  copy->values = QList<int>();
  return copy;
}

void BuildI2STree(QList<PTC_STAT*>& list) {
  const QList<PTC_STAT>& t = I2SStatItemTable();
  for (int channel : {0, 1}) {
    PTC_STAT* entry = CopyItem(t[channel]);
    entry->children = new QList<PTC_STAT*>{CopyItem(t[2])};
    entry->group = 1;
    list.append(entry);
  }
}

void AddI2SValue(QList<PTC_STAT*>& list, int channel, int value, int wordLengthSetting, int row) {
  if (channel < 0 || channel > 1 || channel >= list.size() || !list[channel]->children) return;
  PTC_STAT* entry = list[channel];
  QList<PTC_STAT*>& sub = *entry->children;
  PTC_STAT* found = nullptr;
  // Position 0 is the plain "Data" entry and never matches, so value 0 gets
  // an entry of its own.
  for (int i = 1; i < sub.size() && !found; ++i)
    if (sub[i]->count == value) found = sub[i];
  if (!found) {
    found = CopyItem(I2SStatItemTable()[2]);
    found->count = value;
    std::snprintf(found->name, sizeof found->name, wordLengthSetting <= 8 ? "Data: %02X" : "Data: %04X",
                  value);
    sub.append(found);
    ++entry->group;
    ++entry->value1;
    AddRowIndex(entry, row);
  }
  ++found->value1;
  AddRowIndex(found, row);
}

void AddProfiBusFrame(QList<PTC_STAT*>& list, int delimiter, int row) {
  if (row == 0) row = 1;
  PTC_STAT* found = nullptr;
  for (int i = 1; i < list.size() && !found; ++i)
    if (list[i]->count == delimiter) found = list[i];
  if (!found) {
    if (list.isEmpty()) {
      PTC_STAT* root = CopyItem(Row(1, "ProfiBus"));
      root->value1 = root->value2 = -1;
      list.append(root);
    }
    found = CopyItem(ProfiBusDelimiterItem());
    found->count = delimiter;
    const char* format = nullptr;
    switch (delimiter) {
      case 0x10:
        format = "SD1 (%02X)";
        break;
      case 0x68:
        format = "SD2 (%02X)";
        break;
      case 0xA2:
        format = "SD3 (%02X)";
        break;
      case 0xDC:
        format = "SD4 (%02X)";
        break;
      case 0xE5:
        format = "SC (%02X)";
        break;
      default:
        break;
    }
    if (format) std::snprintf(found->name, sizeof found->name, format, delimiter);
    const QList<PTC_STAT>& fields = ProfiBusFieldItemTable();
    found->children = new QList<PTC_STAT*>{CopyItem(fields[0])};
    for (const PTC_STAT& field : fields) {
      if (field.code == -1) break;
      found->children->append(CopyItem(field));
    }
    std::strncpy((*found->children)[0]->name, "Frame", sizeof found->name - 1);
    list.append(found);
    list[0]->group = qint16(list.size() - 1);
  }
  ++found->value1;
  ++found->value2;
  AddRowIndex(found, row);
}

}  // namespace I2SProfiBusStatItems

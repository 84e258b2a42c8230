#include "pa/capture/PASignalDefaultTables.h"

const PASignalDefaultRow EmmcDefaultTable[] = {
    {"CLK", 39, 0},  {"CMD", 55, 1},     {"DAT0", 48, 2}, {"DAT1", 53, 3}, {"DAT2", 54, 4},
    {"DAT3", 38, 5}, {"DAT4", 49, 6},    {"DAT5", 50, 7}, {"DAT6", 51, 8}, {"DAT7", 52, 9},
    {"DS", 36, 10},  {"RST_n", 255, 20}, {"---", 255, 0}, {"", 255, 0},
};

const PASignalDefaultRow SdDefaultTable[] = {
    {"CLK", 50, 0},  {"CMD", 51, 1},     {"DAT0", 48, 2}, {"DAT1", 49, 3}, {"DAT2", 53, 4},
    {"DAT3", 52, 5}, {"RST_n", 255, 20}, {"---", 255, 0}, {"", 255, 0},
};

const PASignalDefaultRow SdSecondaryDefaultTable[] = {
    {"CLK", 36, 0},  {"CMD", 53, 1},     {"DAT0", 37, 2}, {"DAT1", 38, 3}, {"DAT2", 51, 4},
    {"DAT3", 52, 5}, {"RST_n", 255, 20}, {"---", 255, 0}, {"", 255, 0},
};

namespace {

QString NameInTable(const PASignalDefaultRow* table, int index) {
  for (const PASignalDefaultRow* row = table; row->name[0] != 0; ++row) {
    if (row->index == index) return QString::fromLatin1(row->name);
  }
  return QString();
}

}  // namespace

QString EmmcSignalName(int index) { return NameInTable(EmmcDefaultTable, index); }
QString SdSignalName(int index) { return NameInTable(SdDefaultTable, index); }

QString CustomChannelText(bool emmc) {
  return emmc ? QStringLiteral("MMC channel") : QStringLiteral("SD channel");
}

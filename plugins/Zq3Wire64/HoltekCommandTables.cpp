#include "HoltekCommandTables.h"

namespace holtek {

const char* const kLcdChipNames[kLcdChipCount] = {"HT 1620x", "HT 1621x", "HT 1622x", "HT 1623",
                                                  "HT 1625",  "HT 1626",  "HT 16220x"};

namespace {

const CommandRow kLedRows[] = {
    {0x1FE, 0x000, "(SYS DIS)"},
    {0x1FE, 0x002, "(SYS EN)"},
    {0x1FE, 0x004, "(LED OFF)"},
    {0x1FE, 0x006, "(LED ON)"},
    {0x1FE, 0x010, "(BLINK OFF)"},
    {0x1FE, 0x012, "(BLINK ON)"},
    {0x1F8, 0x020, "(SLAVE MODE)"},
    {0x1F8, 0x028, "(MASTER MODE)"},
    {0x1F8, 0x030, "(RC)"},
    {0x1F8, 0x038, "(EXT CLK)"},
    {0x1F8, 0x040, "(N-MOS and 8 Common Option)"},
    {0x1F8, 0x048, "(N-MOS and 16 Common Option)"},
    {0x1F8, 0x050, "(P-MOS and 8 Common Option)"},
    {0x1F8, 0x058, "(P-MOS and 16 Common Option)"},
    {0x1DE, 0x140, "(PWM 1/16 duty)"},
    {0x1DE, 0x142, "(PWM 2/16 duty)"},
    {0x1DE, 0x144, "(PWM 3/16 duty)"},
    {0x1DE, 0x146, "(PWM 4/16 duty)"},
    {0x1DE, 0x148, "(PWM 5/16 duty)"},
    {0x1DE, 0x14A, "(PWM 6/16 duty)"},
    {0x1DE, 0x14C, "(PWM 7/16 duty)"},
    {0x1DE, 0x14E, "(PWM 8/16 duty)"},
    {0x1DE, 0x150, "(PWM 9/16 duty)"},
    {0x1DE, 0x152, "(PWM 10/16 duty)"},
    {0x1DE, 0x154, "(PWM 11/16 duty)"},
    {0x1DE, 0x156, "(PWM 12/16 duty)"},
    {0x1DE, 0x158, "(PWM 13/16 duty)"},
    {0x1DE, 0x15A, "(PWM 14/16 duty)"},
    {0x1DE, 0x15C, "(PWM 15/16 duty)"},
    {0x1DE, 0x15E, "(PWM 16/16 duty)"},
};

// The LCD chips fall into four tables; one list holds the rows of all of
// them in an order that keeps the order of each, and every row says which
// tables hold it.
enum : uint8_t { k1620 = 1, k1621 = 2, k1622 = 4, k16220 = 8, kAll = 15 };

struct LcdRow {
  CommandRow row;
  uint8_t tables;
};

const LcdRow kLcdRows[] = {
    {{0x1FE, 0x000, "(SYS DIS)"}, kAll},
    {{0x1FE, 0x002, "(SYS EN)"}, kAll},
    {{0x1FE, 0x004, "(LCD OFF)"}, kAll},
    {{0x1FE, 0x006, "(LCD ON)"}, kAll},
    {{0x1FE, 0x008, "(TIMER DIS)"}, kAll},
    {{0x1FE, 0x00A, "(WDT DIS)"}, kAll},
    {{0x1FE, 0x00C, "(TIMER EN)"}, kAll},
    {{0x1FE, 0x00E, "(WDT EN)"}, kAll},
    {{0x1FE, 0x010, "(TONE OFF)"}, kAll},
    {{0x1FE, 0x01A, "(CLR TIMER)"}, k1620 | k1622 | k16220},
    {{0x1FE, 0x012, "(TONE ON)"}, k1621},
    {{0x1F8, 0x018, "(CLR TIMER)"}, k1621},
    {{0x1FC, 0x01C, "(CLR WDT)"}, k1620 | k1621},
    {{0x1F8, 0x028, "(XTAL 32K)"}, k1621},
    {{0x1F8, 0x030, "(RC 256K)"}, k1621},
    {{0x1F8, 0x038, "(EXT 256K)"}, k1621},
    {{0x1FA, 0x040, "(LCD 1/2 bias and 2 Commons Option)"}, k1620 | k1621},
    {{0x1FA, 0x048, "(LCD 1/2 bias and 3 Commons Option)"}, k1620 | k1621},
    {{0x1FA, 0x050, "(LCD 1/2 bias and 4 Commons Option)"}, k1620 | k1621},
    {{0x1FA, 0x042, "(LCD 1/3 bias and 2 Commons Option)"}, k1620 | k1621},
    {{0x1FA, 0x04A, "(LCD 1/3 bias and 3 Commons Option)"}, k1620 | k1621},
    {{0x1FA, 0x052, "(LCD 1/3 bias and 4 Commons Option)"}, k1620 | k1621},
    {{0x1FE, 0x01E, "(CLR WDT)"}, k1622 | k16220},
    {{0x1F8, 0x030, "(RC 32K)"}, k1622},
    {{0x1F8, 0x038, "(EXT 32K)"}, k1622},
    {{0x1C0, 0x080, "(TONE 4K)"}, kAll},
    {{0x1C0, 0x0C0, "(TONE 2K)"}, kAll},
    {{0x1D0, 0x100, "(IRQ DIS)"}, kAll},
    {{0x1D0, 0x110, "(IRQ EN)"}, kAll},
    {{0x1DE, 0x140, "(F1)"}, kAll},
    {{0x1DE, 0x142, "(F2)"}, kAll},
    {{0x1DE, 0x144, "(F4)"}, kAll},
    {{0x1DE, 0x146, "(F8)"}, kAll},
    {{0x1DE, 0x148, "(F16)"}, kAll},
    {{0x1DE, 0x14A, "(F32)"}, kAll},
    {{0x1DE, 0x14C, "(F64)"}, kAll},
    {{0x1DE, 0x14E, "(F128)"}, kAll},
    {{0x1FE, 0x1C0, "(TEST)"}, kAll},
    {{0x1FE, 0x1C6, "(NORMAL)"}, kAll},
};

// The table of an LCD chip index; 0 for indices the dialog does not offer.
uint8_t LcdTable(uint32_t chip) {
  static const uint8_t kTables[kLcdChipCount] = {k1620, k1621, k1622, k1622, k1622, k1622, k16220};
  return chip < kLcdChipCount ? kTables[chip] : 0;
}

}  // namespace

const char* CommandName(uint32_t code, bool lcd, uint32_t lcdChip) {
  const char* name = "";
  code &= 0x1FF;
  if (!lcd) {
    for (const CommandRow& row : kLedRows)
      if ((code & row.mask) == row.value) name = row.name;
    return name;
  }
  const uint8_t table = LcdTable(lcdChip);
  for (const LcdRow& row : kLcdRows)
    if ((row.tables & table) && (code & row.row.mask) == row.row.value) name = row.row.name;
  return name;
}

int RowCount(bool lcd, uint32_t lcdChip) {
  if (!lcd) return int(sizeof kLedRows / sizeof kLedRows[0]);
  int count = 0;
  for (const LcdRow& row : kLcdRows)
    if (row.tables & LcdTable(lcdChip)) ++count;
  return count;
}

}  // namespace holtek

#include "EepromReportLayout.h"

#include "EepromSettings.h"

namespace i2ceeprom {

const int32_t kInitialColumnWidths[kColumnWidthCount] = {125, 125, 125, 125, 40,  40,  40,  40, 40,
                                                         40,  40,  40,  40,  40,  40,  40,  40, 40,
                                                         40,  40,  160, 160, 120, 100, 100, 0};

namespace {

void AddDataColumns(ReportLayout& layout) {
  layout.data = int(layout.titles.size());
  for (int k = 0; k < 16; ++k) layout.titles.push_back("D" + std::to_string(k));
  layout.ascii = int(layout.titles.size());
  layout.titles.push_back("ASCII");
}

}  // namespace

ReportLayout LayoutOf(const _PLUGINCFG* cfg) {
  const uint16_t options = cfg->optionBits;
  ReportLayout layout;
  if (options & kOpt24LCSAny) {
    layout.kind = ReportLayout::k24LCS;
    layout.titles = {"Control Code", "Output Enable", "Command Select", "Device ID", "Address"};
    AddDataColumns(layout);
    layout.titles.push_back("Information");
    return layout;
  }
  const bool highLow = AddressBytesOf(options & kWidthMask) == AddressBytes::kHighLow;
  if (options & (kOpt7Bit | kOpt8Bit)) {
    const bool seven = (options & kOpt7Bit) != 0;
    layout.kind = seven ? (highLow ? ReportLayout::k7BitHighLow : ReportLayout::k7BitWord)
                        : (highLow ? ReportLayout::k8BitHighLow : ReportLayout::k8BitWord);
    layout.titles = {seven ? "Slave Address(7b)" : "Slave Address(8b)", "Read/Write"};
    layout.readWrite = 1;
  } else {
    layout.kind = highLow ? ReportLayout::kControlHighLow : ReportLayout::kControlWord;
    layout.titles = {"Control Code", "Chip Select", "Read/Write"};
    layout.readWrite = 2;
  }
  if (highLow) {
    layout.high = int(layout.titles.size());
    layout.titles.push_back("High Address");
    layout.low = int(layout.titles.size());
    layout.titles.push_back("Low Address");
  } else {
    layout.word = int(layout.titles.size());
    layout.titles.push_back("Word Address");
  }
  AddDataColumns(layout);
  return layout;
}

std::string ColumnList(const _PLUGINCFG* cfg) {
  std::string text = "Clock";
  for (const std::string& title : LayoutOf(cfg).titles) text += "," + title;
  return text;
}

void UpdateColumnWidths(const _PLUGINCFG* cfg, int32_t* widths) {
  const uint16_t options = cfg->optionBits;
  const bool highLow = AddressBytesOf(options & kWidthMask) == AddressBytes::kHighLow;
  auto fill = [widths](int from, int to, int32_t width) {
    for (int k = from; k <= to; ++k) widths[k] = width;
  };
  if (options & kOpt24LCSAny) {
    fill(2, 4, 125);
    fill(5, 20, 40);
    widths[21] = 120;
    widths[22] = 200;
  } else if (options & (kOpt7Bit | kOpt8Bit | kOptWidthVariant)) {
    widths[0] = 150;
    if (highLow) {
      fill(1, 3, 125);
      fill(4, 19, 40);
      widths[20] = 120;
    } else {
      fill(1, 2, 125);
      fill(3, 18, 40);
      widths[19] = 120;
    }
  } else if (highLow) {
    fill(2, 4, 125);
    fill(5, 20, 40);
    widths[21] = 120;
  } else {
    fill(2, 3, 125);
    fill(4, 19, 40);
    widths[20] = 120;
  }
}

}  // namespace i2ceeprom

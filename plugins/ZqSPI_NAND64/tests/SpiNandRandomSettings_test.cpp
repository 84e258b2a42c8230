// Settings words as a damaged or foreign page file may carry them, through
// every entry point that reads them; run under AddressSanitizer and UBSan
// (build-asan) this finds reads outside the tables.
#include <gtest/gtest.h>

#include <random>

#include "SPI_NANDDlgQt.h"
#include "SpiNandTestDecode.h"

namespace {

TEST(SpiNandRandomSettings, DecodeLabelsColumnsAndDialogStayInBounds) {
  SpiNandTestBus bus(2, 1);
  for (uint8_t opcode : {0x0F, 0x03, 0x13, 0xEB, 0xFF, 0x1F}) {
    bus.Select();
    bus.Host(opcode);
    for (int i = 0; i < 6; ++i) bus.Host(uint8_t(0x31 * i + opcode));
    bus.Flash(0xA5, 4);
    bus.Deselect(7);
  }
  std::mt19937 random(7);
  auto word = [&] { return int32_t(random()); };
  for (int round = 0; round < 150; ++round) {
    _PLUGINCFG cfg;
    BindBus(bus, cfg, 0, 0);
    cfg.settings[0].first = word();
    cfg.settings[0].second = word();
    cfg.settings[1].first = word();
    cfg.optionBits = uint16_t(random());
    cfg.displayFormat = int32_t(random() % 8) - 1;
    cfg.flags = uint32_t(random()) & ~PLUGIN_FLAG_VALUE_IS_LIST;
    for (int line = 0; line < 6; ++line)
      spinand::SetChannel(&cfg, line, round % 3 ? int(random() % 8) : word());
    for (int64_t& point : cfg.rangePoints) point = int64_t(random() % uint32_t(bus.capture.End() + 1));
    cfg.sampleRate = round % 5 ? int64_t(random()) : -1;
    const int32_t entries = Analysis(&cfg);
    char text[64];
    for (int32_t i = 0; i + 1 < entries; i += 2) {
      int32_t pair[3] = {2, cfg.resultValues[i], cfg.resultValues[i + 1]};
      cfg.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
      DataConv(&cfg, uint64_t(uintptr_t(pair)), text, sizeof text);
    }
    for (int k = 0; k < 20; ++k) {
      int32_t pair[3] = {2, word(), word()};
      DataConv(&cfg, uint64_t(uintptr_t(pair)), text, int32_t(random() % sizeof text));
    }
    char columns[300];
    GetReportColumnStr(&cfg, columns, int32_t(random() % sizeof columns));
    if (round % 10 == 0) SPI_NANDDlgQt dialog(nullptr, &cfg);
  }
}

}  // namespace

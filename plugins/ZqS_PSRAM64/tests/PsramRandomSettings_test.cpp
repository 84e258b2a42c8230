// Settings words as a damaged or foreign page file may carry them, through
// every entry point that reads them; run under AddressSanitizer and UBSan
// (build-asan) this finds reads outside the record and the tables.
#include <gtest/gtest.h>

#include <random>

#include "PsramTestDecode.h"
#include "S_PSRAMDlgQt.h"

namespace {

TEST(PsramRandomSettings, DecodeLabelsColumnsAndDialogStayInBounds) {
  PsramFolder folder("[CMD],0x00,\n[Latency],2,\n[CMD],0x20,\n[Latency],x,\n");
  PsramTestBus bus;
  std::mt19937 random(7);
  for (int t = 0; t < 6; ++t) {
    bus.Begin();
    for (int i = 0; i < 12; ++i) bus.Clock(uint8_t(random()));
    for (int i = 0; i < 5; ++i) bus.Strobe(uint8_t(random()), 16, 2 + 17 * (i & 1));
    bus.End();
  }
  auto word = [&] { return int32_t(random()); };
  for (int round = 0; round < 150; ++round) {
    _PLUGINCFG cfg;
    BindPsram(bus, cfg);
    cfg.settings[0].first = word();
    cfg.settings[0].second = word();
    cfg.settings[1].first = word();
    cfg.channelsInUse = round % 4 ? int32_t(random() % 24) : word();
    cfg.optionBits = uint16_t(random());
    for (int line = 0; line < 20; ++line)
      psram::SetChannel(&cfg, line, round % 3 ? int(random() % 32) : word());
    for (int64_t& point : cfg.rangePoints) point = int64_t(random() % uint32_t(bus.capture.End() + 1));
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "%s", round % 2 ? "PsramFuzz" : "");
    const int32_t count = Analysis(&cfg);
    char text[64];
    for (int32_t i = 0; i <= count && count > 0; ++i) {
      cfg.flags = 0;
      DataConv(&cfg, uint32_t(cfg.resultValues[i]), text, sizeof text);
    }
    for (int k = 0; k < 20; ++k) {
      int32_t list[3] = {int32_t(random() % 3), word(), word()};
      cfg.flags = PLUGIN_FLAG_VALUE_IS_LIST;
      DataConv(&cfg, uint64_t(uintptr_t(list)), text, int32_t(random() % sizeof text));
      cfg.flags = 0;
      DataConv(&cfg, uint32_t(word()), text, int32_t(random() % sizeof text));
      ChannelName(&cfg, int32_t(random() % 30) - 5, text, int32_t(random() % sizeof text));
    }
    char columns[300];
    GetReportColumnStr(&cfg, columns, int32_t(random() % sizeof columns) + 1);
    if (round % 10 == 0) S_PSRAMDlgQt dialog(nullptr, &cfg);
  }
}

}  // namespace

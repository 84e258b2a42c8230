// The report of the SPI decoder: a status column, N data columns, an ASCII
// and an Information column, one row per N words of one kind (two rows,
// SDI and SDO, when both lines are shown), Idle and latency rows between.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>

#include "CColorPicker.h"
#include "SpiColumnWidths.h"
#include "SpiDecoder.h"
#include "SpiReportRow.h"
#include "SpiSettings.h"
#include "cRptWriter.h"

void SpiDecoder::BuildReport(_PLUGINCFG* cfg) {
  config_ = cfg;
  if (cfg->flags & (1u << 9)) {
    BuildAutomationReport();
    return;
  }
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  cRptWriter writer;
  const int64_t count = times_.Count();
  const int32_t rows = int32_t(std::min<int64_t>(count, std::numeric_limits<int32_t>::max() - 8));
  if (!writer.Open(cfg, rows, false)) return;
  BuildSpiReport(writer);
  reportHandle_ = writer.Close();
}

void SpiDecoder::BuildSpiReport(cRptWriter& writer) {
  _PLUGINCFG* cfg = config_;
  spi::UpgradeSpiSettings(cfg);
  const uint32_t report = spi::ReportWord(cfg);
  const int w = spi::AssemblyWordSize(cfg);
  const int n = std::min(spi::WordsPerRow(cfg), SpiReportRow::kMaxWords);
  const bool hide = (report & spi::kRptHideAsciiInfo) != 0;
  const bool twoLines = !spi::OneDataLine(cfg);

  SpiReportRow::Setup base;
  base.valueEntries = w > 32 ? 2 : 1;
  base.radix = cfg->displayFormat;
  base.flags = cfg->flags;
  base.twoLines = twoLines;
  base.show = spi::ShowDataMode(cfg);
  base.wordsPerRow = n;
  base.hideAsciiInfo = hide;
  SpiReportRow rows[6];
  auto setup = [&](int kind, const char* status, int width) {
    SpiReportRow::Setup s = base;
    s.status = status;
    s.width = width;
    rows[kind].Configure(s, &writer);
  };
  setup(0, (report & spi::kRptShowIdle) ? "Idle" : "", 0);
  setup(1, twoLines ? "SDI" : "Data", w);
  setup(2, "Write", std::min(spi::WriteLength(cfg), 32));
  setup(3, "Lantecy", 1);
  setup(4, "Read", std::min(spi::ReadLength(cfg), 32));
  setup(5, "", 0);
  const int64_t nsPerSample = cfg->sampleRate > 0 ? 1000000000 / cfg->sampleRate : 0;

  char title[64];
  std::snprintf(title, sizeof title, "Status(%d bits data)", w);
  writer.SetColumnTitle(0, title);
  for (int k = 0; k < n; ++k) {
    std::snprintf(title, sizeof title, "D%d", k);
    writer.SetColumnTitle(1 + k, title);
  }
  if (!hide) {
    std::snprintf(title, sizeof title, "ASCII(D0-D%d)", n - 1);
    writer.SetColumnTitle(n + 1, title);
    writer.SetColumnTitle(n + 2, "Information");
  }
  const int first = int((spi::RangeWord(cfg) >> 8) & 0xF);
  const int second = int((spi::RangeWord(cfg) >> 12) & 0xF);
  writer.SetColor(0, CColorPicker::TextColor(first), CColorPicker::BackColor(first));
  writer.SetColor(1, CColorPicker::TextColor(second), CColorPicker::BackColor(second));
  writer.SetColor(2, CColorPicker::TextColor(7), CColorPicker::BackColor(7));
  SetSpiColumnWidths(n, w, hide);
  writer.WriteHeader();

  int64_t count = times_.Count();
  if (count == 0 && !live_) return;
  auto kindAt = [&](int64_t i) {
    const uint32_t k = data_.At(i);
    return int(k < 6 ? k : 5);
  };
  int64_t f = 0;
  int current = 0;
  auto select = [&](int64_t i) {
    current = kindAt(i);
    const int64_t t = times_.At(i);
    const int64_t next = i + 1 < count ? times_.At(i + 1) : t;
    rows[current].Select(t, next - t, nsPerSample);
  };
  if (count > 0) select(0);
  // A row just flushed because it was full: the next row is chosen when
  // its entry is there (live) or not at all (the end of the list).
  bool rowFlushed = false;
  uint32_t entries[5];
  for (;;) {
    if (live_) count = times_.Count();
    // Signed: a list of fewer than two entries must not start the walk.
    if (!(f < count - 2)) {
      if (!live_ || Aborted()) break;
      // Live: wait for the decoder to add entries.
      std::this_thread::yield();
      continue;
    }
    const int64_t d = (count / 1000) * 4;
    config_->progress = int32_t(f / (d != 0 ? d : 1) + 750);
    if (rowFlushed) {
      select(f);
      rowFlushed = false;
    } else if (kindAt(f) != current) {
      rows[current].Flush();
      select(f);
      if (Aborted()) return;
    }
    for (int i = 0; i < 5; ++i) entries[i] = f + i < count ? data_.At(f + i) : 0;
    bool full = false;
    f += rows[current].AddWord(entries, &full);
    if (full) {
      rows[current].Flush();
      rowFlushed = true;
    }
    if (Aborted()) break;
  }
  if (!rowFlushed && count != 2) rows[current].Flush();
}

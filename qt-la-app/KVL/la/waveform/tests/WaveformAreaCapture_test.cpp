#include "la/waveform/tests/WaveformTestStores.h"
#include "la/waveform/WaveformArea.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<WaveformArea> NewArea(FakePageLink* link, int kind) {
  auto area = std::make_unique<WaveformArea>(kind, 16, 4);
  area->SetPageLink(link);
  area->resize(900, 500);
  area->RecalcLayout(true);
  DecoderCatalogue catalogue;
  catalogue.pluginNames = QStringList{"I2C"};
  catalogue.displayNames = QStringList{"I2C"};
  catalogue.libraryPaths = QStringList{"/nonexistent/libI2C.so"};
  catalogue.createHandler = [] { return new FakeWaveformDecoder; };
  area->SetDecoderCatalogue(catalogue);
  return area;
}

void Store(WaveformArea* area, const std::vector<quint64>& times) {
  WfmDataStore* s = area->DataStore();
  s->SetSampleBits(8);
  uchar v = 0;
  for (quint64 t : times) {
    s->AppendSample(t, &v, 1);
    v ^= 1;
  }
}

// A capture freezes the area, the end takes the new data and decodes it
// unless told not to (or on a ziziderov page).
TEST(WaveformAreaCapture, StartFreezesAndStopDecodesTheNewData) {
  struct Case {
    int kind;
    bool ex, runDecode;
    int expectedStarts;
  };
  const Case cases[] = {{1, false, false, 1}, {3, false, false, 0}, {1, true, false, 0}, {1, true, true, 1}};
  for (const Case& c : cases) {
    FakePageLink link;
    auto area = NewArea(&link, c.kind);
    const int row = area->AddProtocolLabel("I2C-1", "I2C");
    area->StartDecode(row);
    auto* decoder = static_cast<FakeWaveformDecoder*>(area->DecoderAt(row));
    ASSERT_NE(decoder, nullptr);
    const int before = decoder->starts;
    area->SetDisplayRange(50000000, 1000);
    area->onStartCapture();
    EXPECT_TRUE(area->IsCapturing());
    EXPECT_FALSE(area->isEnabled());
    area->ReallocateWfmList(false);
    Store(area.get(), {100, 200, 300, 4000});
    if (c.ex)
      area->onStopCaptureEx(c.runDecode);
    else
      area->onStopCapture();
    EXPECT_FALSE(area->IsCapturing()) << c.kind;
    EXPECT_TRUE(area->isEnabled());
    EXPECT_EQ(decoder->starts - before, c.expectedStarts) << c.kind << c.ex << c.runDecode;
    EXPECT_LE(area->DisplayStart(), 4000) << "the view moves back onto the data";
  }
}

TEST(WaveformAreaCapture, ClearAndOscilloscopeStack) {
  FakePageLink link;
  auto area = NewArea(&link, 1);
  Store(area.get(), {1, 2, 3});
  area->AddChannelLabel("A", 0);
  area->onDsoStackInfoUpdate("SN", 2);
  area->onDsoStackInfoUpdate("SN", 3);
  int dso = 0;
  QStringList names;
  for (int r = 0; r < area->LabelCount(); ++r) {
    if (area->Label(r)->type == CHINFO::kDso) {
      ++dso;
      names << area->Label(r)->name;
      EXPECT_EQ(area->Label(r)->channels[0], 4095 + dso);
    }
  }
  EXPECT_EQ(dso, 3);
  EXPECT_EQ(names, (QStringList{"EXT DSO CH1", "EXT DSO CH2", "EXT DSO CH3"}));
  EXPECT_STREQ(area->Label(0)->name, "A");

  QSignalSpy phase(area.get(), &WaveformArea::sig_UpdateDsoStackInfo);
  area->on_SetDsoPhase(-5);
  area->on_SetDsoPhase(1200);
  ASSERT_EQ(phase.count(), 2);
  EXPECT_EQ(phase.at(0).at(0).toLongLong(), 0);
  EXPECT_EQ(phase.at(1).at(0).toLongLong(), 1200);

  area->onClearWaveform();
  EXPECT_EQ(area->DataStore()->Count(), 0);
}

}  // namespace

// The LA page's decoder rows as the protocol trigger pages look them up.
#include <gtest/gtest.h>

#include <cstring>

#include "la/page/LaSubWindow.h"
#include "la/page/LaTrigDecodeSource.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/protocol/GetDecoderSettingDlg.h"

TEST(LaTrigDecodeSource, LabelRowsNameTheirDecoders) {
  LaSubWindow page;
  WaveformArea* area = page.Waveform();
  DecoderCatalogue catalogue;
  catalogue.pluginNames = QStringList{"ZqI2C64", "ZqSPI64"};
  catalogue.displayNames = QStringList{"I2C", "SPI"};
  catalogue.libraryPaths = QStringList{"none", "none"};
  area->SetDecoderCatalogue(catalogue);
  while (area->LabelCount() > 0) area->DeleteLabel(0);
  area->AddChannelLabel("CLK", 0);
  const int a = area->AddProtocolLabel("SPI A", "SPI");
  const int b = area->AddProtocolLabel("SPI B", "ZqSPI64");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // A row that carries its plug-in name itself.
  std::strcpy(area->Label(0)->decoderName, "ZqSPI64");

  LaTrigDecodeSource source(area);
  ASSERT_EQ(source.DecoderEntryCount(), 3);
  EXPECT_EQ(source.DecoderEntryAt(0).labelName, "CLK");
  EXPECT_EQ(source.DecoderEntryAt(0).kind, 0);
  EXPECT_EQ(source.DecoderEntryAt(a).labelName, "SPI A");
  EXPECT_EQ(source.DecoderEntryAt(a).kind, TrigDecodeSource::kDecoderKind);
  EXPECT_EQ(source.DecoderEntryAt(a).decoderName, "ZqSPI64");
  EXPECT_EQ(source.DecoderEntryAt(b).decoderName, "ZqSPI64");
  // The channel row carries the name but is no decoder row.
  EXPECT_EQ(GetDecoderSettingDlg::CountMatchingDecoders("ZqSPI64", &source), 2);
  EXPECT_EQ(source.DecoderEntryAt(9).kind, -1);

  // No decoder is bound before a decode: no configuration to copy.
  unsigned char config[TrigDecodeSource::kDecoderConfigSize];
  std::memset(config, 0xEE, sizeof config);
  EXPECT_FALSE(source.DecoderConfigAt(a, config));
  EXPECT_EQ(config[0], 0xEE);
}

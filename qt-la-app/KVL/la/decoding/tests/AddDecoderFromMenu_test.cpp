// A user adds the I2C decoder to a page holding the simulator's capture the
// way the page offers it: the add button, its "Add Protocol Decode" submenu,
// the protocol picker (typed into, chosen with Return), and the plug-in's
// settings dialog; the new row then carries the decoder's labels.
#include "ModalDriver.h"
#include "ProtocolMenu.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/decoding/tests/SimI2cArea.h"
#include "widgets/ProtocolPickerWidget.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(AddDecoderFromMenu, TheI2cDecoderChosenInTheAddMenuLabelsTheCapture) {
  ASSERT_TRUE(QFileInfo::exists(SimI2cArea::PluginFolder() + "/ZqI2C64.so"))
      << "the build makes ZqI2C64.so with the tests";
  SimI2cArea sim(1400, 600);
  WaveformArea* area = sim.area.get();
  area->AddChannelLabel("SCL", simanalyzer::kI2cScl);
  area->AddChannelLabel("SDA", simanalyzer::kI2cSda);
  area->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(area));

  QMenu* menu = area->AddMenu();
  ASSERT_NE(menu, nullptr);
  QMenu* protocols = ProtocolSubmenu(menu);
  ASSERT_NE(protocols, nullptr) << "the I2C plug-in is installed";
  auto* picker = protocols->findChild<ProtocolPickerWidget*>();
  ASSERT_NE(picker, nullptr);

  Disarm menuSteps, dialogStep;
  ProtocolChoice choice;
  ChooseProtocolWithKeys(
      menuSteps.armed, menu, protocols, picker->SearchField(), "i2",
      [picker] { return picker->CurrentProtocol(); }, &choice);
  // The plug-in asks for its settings before the first decode.
  bool settingsAsked = false;
  WhenModalShown(
      [&](QWidget* dialog) {
        settingsAsked = true;
        if (QAbstractButton* ok = FindButton(dialog, "m_bnOK"))
          ok->click();
        else
          dialog->close();
      },
      dialogStep.armed, 3000);

  auto* addButton = area->findChild<QPushButton*>("bnAddLabel");
  ASSERT_NE(addButton, nullptr);
  QTest::mouseClick(addButton, Qt::LeftButton);

  EXPECT_TRUE(choice.pickerOpened);
  EXPECT_EQ(choice.chosen, "I2C") << "typing narrowed the list to I2C";
  ASSERT_TRUE(settingsAsked);
  EXPECT_FALSE(menu->isVisible());
  ASSERT_EQ(area->LabelCount(), 3);
  const CHINFO* row = area->Label(2);
  EXPECT_EQ(row->type, CHINFO::kProtocol);
  EXPECT_EQ(QString::fromUtf8(row->name), "BUS_I2C");
  EXPECT_EQ(QString::fromLatin1(row->decoderDisplayName), "I2C");
  EXPECT_TRUE(area->IsLabelSelected(2));

  ASSERT_TRUE(QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000));
  auto* decoder = qobject_cast<LaWaveformDecoder*>(area->DecoderAt(2));
  ASSERT_NE(decoder, nullptr);
  ASSERT_TRUE(decoder->HasResults());
  EXPECT_EQ(area->GetDecodeDisplayNames(), QStringList{"BUS_I2C(I2C)"});
  ASSERT_NE(decoder->ReportModel(), nullptr);
  EXPECT_GT(decoder->ReportModel()->rowCount(), 0);

  // The row's labels are the traffic on the wires.
  const std::vector<I2cTruthItem> truth = sim.Items();
  ASSERT_GT(truth.size(), 20u);
  uint count = 0;
  const uchar* format = decoder->ResultFormatBytes(&count);
  ASSERT_NE(format, nullptr);
  std::vector<I2cTruthItem> labels;
  for (uint pos = 0; pos < count && (format[pos] & 0x1F); pos += format[pos] & 0x1F) {
    if (format[pos] & 0x20) continue;  // idle
    labels.push_back({decoder->ResultTime(pos) / sim.psPerSample, decoder->ResultDisplay(pos).text});
  }
  ASSERT_EQ(labels.size(), truth.size());
  for (size_t i = 0; i < truth.size(); ++i) {
    EXPECT_EQ(labels[i].text, truth[i].text) << i;
    EXPECT_EQ(labels[i].sample, truth[i].sample) << i;
  }

  // With QRX_ADD_DECODER_IMAGE set, the area zoomed onto the first frame
  // is saved there for a look.
  const QString out = qEnvironmentVariable("QRX_ADD_DECODER_IMAGE");
  if (!out.isEmpty()) {
    size_t end = 0;
    while (end < truth.size() && truth[end].text != "P") ++end;
    const qint64 from = qint64(truth[0].sample * sim.psPerSample) - 20000000;
    const qint64 to = qint64(truth[qMin(end, truth.size() - 1)].sample * sim.psPerSample) + 20000000;
    area->SetDisplayRange(from, to - from);
    EXPECT_TRUE(area->grab().toImage().save(out));
  }
}

}  // namespace

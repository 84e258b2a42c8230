// SPI NAND and serial PSRAM captures as a user meets them: in an LA page of
// the program, decoded by the plug-ins chosen as protocol rows, saved as page
// files and opened again. With QRX_SERIAL_MEMORY_PAGES naming a folder the
// page files are kept there, to be opened in QRX.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QReadLocker>
#include <QTest>
#include <functional>

#include "LineCaptureStore.h"
#include "ModalDriver.h"
#include "PsramTestBus.h"
#include "SpiNandTestBus.h"
#include "app/tests/PageWindowFixture.h"
#include "la/decoding/LaDecoderCatalogue.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

namespace {

// Labels of a decoded row in time order, idle items left out.
QStringList RowLabels(WaveformArea* area, int row, int limit) {
  auto* decoder = qobject_cast<LaWaveformDecoder*>(area->DecoderAt(row));
  QStringList labels;
  if (!decoder || !decoder->HasResults()) return labels;
  uint count = 0;
  const uchar* format = decoder->ResultFormatBytes(&count);
  for (uint pos = 0; format && pos < count && (format[pos] & 0x1F) && labels.size() < limit;
       pos += format[pos] & 0x1F) {
    if (format[pos] & 0x20) continue;
    labels << decoder->ResultDisplay(pos).text;
  }
  return labels;
}

class SerialMemoryPages : public PageWindowTest {
 protected:
  QString PagePath(const QString& name) const {
    const QString keep = qEnvironmentVariable("QRX_SERIAL_MEMORY_PAGES");
    return keep.isEmpty() ? folder.file(name) : QDir(keep).filePath(name);
  }
  QMdiSubWindow* SubOf(VirtualSubWindow* page) const {
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
      if (sub->widget() == page) return sub;
    return nullptr;
  }
  // A new LA page holding the capture, one channel row per bus line.
  LaSubWindow* PageWith(const LineCapture& capture, const QStringList& lines, qint64 rate) {
    window->onAddLA_triggered();
    auto* la = qobject_cast<LaSubWindow*>(activePage());
    if (!la) return nullptr;
    WaveformArea* area = la->Waveform();
    // The plug-ins of this build, whatever folder the test runs in.
    area->SetDecoderCatalogue(ScanDecoderCatalogue(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64",
                                                   folder.file("DecodeEnv.zqr")));
    while (area->LabelCount() > 0) area->DeleteLabel(0);
    for (int i = 0; i < lines.size(); ++i) area->AddChannelLabel(lines[i], i);
    la->SampleRateHz = rate;
    area->onClearWaveform();
    area->ReallocateWfmList(false);
    const quint64 ps = quint64(1000000000000LL / rate);
    {
      QWriteLocker lock(&area->DataStore()->lock);
      FillStore(*area->DataStore(), capture, ps);
    }
    area->OnCaptureStored();
    area->RecalcLayout(true);
    area->SetDisplayRange(0, qint64(std::min<int64_t>(capture.End(), 3000)) * qint64(ps));
    return la;
  }
  // A protocol row decoded after its dialog was answered by answer.
  int Decode(WaveformArea* area, const QString& name, const QString& decoder,
             const std::function<void(QWidget*)>& answer) {
    const int row = area->AddProtocolLabel(name, decoder);
    if (row < 0) return row;
    auto armed = std::make_shared<bool>(true);
    WhenModalShown(answer, armed, 3000);
    area->StartDecode(row);
    *armed = false;
    if (!QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000)) return -1;
    return row;
  }
  // Saves the page, opens the file as a new page and decodes its capture
  // there with a new row of the same decoder.
  void SaveAndReopen(LaSubWindow* la, const QString& name, const QString& decoder,
                     const std::function<void(QWidget*)>& answer, const QStringList& expected, int row) {
    const QString file = PagePath(name);
    ASSERT_TRUE(window->RunSaveJob(la, file, SubOf(la), QString()));
    bool loaded = false;
    window->LoadFile(file, window->PageCount(), &loaded);
    ASSERT_TRUE(loaded);
    auto* reopened = qobject_cast<LaSubWindow*>(activePage());
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, la);
    WaveformArea* area = reopened->Waveform();
    ASSERT_GT(area->LabelCount(), row);
    EXPECT_EQ(area->Label(row)->type, CHINFO::kProtocol);
    const int again = Decode(area, "again", decoder, answer);
    ASSERT_GT(again, row);
    EXPECT_EQ(RowLabels(area, again, expected.size()), expected);
  }
};

TEST_F(SerialMemoryPages, SpiNandCaptureDecodesSavesAndReopens) {
  ASSERT_TRUE(QFileInfo::exists(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqSPI_NAND64.so"))
      << "the build makes ZqSPI_NAND64.so with the tests";
  SpiNandTestBus bus(20, 1);  // the flash drives 10 ns after SCK falls
  bus.Idle(100);
  for (int poll = 0; poll < 3; ++poll) {
    bus.Select();
    bus.Host(0x0F);
    bus.Host(0xC0);
    bus.Flash(poll == 2 ? 0x00 : 0x01);
    bus.Deselect(200);
  }
  bus.Select();
  bus.Host(0x13);
  bus.Host(0x000005, 1, 24);
  bus.Deselect(200);
  bus.Select();
  bus.Host(0x03);
  bus.Host(0x0000, 1, 16);
  bus.Host(0x00);
  for (char c : std::string("SPI NAND page")) bus.Flash(uint8_t(c));
  bus.Deselect(200);
  bus.Finish();
  LaSubWindow* la =
      PageWith(bus.capture, {"CS#", "SCK", "SI/SO0", "SO/SO1", "WP/SO2", "HOLD#/SO3"}, 100000000);
  ASSERT_NE(la, nullptr);
  WaveformArea* area = la->Waveform();
  QString title;
  const auto answer = [&](QWidget* dialog) {
    title = dialog->windowTitle();
    dialog->findChild<QComboBox*>("m_cbVendor")->setCurrentText("Winbond");
    dialog->findChild<QComboBox*>("m_cbReadMode")->setCurrentText("Buffer Read");
    QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
  };
  const int row = Decode(area, "NAND", "SPI NAND", answer);
  ASSERT_GE(row, 0);
  EXPECT_EQ(title, "SPI NAND Settings");
  const QStringList expected = {"(0F)RDSR", "(C0)SR-3", "01", "(0F)RDSR", "(C0)SR-3", "01",
                                "(0F)RDSR", "(C0)SR-3", "00", "(13)PDR",  "000005",   "(03)Read",
                                "0000",     "00",       "53", "50"};
  EXPECT_EQ(RowLabels(area, row, expected.size()), expected);
  auto* decoder = qobject_cast<LaWaveformDecoder*>(area->DecoderAt(row));
  ASSERT_NE(decoder, nullptr);
  ASSERT_NE(decoder->ReportModel(), nullptr);
  EXPECT_GT(decoder->ReportModel()->rowCount(), 3);
  SaveAndReopen(la, "spinand.KWF", "SPI NAND", answer, expected, row);
}

TEST_F(SerialMemoryPages, PsramCaptureDecodesSavesAndReopens) {
  ASSERT_TRUE(QFileInfo::exists(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqS_PSRAM64.so"))
      << "the build makes ZqS_PSRAM64.so with the tests";
  PsramTestBus bus(10);
  bus.Wait(50);
  bus.Begin();
  bus.Clock(0x00);  // Sync Read, latency 5
  for (uint32_t b : {0x00u, 0x00u, 0x12u, 0x34u}) bus.Clock(b);
  for (int i = 0; i < 5; ++i) bus.Clock(0);
  for (char c : std::string("PSRAM")) bus.Strobe(uint8_t(c));
  bus.End(100);
  bus.Begin();
  bus.Clock(0xFF);
  bus.End(100);
  bus.Finish();
  QStringList lines = {"CS", "CLK", "DQS1"};
  for (int i = 0; i < 8; ++i) lines << QString("D%1").arg(i);
  LaSubWindow* la = PageWith(bus.capture, lines, 200000000);
  ASSERT_NE(la, nullptr);
  WaveformArea* area = la->Waveform();
  const auto answer = [&](QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
  };
  const int row = Decode(area, "PSRAM", "Serial PSRAM", answer);
  ASSERT_GE(row, 0);
  const QStringList expected = {"Sync Read(00)",   "00",         "00", "12", "34", "Latency-02", "Latency-03",
                                "Latency-04",      "Latency-05", "50", "53", "52", "41",         "4D",
                                "Global Reset(FF)"};
  EXPECT_EQ(RowLabels(area, row, expected.size()), expected);
  SaveAndReopen(la, "psram.KWF", "Serial PSRAM", answer, expected, row);
}

}  // namespace

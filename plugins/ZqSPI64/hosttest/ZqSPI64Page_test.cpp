// The SPI decode in the program: an LA page on the simulated analyzer
// captures with Go through the real run library, the SPI decoder is added
// from the waveform area's add menu (the protocol picker, then the plug-in's
// settings dialog set to "4 Wire-SPI" on the wires the simulator drives),
// and the decoded row's labels and the page's report view must carry the
// bytes the simulator put on the wires, at the samples they began.
#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QReadLocker>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "CaptureEngine.h"
#include "ModalDriver.h"
#include "decode/DecoderRegistry.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ProtocolPickerWidget.h"
#include "widgets/ZqTableView.h"

namespace {

QString BinFolder() {
  const QByteArray bin = qgetenv("QRX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : QString::fromLocal8Bit(bin);
}

bool WaitFor(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}

// Runs step from the event loop once ready() holds (polled every 10 ms, for
// at most 5 s); a step that never gets ready closes every popup so that the
// test fails instead of hanging in a menu. Clearing *armed withdraws it.
void WhenReady(std::shared_ptr<bool> armed, std::function<bool()> ready, std::function<void()> step,
               int attemptsLeft = 500) {
  QTimer::singleShot(10, [=]() {
    if (!*armed) return;
    if (ready()) {
      step();
    } else if (attemptsLeft > 0) {
      WhenReady(armed, ready, step, attemptsLeft - 1);
    } else {
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
  });
}

struct Disarm {
  std::shared_ptr<bool> armed = std::make_shared<bool>(true);
  ~Disarm() { *armed = false; }
};

QMenu* ProtocolSubmenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (a->menu() && a->text() == "Add Protocol Decode") return a->menu();
  }
  return nullptr;
}

// Sets a channel spin box of the dialog (its text is the host's channel
// name, such as " A2").
void SetSpin(QWidget* dialog, const char* name, int value) {
  if (auto* box = dialog->findChild<QSpinBox*>(name)) box->setValue(value);
}

class SpiPageDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo::exists(BinFolder() + "/plugin/x64/ZqSPI64.so")) GTEST_SKIP() << "ZqSPI64.so is not built";
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit());
    qputenv("ZQ_SIMULATED_ANALYZERS", "1");
    qputenv("ZQ_SLEEP_SCALE", "0");
    qputenv("ZQ_IPC_NAMESPACE",
            QByteArray("lapage-spi-") + QByteArray::number(QCoreApplication::applicationPid()));
    // The plug-ins the build makes beside the program.
    SetDecoderPluginFolder(BinFolder() + "/plugin/x64/");
    ClearDecoderRegistry();
    SetDeviceLibraryFolder(BinFolder());
    ASSERT_TRUE(InitDeviceLibrary());
    if (QueryDeviceCount() < 1 || !ConnectDeviceSlot(&slot_, 0, 0, DeviceFamily))
      GTEST_SKIP() << "the run library does not offer the simulated analyzer";
    page_ = std::make_unique<LaSubWindow>();
    page_->SlotNumber[0] = int(slot_);
    page_->SlotCount = 1;
    page_->Capture()->SetCommandSettleMs(0);
    page_->Capture()->ApplyMemoryDepth(1ll << 20);
    page_->RefreshModelId(true);
    page_->InitPage();
    page_->resize(1400, 520);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
  }
  void TearDown() override {
    page_.reset();
    if (slot_ != kNoDeviceSlot) DisconnectDeviceSlot(slot_, true);
    CloseDeviceLibrary();
    SetDeviceLibraryFolder(QString());
    ClearDecoderRegistry();
    SetDecoderPluginFolder(QString());
    for (const char* name : {"ZQ_SIMULATED_ANALYZERS", "ZQ_SLEEP_SCALE", "ZQ_IPC_NAMESPACE"}) qunsetenv(name);
  }
  LaToolBarForm* form() const { return page_->ToolBar()->Form(); }
  bool idle() const {
    return !page_->IsCapturing() && !page_->Capture()->IsRunning() && form()->bnLaStart->isVisible();
  }

  QTemporaryDir home_;
  uint32_t slot_ = kNoDeviceSlot;
  std::unique_ptr<LaSubWindow> page_;
};

// The simulator's SPI words: MOSI/MISO bytes with the sample of each
// word's first rising clock edge inside CS low.
struct SpiTruthWord {
  quint64 sample;
  QString text;
  uint8_t mosi;
  uint8_t miso;
};

std::vector<SpiTruthWord> SpiTruthWords(const simanalyzer::SampleTruth& truth, size_t sampleLimit) {
  std::vector<SpiTruthWord> words;
  const uint32_t clock = 1u << simanalyzer::kSpiClock, select = 1u << simanalyzer::kSpiSelect;
  int bits = 0;
  size_t k = 0;
  quint64 start = 0;
  const size_t end = std::min(truth.samples.size(), sampleLimit);
  for (size_t i = 1; i < end && k < truth.spiMosi.size(); ++i) {
    const uint32_t now = truth.samples[i], before = truth.samples[i - 1];
    if (now & select) {
      bits = 0;
      continue;
    }
    if ((now & clock) && !(before & clock)) {
      if (bits == 0) start = i;
      if (++bits == 8) {
        words.push_back({start, QString::asprintf("%02X/%02X", truth.spiMosi[k], truth.spiMiso[k]),
                         truth.spiMosi[k], truth.spiMiso[k]});
        ++k;
        bits = 0;
      }
    }
  }
  return words;
}

TEST_F(SpiPageDecode, CaptureAddSpiFromTheMenuAndSeeTheTrafficLabelledAndReported) {
  ASSERT_TRUE(form()->bnLaStart->isVisible() && form()->bnLaStart->isEnabled());
  QTest::mouseClick(form()->bnLaStart, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  ASSERT_GT(page_->SampleCount(), 0);

  WaveformArea* area = page_->Waveform();
  const int channelRows = area->LabelCount();
  QMenu* menu = area->AddMenu();
  ASSERT_NE(menu, nullptr);
  QMenu* protocols = ProtocolSubmenu(menu);
  ASSERT_NE(protocols, nullptr);
  auto* picker = protocols->findChild<ProtocolPickerWidget*>();
  ASSERT_NE(picker, nullptr);

  Disarm menuSteps, dialogStep;
  bool typed = false;
  WhenReady(
      menuSteps.armed, [&] { return QApplication::activePopupWidget() == menu; },
      [&] {
        for (int k = 0; k < menu->actions().size() && menu->activeAction() != protocols->menuAction(); ++k)
          QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
      });
  WhenReady(
      menuSteps.armed,
      [&] { return QApplication::activePopupWidget() == protocols && protocols->isVisible(); },
      [&] {
        QWidget* focus = QApplication::focusWidget();
        if (focus != picker->SearchField()) {
          protocols->close();
          menu->close();
          return;
        }
        QTest::keyClicks(focus, "sp");
        typed = picker->CurrentProtocol() == "SPI";
        QTest::keyClick(focus, Qt::Key_Return);
      });
  // The plug-in's dialog: "4 Wire-SPI" on the simulator's wires.
  bool settingsAsked = false;
  QString title;
  WhenModalShown(
      [&](QWidget* dialog) {
        settingsAsked = true;
        title = dialog->windowTitle();
        if (auto* type = dialog->findChild<QComboBox*>("m_CB_SPITYPE")) type->setCurrentIndex(0);
        SetSpin(dialog, "m_SP_SCK", simanalyzer::kSpiClock);
        // The mode pages all stay in the dialog; the shown one is edited.
        QWidget* page = dialog;
        for (QWidget* w : dialog->findChildren<QWidget*>())
          if (w->windowTitle() == "IDD_SPIDLG_4WIRE" && w->isVisible()) page = w;
        SetSpin(page, "m_SP_SS", simanalyzer::kSpiSelect);
        SetSpin(page, "m_SP_MOSI", simanalyzer::kSpiMosi);
        SetSpin(page, "m_SP_MISO", simanalyzer::kSpiMiso);
        if (QAbstractButton* ok = FindButton(dialog, "m_bnOK"))
          ok->click();
        else
          dialog->close();
      },
      dialogStep.armed, 3000);

  auto* addButton = area->findChild<QPushButton*>("bnAddLabel");
  ASSERT_NE(addButton, nullptr);
  QTest::mouseClick(addButton, Qt::LeftButton);
  EXPECT_TRUE(typed) << "typing narrowed the list to SPI";
  ASSERT_TRUE(settingsAsked);
  EXPECT_EQ(title, "SPI Settings");
  ASSERT_EQ(area->LabelCount(), channelRows + 1);
  int row = -1;
  for (int r = 0; r < area->LabelCount(); ++r)
    if (area->Label(r)->type == CHINFO::kProtocol) row = r;
  ASSERT_GE(row, 0);
  EXPECT_EQ(QString::fromLatin1(area->Label(row)->decoderDisplayName), "SPI");
  auto* decoder = qobject_cast<LaWaveformDecoder*>(area->DecoderAt(row));
  ASSERT_NE(decoder, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !area->IsDecodeRunning() && decoder->HasResults(); }));

  // The simulator's ground truth for the page's capture.
  const quint64 rate = quint64(page_->SampleRate());
  ASSERT_GT(rate, 0u);
  const quint64 psPerSample = 1000000000000ull / rate;
  // The simulator draws I2C, then SPI traffic from one random sequence,
  // so the SPI bytes depend on the capture length it was asked for: take
  // the length whose wires match the page's stored records.
  WfmDataStore* store = area->DataStore();
  QReadLocker lock(&store->lock);
  const quint64 stored = store->TimeStampAt(store->Count() - 1) / psPerSample + 1;
  simanalyzer::SampleTruth truth;
  bool matched = false;
  for (quint64 samples :
       {stored, stored + 1, stored * 2, quint64(1) << 20, quint64(1) << 21, quint64(1) << 19}) {
    simanalyzer::CaptureSettings settings;
    settings.sampleRateHz = rate;
    settings.channelMask = 0xFF;
    settings.channelWidth = 8;
    settings.sampleCount = samples;
    truth = simanalyzer::CaptureEngine::capture(settings, 1);
    const uint32_t wires = 0x3Cu;  // SPI clock, MOSI, MISO, select
    matched = true;
    for (qint64 i = 0; i < store->Count() && matched; ++i) {
      const quint64 at = store->TimeStampAt(i) / psPerSample;
      matched = at < truth.samples.size() && (truth.samples[at] & wires) == (store->SampleAt(i)[0] & wires);
    }
    if (matched) break;
  }
  ASSERT_TRUE(matched) << "no simulator capture length gives the stored wires";
  // Words whose last edge the page kept.
  const std::vector<SpiTruthWord> expected = SpiTruthWords(truth, stored);
  ASSERT_GT(expected.size(), 20u);

  // Labels: one "MOSI/MISO" label per word at its first clock edge.
  uint count = 0;
  const uchar* format = decoder->ResultFormatBytes(&count);
  ASSERT_NE(format, nullptr);
  std::vector<std::pair<quint64, QString>> labels;
  for (uint pos = 0; pos < count && (format[pos] & 0x1F); pos += format[pos] & 0x1F) {
    if (format[pos] & 0x20) continue;  // idle
    labels.push_back({decoder->ResultTime(pos) / psPerSample, decoder->ResultDisplay(pos).text});
  }
  ASSERT_EQ(labels.size(), expected.size());
  int mismatches = 0;
  for (size_t i = 0; i < expected.size() && mismatches < 10; ++i) {
    EXPECT_EQ(labels[i].second, expected[i].text) << i;
    EXPECT_EQ(labels[i].first, expected[i].sample) << i;
    mismatches += labels[i].second != expected[i].text || labels[i].first != expected[i].sample;
  }

  // The report view: SDI and SDO rows with the words, Idle rows between
  // the frames.
  ZqTableView* report = page_->ReportView();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisible());
  ASSERT_EQ(report->Model(), decoder->ReportModel());
  QAbstractItemModel* model = report->Model();
  ASSERT_GT(model->rowCount(), 2);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Status(8 bits data)");
  std::vector<uint8_t> sdi, sdo;
  int idles = 0;
  for (int r = 0; r < model->rowCount(); ++r) {
    const QString status = model->index(r, 1).data().toString().trimmed();
    if (status == "Idle") {
      ++idles;
      continue;
    }
    std::vector<uint8_t>& into = status == "SDI" ? sdi : sdo;
    for (int c = 2; c < model->columnCount(); ++c) {
      const QString cell = model->index(r, c).data().toString().trimmed();
      if (cell.size() != 2) break;
      into.push_back(uint8_t(cell.toUInt(nullptr, 16)));
    }
  }
  std::vector<uint8_t> mosi, miso;
  for (const SpiTruthWord& w : expected) {
    mosi.push_back(w.mosi);
    miso.push_back(w.miso);
  }
  EXPECT_EQ(sdi, mosi);
  EXPECT_EQ(sdo, miso);
  // Frames of two words, each closed by an Idle row but the last: the walk
  // ends two entries before the end of the list, where that Idle lies.
  EXPECT_EQ(idles, int(expected.size() + 1) / 2 - 1);
}

}  // namespace

// A new user's first decode: an LA page on the simulated analyzer captures
// with Go through the real run library, the I2C decoder is added from the
// waveform area's add menu (the protocol picker, then the plug-in's settings
// dialog with SCL and SDA set to the wires the simulator drives), and the
// decoded row must carry the traffic the simulator put on the wires while
// the page's report view lists the decoder's report.
#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QReadLocker>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "ProtocolMenu.h"
#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "core/EnvSettings.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/zQDataStream.h"
#include "decode/DecoderRegistry.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/decoding/tests/SimI2cArea.h"
#include "la/files/BatchConvertParam.h"
#include "la/files/BatchConvertThread.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"
#include "pages/SAVE_AS_OPTION.h"
#include "widgets/ProtocolPickerWidget.h"
#include "widgets/ZqDrawItemDelegate.h"
#include "widgets/ZqTableView.h"

namespace {

// Qt's warnings while the road runs; a new user's capture and decode must
// print none. The offscreen platform's notes on what it cannot do (raise,
// grab the keyboard, size hints) are not the program's.
QStringList& QtWarnings() {
  static QStringList warnings;
  return warnings;
}

void CollectQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  if (text.startsWith("This plugin does not support")) return;
  QtWarnings() << text;
}

class LaPageI2CDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    QtWarnings().clear();
    previousHandler_ = qInstallMessageHandler(CollectQtWarnings);
    const QString bin = SimulatedAnalyzerSession::BinFolder();
    ASSERT_TRUE(QFileInfo::exists(bin + "/plugin/x64/ZqI2C64.so"))
        << "the build makes ZqI2C64.so with the tests";
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    // The plug-ins the build makes beside the program.
    SetDecoderPluginFolder(bin + "/plugin/x64/");
    ClearDecoderRegistry();
    ASSERT_TRUE(sim_.Start());
    page_ = std::make_unique<LaSubWindow>();
    page_->SlotNumber[0] = int(sim_.Slot());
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
    qInstallMessageHandler(previousHandler_);
    EXPECT_TRUE(QtWarnings().isEmpty()) << QtWarnings().join("\n").toStdString();
    ClearDecoderRegistry();
    SetDecoderPluginFolder(QString());
  }
  LaToolBarForm* form() const { return page_->ToolBar()->Form(); }
  bool idle() const {
    return !page_->IsCapturing() && !page_->Capture()->IsRunning() && form()->bnLaStart->isVisible();
  }

  QtMessageHandler previousHandler_ = nullptr;
  QTemporaryDir home_;
  SimulatedAnalyzerSession sim_;
  std::unique_ptr<LaSubWindow> page_;
};

TEST_F(LaPageI2CDecode, CaptureAddI2cFromTheMenuAndSeeTheTrafficLabelledAndReported) {
  // Go, and the capture lands in the page.
  ASSERT_TRUE(form()->bnLaStart->isVisible() && form()->bnLaStart->isEnabled());
  QTest::mouseClick(form()->bnLaStart, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return idle(); }));
  auto* progress = page_->findChild<QProgressBar*>("pbCaptureProgress");
  ASSERT_NE(progress, nullptr);
  ASSERT_EQ(progress->format(), "Capture Finished!!");
  ASSERT_GT(page_->SampleCount(), 0);

  WaveformArea* area = page_->Waveform();
  const int channelRows = area->LabelCount();
  ASSERT_GT(channelRows, simanalyzer::kI2cSda);

  QMenu* menu = area->AddMenu();
  ASSERT_NE(menu, nullptr);
  QMenu* protocols = ProtocolSubmenu(menu);
  ASSERT_NE(protocols, nullptr) << "the page's area offers the installed decoders";
  auto* picker = protocols->findChild<ProtocolPickerWidget*>();
  ASSERT_NE(picker, nullptr);

  Disarm menuSteps, dialogStep;
  ProtocolChoice choice;
  ChooseProtocolWithKeys(
      menuSteps.armed, menu, protocols, picker->SearchField(), "i2",
      [picker] { return picker->CurrentProtocol(); }, &choice);
  // The plug-in's dialog: the clock and data channels are the simulator's.
  bool settingsAsked = false;
  int sclShown = -1, sdaShown = -1;
  WhenModalShown(
      [&](QWidget* dialog) {
        settingsAsked = true;
        TypeInto(dialog, "spSCL", simanalyzer::kI2cScl);
        TypeInto(dialog, "spSDA", simanalyzer::kI2cSda);
        sclShown = SpinValue(dialog, "spSCL");
        sdaShown = SpinValue(dialog, "spSDA");
        if (QAbstractButton* ok = FindButton(dialog, "m_bnOK"))
          ok->click();
        else
          dialog->close();
      },
      dialogStep.armed, 3000);

  auto* addButton = area->findChild<QPushButton*>("bnAddLabel");
  ASSERT_NE(addButton, nullptr);
  ASSERT_TRUE(addButton->isEnabled());
  QTest::mouseClick(addButton, Qt::LeftButton);

  EXPECT_TRUE(choice.pickerOpened);
  EXPECT_EQ(choice.chosen, "I2C") << "typing narrowed the list to I2C";
  ASSERT_TRUE(settingsAsked);
  EXPECT_EQ(sclShown, simanalyzer::kI2cScl);
  EXPECT_EQ(sdaShown, simanalyzer::kI2cSda);
  ASSERT_EQ(area->LabelCount(), channelRows + 1);
  int row = -1;
  for (int r = 0; r < area->LabelCount(); ++r) {
    if (area->Label(r)->type == CHINFO::kProtocol) row = r;
  }
  ASSERT_GE(row, 0);
  EXPECT_EQ(QString::fromLatin1(area->Label(row)->decoderDisplayName), "I2C");
  // The new row is at the end of the channel rows, which do not all fit:
  // the list has scrolled to it.
  QScrollBar* rows = nullptr;
  for (QScrollBar* bar : area->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (!rows && bar->orientation() == Qt::Vertical) rows = bar;
  ASSERT_NE(rows, nullptr);
  EXPECT_GT(rows->maximum(), 0);
  EXPECT_EQ(rows->value(), rows->maximum());

  auto* decoder = qobject_cast<LaWaveformDecoder*>(area->DecoderAt(row));
  ASSERT_NE(decoder, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !area->IsDecodeRunning() && decoder->HasResults(); }));

  // The simulator's ground truth for the page's first capture: the same
  // engine with the rate and length the capture used.
  const quint64 rate = quint64(page_->SampleRate());
  ASSERT_GT(rate, 0u);
  const quint64 psPerSample = 1000000000000ull / rate;
  quint64 lastTime = 0;
  {
    WfmDataStore* store = area->DataStore();
    QReadLocker lock(&store->lock);
    lastTime = store->TimeStampAt(store->Count() - 1);
  }
  simanalyzer::CaptureSettings settings;
  settings.sampleRateHz = rate;
  settings.channelMask = 0xFF;
  settings.channelWidth = 8;
  settings.sampleCount = lastTime / psPerSample + 1;
  const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(settings, 1);
  const std::vector<I2cTruthItem> expected = I2cTruthItems(truth);
  ASSERT_GT(expected.size(), 20u);

  uint count = 0;
  const uchar* format = decoder->ResultFormatBytes(&count);
  ASSERT_NE(format, nullptr);
  std::vector<I2cTruthItem> labels;
  for (uint pos = 0; pos < count && (format[pos] & 0x1F); pos += format[pos] & 0x1F) {
    if (format[pos] & 0x20) continue;  // idle
    labels.push_back({decoder->ResultTime(pos) / psPerSample, decoder->ResultDisplay(pos).text});
  }
  ASSERT_EQ(labels.size(), expected.size());
  int mismatches = 0;
  for (size_t i = 0; i < expected.size() && mismatches < 10; ++i) {
    EXPECT_EQ(labels[i].text, expected[i].text) << i;
    EXPECT_EQ(labels[i].sample, expected[i].sample) << i;
    mismatches += labels[i].text != expected[i].text || labels[i].sample != expected[i].sample;
  }
  // Every frame is a write to the simulator's target, all acknowledged.
  std::vector<uint8_t> data;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].text == "S") {
      ASSERT_LT(i + 3, labels.size());
      EXPECT_EQ(labels[i + 1].text,
                "Addr(7b):" + QString("%1").arg(truth.i2cAddress, 2, 16, QChar('0')).toUpper());
      EXPECT_EQ(labels[i + 2].text, "Wr");
      EXPECT_EQ(labels[i + 3].text, "A");
      i += 3;
    } else if (labels[i].text != "A" && labels[i].text != "P") {
      data.push_back(uint8_t(labels[i].text.toUInt(nullptr, 16)));
    }
    EXPECT_NE(labels[i].text, "N") << i;
  }
  ASSERT_LE(data.size(), truth.i2cBytes.size());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), truth.i2cBytes.begin()));

  // The report view under the waveform shows the decoder's report.
  ZqTableView* report = page_->ReportView();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(page_->ShownReportName(), "BUS_I2C(I2C)");
  ASSERT_EQ(report->Model(), decoder->ReportModel());
  ASSERT_GT(report->SourceRowCount(), 1);
  // The time column shows its times whole.
  for (int r = 0; r < 2; ++r) {
    const QString time = report->Model()->index(r, 0).data().toString();
    EXPECT_FALSE(time.isEmpty());
    // ... and clear of the cursor markers at the column's right edge.
    EXPECT_LT(report->tableView()->fontMetrics().horizontalAdvance(time) + ZqDrawItemDelegate::StripWidth(),
              report->tableView()->columnWidth(0))
        << time.toStdString();
  }
  EXPECT_GT(report->height(), 40);
  EXPECT_GT(area->height(), report->height());
  // The area made room for it and still shows its last row.
  EXPECT_EQ(rows->value(), rows->maximum());

  // The timestamp option of the Options: the report follows it at once.
  ASSERT_TRUE(WriteEnvSetting(16, 2));
  page_->ApplyEnvSettings({16});
  bool sampleCount = false;
  report->Model()->index(0, 0).data().toString().toLongLong(&sampleCount);
  EXPECT_TRUE(sampleCount) << "option 2 shows sample counts";
  ASSERT_TRUE(WriteEnvSetting(16, 0));
  page_->ApplyEnvSettings({16});
  EXPECT_TRUE(report->Model()->index(0, 0).data().toString().endsWith("s"));

  // "Save Report..." from the report's context menu, as text and as CSV.
  QAction* save = report->findChild<QAction*>("acSaveReport");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(report->actions().contains(save)) << "offered in the context menu";
  for (const QString& name : {QString("report.txt"), QString("report.csv")}) {
    const QString path = home_.path() + "/" + name;
    ASSERT_TRUE(page_->SaveShownReport(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << path.toStdString();
    const QList<QByteArray> lines = saved.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("Timestamp,")) << lines[0].toStdString();
    EXPECT_GE(lines.size(), report->SourceRowCount() + 1);
  }
  EXPECT_FALSE(page_->SaveShownReport(home_.path() + "/no/such/folder/report.csv"));

  // The same report as HTML gets the comma-separated text writer.
  ASSERT_TRUE(page_->SaveShownReport(home_.path() + "/report.html"));
  QFile textFile(home_.path() + "/report.txt"), htmlFile(home_.path() + "/report.html");
  ASSERT_TRUE(textFile.open(QIODevice::ReadOnly) && htmlFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(htmlFile.readAll(), textFile.readAll());

  // Saved on the report save worker in numbered parts: every row once, in
  // order, each part with its header; the page shows the end of the save.
  {
    const int rows = report->Model()->rowCount();
    cPASaveCSVDat split;
    split.strFileName = home_.path() + "/parts.csv";
    split.bSaveSplit = true;
    split.nLinesPerFile = qMax(1, rows / 2);
    split.nCheckMask = cPASaveCSVDat::kTimestampInfo;
    ASSERT_TRUE(page_->StartReportSaveThread(split));
    EXPECT_FALSE(page_->StartReportSaveThread(split)) << "one save at a time";
    auto* bar = page_->findChild<QProgressBar*>("pbCaptureProgress");
    ASSERT_TRUE(WaitFor([&] { return !page_->IsBusy(); }));
    EXPECT_EQ(bar->format(), "Report Save Finished!!");
    const int parts = (rows + split.nLinesPerFile - 1) / split.nLinesPerFile;
    int dataLines = 0;
    for (int k = 0; k < parts; ++k) {
      QFile part(home_.path() + QString("/parts_%1.csv").arg(k));
      ASSERT_TRUE(part.open(QIODevice::ReadOnly)) << k;
      QList<QByteArray> lines = part.readAll().split('\n');
      if (lines.last().isEmpty()) lines.removeLast();
      EXPECT_TRUE(lines.value(0).startsWith("Timestamp,")) << k;
      dataLines += lines.size() - 1;
    }
    EXPECT_EQ(dataLines, rows);
    EXPECT_FALSE(QFileInfo::exists(home_.path() + QString("/parts_%1.csv").arg(parts)));
  }

  // Beside a page file saved with its report: the same name with ".TXT",
  // the header line only when the information header was asked for.
  {
    SAVE_AS_OPTION option;
    option.path = home_.path() + "/withreport.KWF";
    option.type = SAVE_AS_OPTION::ReportFile;
    for (int flags : {0, 1}) {
      option.flags = flags;
      int status = -1;
      ASSERT_TRUE(page_->SaveReport(option, &status));
      EXPECT_EQ(status, 0);
      QFile saved(home_.path() + "/withreport.TXT");
      ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
      const QByteArray first = saved.readLine();
      EXPECT_EQ(first.startsWith("Timestamp,"), flags == 1) << first.toStdString();
    }
  }
  WriteEnvSetting(16, 1);

  // Saved and opened again, the page decodes its row as before with the
  // settings it was saved with, without asking for them again, and opening
  // it changed nothing.
  QByteArray body;
  {
    zQDataStream out(&body, QIODevice::WriteOnly);
    ASSERT_TRUE(page_->SaveToStream(&out, false, true, -1, -1, nullptr));
    ASSERT_TRUE(out.Close());
  }
  LaSubWindow reopened;
  {
    zQDataStream in(&body, QIODevice::ReadOnly);
    ASSERT_TRUE(reopened.LoadFromStream(&in, 0)) << reopened.LastFileError().toStdString();
    in.Close();
  }
  ASSERT_TRUE(reopened.EndFileLoad());
  reopened.resize(page_->size());
  reopened.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reopened));
  WaveformArea* again = reopened.Waveform();
  ASSERT_EQ(again->LabelCount(), area->LabelCount());
  auto* reopenedDecoder = qobject_cast<LaWaveformDecoder*>(again->DecoderAt(row));
  ASSERT_NE(reopenedDecoder, nullptr);
  bool askedAgain = false;
  Disarm reopenStep;
  WhenModalShown(
      [&](QWidget* dialog) {
        askedAgain = true;
        dialog->close();
      },
      reopenStep.armed, 3000);
  again->onRefreshDecode();
  EXPECT_FALSE(askedAgain) << "the saved channel settings were kept";
  ASSERT_TRUE(WaitFor([&] { return !again->IsDecodeRunning() && reopenedDecoder->HasResults(); }));
  uint reopenedCount = 0;
  const uchar* reopenedFormat = reopenedDecoder->ResultFormatBytes(&reopenedCount);
  ASSERT_NE(reopenedFormat, nullptr);
  EXPECT_EQ(reopenedCount, count);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(reopenedFormat), int(reopenedCount)),
            QByteArray(reinterpret_cast<const char*>(format), int(count)));
  EXPECT_TRUE(again->IsLabelExpandable(row));
  EXPECT_FALSE(reopened.IsModified()) << "opening a page changes nothing";
  ASSERT_TRUE(WaitFor([&] { return reopened.ShownReportName() == "BUS_I2C(I2C)"; }));

  // Batch reports over saved captures of this page: each report equals the
  // page's own saved report; one-file mode joins them with separators.
  {
    const QString in = home_.path() + "/in", out = home_.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
    auto writePage = [&](LaSubWindow* page, const QString& path) {
      PageFileHeader header;
      return PageFileWriter::Write(path, header, true, [page](zQDataStream& stream) {
        return page->SaveToStream(&stream, false, true, -1, -1, nullptr);
      });
    };
    auto readAll = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
    };
    ASSERT_TRUE(writePage(page_.get(), in + "/cap1.KWF"));
    ASSERT_TRUE(writePage(page_.get(), in + "/cap2.KWF"));
    ASSERT_TRUE(page_->SaveShownReport(home_.path() + "/own.csv"));
    const QByteArray own = readAll(home_.path() + "/own.csv");
    ASSERT_GT(own.count('\n'), 3);

    auto runBatch = [&](const BatchConvertParam& job) {
      std::atomic<bool> stop{false};
      QStringList errors;
      BatchConvertThread batch(job, &stop);
      QObject::connect(&batch, &BatchConvertThread::sig_Error, [&](int code, const QString& file) {
        errors << QString("%1 %2").arg(code).arg(file);
      });
      batch.start();
      EXPECT_TRUE(WaitFor([&] { return batch.isFinished(); }));
      return errors;
    };
    BatchConvertParam job;
    job.captures = QStringList{in + "/cap1.KWF", in + "/cap2.KWF", in + "/cap1.KWF", in + "/nothing.KWF"};
    job.outputFolder = out + "/";
    QStringList errors = runBatch(job);
    EXPECT_EQ(errors, QStringList{"2 " + in + "/nothing.KWF"});
    EXPECT_EQ(readAll(out + "/cap1._I2C.csv"), own);
    EXPECT_EQ(readAll(out + "/cap2._I2C.csv"), own);
    // The same capture twice: numbered, not overwritten.
    EXPECT_EQ(readAll(out + "/cap1._I2C_1.csv"), own);

    // sigrok-cli's I2C decoder finds the same addresses and bytes in the
    // capture exported as VCD (sigrok reads one-bit wires only: the decode
    // row's vector variable is left out for it).
    const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
    if (!sigrok.isEmpty()) {
      const QString vcd = home_.path() + "/cap.vcd";
      ASSERT_TRUE(page_->SaveVCDFile(vcd, 0, 0, 0));
      QStringList vectors;
      QByteArray wires;
      for (const QByteArray& line : readAll(vcd).split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (line.startsWith("$var") && words.size() > 3 && words[2] != "1") {
          vectors << QString::fromLatin1(words[3]);
          continue;
        }
        if (words.size() == 2 && vectors.contains(QString::fromLatin1(words[1]))) continue;
        wires += line + '\n';
      }
      QFile filtered(home_.path() + "/wires.vcd");
      ASSERT_TRUE(filtered.open(QIODevice::WriteOnly));
      filtered.write(wires);
      filtered.close();
      QProcess tool;
      tool.start(sigrok, {"-i", filtered.fileName(), "-I", "vcd", "-P", "i2c:scl=CH0:sda=CH1", "-A",
                          "i2c=address-write:data-write"});
      ASSERT_TRUE(tool.waitForFinished(120000));
      QStringList fromSigrok, fromReport;
      const QByteArray decoded = tool.readAllStandardOutput();
      for (const QByteArray& line : decoded.split('\n')) {
        const int colon = line.lastIndexOf(": ");
        if (line.contains("Address write")) fromSigrok << "A" + QString::fromLatin1(line.mid(colon + 2));
        if (line.contains("Data write")) fromSigrok << "D" + QString::fromLatin1(line.mid(colon + 2));
      }
      const QList<QByteArray> rows = own.split('\n');
      for (int r = 1; r < rows.size(); ++r) {
        const QList<QByteArray> cells = rows[r].split(',');
        if (cells.size() < 4) continue;
        auto text = [](QByteArray cell) {
          return QString::fromLatin1(cell.replace("=", "").replace("\"", "")).trimmed();
        };
        fromReport << "A" + text(cells[2]).section(' ', -1);
        for (int c = 3; c < cells.size(); ++c)
          if (!text(cells[c]).isEmpty()) fromReport << "D" + text(cells[c]);
      }
      ASSERT_FALSE(fromSigrok.isEmpty()) << tool.readAllStandardError().toStdString();
      EXPECT_EQ(fromReport, fromSigrok);
    }

    // A legacy capture goes through its converter under a name of its own
    // when its page-file name is taken; the existing file stays as it was
    // and the intermediate goes at the end.
    QFile::copy(in + "/cap1.KWF", in + "/cap3.law");
    {
      QFile existing(in + "/cap3.KWF");
      ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
      existing.write("the user's own file");
    }
    QStringList converted;
    BatchConvertThread::SetLegacyConverter([&](const QString& source, const QString& target) {
      converted << target;
      return QFile::copy(source, target);
    });
    job.captures = QStringList{in + "/cap3.law"};
    job.oneFile = true;
    errors = runBatch(job);
    BatchConvertThread::SetLegacyConverter(nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(converted, QStringList{in + "/cap3_1.KWF"});
    EXPECT_FALSE(QFileInfo::exists(in + "/cap3_1.KWF"));
    EXPECT_EQ(readAll(in + "/cap3.KWF"), QByteArray("the user's own file"));
    // One-file mode: the block, then the separator naming the capture.
    EXPECT_EQ(readAll(out + "/I2C.csv").toStdString(),
              (own + "//========" + (in + "/cap3.law").toUtf8()).toStdString());

    job.captures = QStringList{in + "/cap1.KWF", in + "/cap2.KWF"};
    job.separator = "//========%FileName%\\n";
    errors = runBatch(job);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(readAll(out + "/I2C.csv"), own + "//========" + (in + "/cap1.KWF").toUtf8() + "\n" + own +
                                             "//========" + (in + "/cap2.KWF").toUtf8() + "\n");
    EXPECT_TRUE(QDir(out).entryList({"*_Temp*"}).isEmpty()) << "the intermediate reports are gone";

    // Without the time column and the header line.
    job.oneFile = false;
    job.saveHeader = false;
    job.saveTimestamp = false;
    job.captures = QStringList{in + "/cap2.KWF"};
    QFile::remove(out + "/cap2._I2C.csv");
    errors = runBatch(job);
    const QList<QByteArray> bare = readAll(out + "/cap2._I2C.csv").split('\n');
    const QList<QByteArray> full = own.split('\n');
    ASSERT_EQ(bare.size(), full.size() - 1);
    EXPECT_EQ(bare[0], full[1].mid(full[1].indexOf("\",") + 2));

    // A capture without decoder rows writes nothing unless the template's
    // rows and settings are applied to it.
    LaSubWindow bare2;
    {
      zQDataStream in2(&body, QIODevice::ReadOnly);
      ASSERT_TRUE(bare2.LoadFromStream(&in2, 0));
      in2.Close();
    }
    bare2.Waveform()->DeleteLabel(row);
    ASSERT_TRUE(writePage(&bare2, in + "/rowless.KWF"));
    job = BatchConvertParam();
    job.outputFolder = out + "/";
    job.captures = QStringList{in + "/rowless.KWF"};
    errors = runBatch(job);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out + "/rowless._I2C.csv"));
    job.useTemplate = true;
    job.templateFile = in + "/cap1.KWF";
    errors = runBatch(job);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(readAll(out + "/rowless._I2C.csv"), own);
    job.templateFile = in + "/none.KWF";
    EXPECT_EQ(runBatch(job), QStringList{"1 " + in + "/none.KWF"});
  }

  // Deleting the row withdraws its report from the view.
  area->DeleteLabel(row);
  EXPECT_EQ(report->Model(), nullptr);
  EXPECT_TRUE(page_->ShownReportName().isEmpty());
}

}  // namespace

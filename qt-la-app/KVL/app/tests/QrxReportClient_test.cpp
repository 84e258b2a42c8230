// A client program reads the reports of the built QRX by remote command: a
// page of an I2C capture of the simulated analyzer with its I2C decoder
// row is saved here, then the Python client opens it in QRX on the
// simulated analyzer, reads the decode report row by row and saves it, and
// reads a protocol-analyzer page. The rows it read equal the report this
// process decoded from the same capture.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QReadLocker>
#include <QTest>

#include "CaptureEngine.h"
#include "ModalDriver.h"
#include "PageWindowFixture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/LaDecoderCatalogue.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

namespace {

class QrxReportClient : public PageWindowTest {
 protected:
  // An LA page holding the simulated analyzer's capture (its I2C engine
  // drives channels 0 and 1) and a decoded I2C row.
  LaSubWindow* I2cPage() {
    window->onAddLA_triggered();
    auto* la = qobject_cast<LaSubWindow*>(activePage());
    if (!la) return nullptr;
    WaveformArea* area = la->Waveform();
    area->SetDecoderCatalogue(ScanDecoderCatalogue(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64",
                                                   folder.file("DecodeEnv.zqr")));
    while (area->LabelCount() > 0) area->DeleteLabel(0);
    area->AddChannelLabel("SCL", simanalyzer::kI2cScl);
    area->AddChannelLabel("SDA", simanalyzer::kI2cSda);
    simanalyzer::CaptureSettings settings;
    settings.channelMask = 0xFF;
    settings.channelWidth = 8;
    settings.sampleCount = 1u << 18;
    const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(settings, 7);
    la->SampleRateHz = qint64(settings.sampleRateHz);
    const quint64 ps = 1000000000000ull / settings.sampleRateHz;
    area->onClearWaveform();
    area->ReallocateWfmList(false);
    {
      WfmDataStore* store = area->DataStore();
      QWriteLocker lock(&store->lock);
      store->SetSampleBits(8);
      uint32_t last = ~0u;
      for (size_t i = 0; i < truth.samples.size(); ++i) {
        if (truth.samples[i] == last) continue;
        last = truth.samples[i];
        const uchar byte = uchar(last);
        store->AppendSample(quint64(i) * ps, &byte, 1);
      }
      const uchar byte = uchar(last);
      store->AppendSample(quint64(truth.samples.size() - 1) * ps, &byte, 1);
    }
    area->OnCaptureStored();
    area->RecalcLayout(true);
    const int row = area->AddProtocolLabel("I2C1", "I2C");
    if (row < 0) return nullptr;
    auto armed = std::make_shared<bool>(true);
    WhenModalShown(
        [](QWidget* dialog) {
          for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>("m_bnOK")) b->click();
        },
        armed, 3000);
    area->StartDecode(row);
    *armed = false;
    if (!QTest::qWaitFor([&] { return !area->IsDecodeRunning() && la->ReportView()->Model(); }, 60000))
      return nullptr;
    return la;
  }
};

TEST_F(QrxReportClient, APythonClientReadsAndSavesTheDecodeReportOfASavedPage) {
  const QString client =
      QString::fromLocal8Bit(qgetenv("QRX_SOURCE_DIR")) + "/qt-la-app/KVL/remote/tests/qrx_report_client.py";
  ASSERT_TRUE(QFileInfo::exists(client)) << client.toStdString();
  LaSubWindow* page = I2cPage();
  ASSERT_NE(page, nullptr);
  QAbstractItemModel* report = page->ReportView()->Model();
  ASSERT_GT(report->rowCount(), 2);
  QStringList expected;
  for (int r = 0; r < report->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < report->columnCount(); ++c) cells << report->index(r, c).data().toString();
    expected << cells.join('\t');
  }
  // With QRX_REPORT_CLIENT_PAGE naming a file the page is kept there, to be
  // opened in QRX.
  const QString keep = qEnvironmentVariable("QRX_REPORT_CLIENT_PAGE");
  const QString pageFile = keep.isEmpty() ? folder.file("i2c capture.KWF") : keep;
  QMdiSubWindow* sub = nullptr;
  for (QMdiSubWindow* s : window->mdiArea()->subWindowList())
    if (s->widget() == page) sub = s;
  ASSERT_TRUE(window->RunSaveJob(page, pageFile, sub, QString()));

  const QString home = folder.file("home");
  const QString tmp = folder.file("tmp");
  const QString runtime = folder.file("runtime");
  const QString out = folder.file("out");
  for (const QString& d : {home + "/Documents/Telvo/QRX", tmp, runtime, out, folder.file("work")})
    QDir().mkpath(d);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile options(home + "/Documents/Telvo/QRX/EnvSettings.zqr");
  ASSERT_TRUE(options.open(QIODevice::WriteOnly));
  options.write(QString("[Working Directory]\n%1/;\n").arg(folder.file("work")).toUtf8());
  options.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("TMPDIR", tmp);
  env.insert("ZQ_SIMULATED_ANALYZERS", "1");
  env.insert("ZQ_SLEEP_SCALE", "0");
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
  QProcess qrx;
  qrx.setProcessEnvironment(env);
  qrx.setWorkingDirectory(folder.file("work"));
  qrx.setProcessChannelMode(QProcess::MergedChannels);
  qrx.start(QRX_PROGRAM_FILE, QStringList());
  ASSERT_TRUE(qrx.waitForStarted());
  QProcess python;
  python.setProcessChannelMode(QProcess::MergedChannels);
  python.start("python3",
               {client, "--local", tmp + "/Telvo_QRX", "--page", pageFile, "--out", out, "--wait", "120"});
  ASSERT_TRUE(python.waitForStarted());
  const bool finished = python.waitForFinished(300000);
  const QByteArray log = python.readAll();
  EXPECT_TRUE(finished);
  EXPECT_EQ(python.exitCode(), 0) << log.toStdString() << "\nQRX:\n" << qrx.readAll().toStdString();
  EXPECT_TRUE(log.contains("saved rows equal")) << log.toStdString();
  if (!finished) python.kill();
  QFile rows(out + "/rows.txt");
  ASSERT_TRUE(rows.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(rows.readAll()).split('\n', Qt::SkipEmptyParts), expected);
  qrx.terminate();
  if (!qrx.waitForFinished(20000)) {
    qrx.kill();
    qrx.waitForFinished(5000);
  }
}

}  // namespace

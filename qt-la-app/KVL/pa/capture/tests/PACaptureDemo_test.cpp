#include "pa/capture/PACapture.h"
#include "pa/capture/cPALogger.h"
#include "pa/capture/cPAMonitor.h"
#include "pa/framework/tests/PATestModule.h"
#include "pa/records/PADataModel.h"

#include "PACaptureHarness.h"
#include "SimStorageProbe.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMutex>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// The capture in all its modes on a real display, with the framework's test
// module and the simulated storage probe, until the protocol-analyzer page
// drives it: QT_QPA_PLATFORM=xcb QRX_PA_CAPTURE_DEMO_DIR=/tmp/shots
// kvl_pa_tests --gtest_filter='PACaptureDemo*' writes a screenshot of the
// analyzer rows, the logger window and the monitor window there.
TEST(PACaptureDemo, AnalyzerLoggerAndMonitorOnScreen) {
  const QString shots = qEnvironmentVariable("QRX_PA_CAPTURE_DEMO_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "set QRX_PA_CAPTURE_DEMO_DIR to look at the capture windows";
  auto shoot = [&](const QString& name) {
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QLatin1Char('/') + name);
  };
  PAProtocolDescriptor table[2] = {PATestModule::Descriptor(600), {}};
  PAProtocolContext context(table);
  ASSERT_EQ(context.SelectProtocol(600), 2);
  zQListFileExt<PAReportRecord> mainList, secondList;
  QMutex mainMutex, secondMutex;
  context.engine->SetReportLists(&mainMutex, &secondMutex, &mainList, &secondList);
  PADataModel model(&context, nullptr, &mainList, 0);
  model.SetColumns({QStringLiteral("Timestamp"), QStringLiteral("Value"), QStringLiteral("Text")}, {2, 3, 1});

  QWidget page;
  page.setWindowTitle(QStringLiteral("Protocol Analyzer"));
  auto* layout = new QVBoxLayout(&page);
  auto* status = new QLabel(&page);
  auto* view = new QTableView(&page);
  view->setModel(&model);
  view->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(status);
  layout->addWidget(view);
  page.setGeometry(20, 20, 760, 520);
  page.show();
  QTimer refresh;
  QObject::connect(&refresh, &QTimer::timeout, &model, [&] {
    model.doUpdateUI();
    view->scrollToBottom();
  });
  refresh.start(200);

  // Analyzer: rows arrive between "Capture Started" and "Capture Stopped".
  {
    SimStorageProbe::Knobs knobs;
    knobs.recordsPerDevice = 3000 * 512;
    knobs.blocksPerSecond = 200;
    knobs.latency = 4;
    SimStorageProbe probe(knobs);
    CaptureRun run(&context, 1, Analyzer);
    run.capture->SetUiTargets(&model, nullptr, nullptr, nullptr);
    QObject::connect(run.capture, &PACapture::SetRunning, status,
                     [status] { status->setText(QStringLiteral("Capture Started")); });
    QObject::connect(run.capture, &PACapture::ClearRunning, status,
                     [status] { status->setText(QStringLiteral("Capture Stopped")); });
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return model.rowCount() > 2000; }));
    shoot(QStringLiteral("pa-analyzer-running.png"));
    run.capture->SetStopRequest(false);
    ASSERT_TRUE(run.WaitEnd());
    WaitFor([&] { return status->text() == QLatin1String("Capture Stopped"); }, 2000);
    model.doUpdateUI();
    shoot(QStringLiteral("pa-analyzer-stopped.png"));
  }
  // Logger to PC storage: the window shows the file growing.
  {
    SimStorageProbe::Knobs knobs;
    knobs.recordsPerDevice = 4000 * 512;
    knobs.blocksPerSecond = 1000;
    knobs.latency = 4;
    SimStorageProbe probe(knobs);
    cPALogger logger(&page);
    logger.SetProtocolId(600);
    logger.SetProtocolName(QStringLiteral("eMMC.5.1"));
    logger.SetUserBlock(QByteArray(64, 'p'));
    QObject::connect(&logger, &cPALogger::sig_Run, &logger, &cPALogger::On_Run, Qt::QueuedConnection);
    CaptureRun run(&context, 1, LoggerToPc, &logger);
    run.capture->SetReadQueueSize(1 << 20);
    QObject::connect(
        &logger, &cPALogger::sig_LoggerStop, run.capture,
        [&run](bool full) { run.capture->SetStopRequest(full); }, Qt::DirectConnection);
    QTimer::singleShot(2600, &logger, [&] {
      shoot(QStringLiteral("pa-logger.png"));
      logger.on_m_btnStop_clicked();
    });
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return run.thread->isFinished(); }));
    QFile::remove(run.capture->WorkFilePath());
  }
  // Monitor: waiting for the trigger, then the device memory fills.
  {
    SimStorageProbe::Knobs knobs;
    knobs.unitsPerRead = 600;
    knobs.triggerAfterReads = 4;
    knobs.monitorLimitMiB = 1;
    SimStorageProbe probe(knobs);
    cPAMonitor monitor(&page);
    monitor.SetProtocolName(QStringLiteral("eMMC.5.1"));
    monitor.SetMemoryLimit(1, 50);
    monitor.SetWaitMode(1);
    monitor.SetDeviceMemoryBytes(qint64(4096) << 20);
    QObject::connect(&monitor, &cPAMonitor::sig_Run, &monitor, &cPAMonitor::On_Run, Qt::QueuedConnection);
    CaptureRun run(&context, 1, Monitor, nullptr, &monitor);
    QTimer::singleShot(3000, &monitor, [&] { shoot(QStringLiteral("pa-monitor.png")); });
    run.Start();
    ASSERT_TRUE(WaitFor([&] { return run.thread->isFinished(); }));
  }
}

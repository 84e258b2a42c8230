#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <cstdlib>
#include <memory>

#include "SimScope.h"
#include "TempDir.h"
#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoCommandLog.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/DsoStackStore.h"
#include "dso/link/VisaLibraryFiles.h"

// The bench of the oscilloscope-link tests: an empty settings store, an
// empty command log (switched on) and activity model, our VISA-style
// library from the build, private alias and COM port tables, no stored
// flows, and simulated oscilloscopes on demand.
class DsoTestBench : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setOrganizationName("Telvo");
    QCoreApplication::setApplicationName("QRX-dso-tests");
    QSettings().clear();
    DsoCommandLog::Instance().ResetForTest();
    DsoCommandLog::Instance().SetEnabled(true);
    DsoActivityMonitor& monitor = DsoActivityMonitor::Instance();
    monitor.ClearInterrupt();
    monitor.ClearHistory();
    monitor.SetStage(QString());
    monitor.SetObserver(nullptr);
    ResetDsoStackRouteForTest();
    SetVisaLibraryFolder(QString::fromLocal8Bit(qgetenv("QRX_BIN_DIR")));
    ::setenv("QRX_VISA_ALIASES", QFile::encodeName(tables_.file("VisaAliases.txt")).constData(), 1);
    ::setenv("QRX_COM_PORTS", QFile::encodeName(tables_.file("ComPorts.txt")).constData(), 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    QDir(FlowFolder()).removeRecursively();
  }

  void TearDown() override {
    if (HasFailure() && qEnvironmentVariableIsSet("QRX_DSO_DUMP_LOG"))
      for (const DsoLogEntry& entry : DsoCommandLog::Instance().Entries())
        std::fprintf(stderr, "%d %s %s\n", entry.direction, qPrintable(entry.source), qPrintable(entry.text));
    scopes_.clear();
    QDir(FlowFolder()).removeRecursively();
  }

  void WriteAliases(const QStringList& lines) { writeLines(tables_.file("VisaAliases.txt"), lines); }
  void WriteComPorts(const QStringList& lines) { writeLines(tables_.file("ComPorts.txt"), lines); }

  // A running simulated oscilloscope, stopped with the test.
  SimScope& StartScope(const SimScopeOptions& options, bool pty = false) {
    scopes_.push_back(std::make_unique<SimScope>(options));
    EXPECT_TRUE(scopes_.back()->Start(0, pty));
    return *scopes_.back();
  }

  static QString Endpoint(const SimScope& scope) { return QString("127.0.0.1:%1").arg(scope.Port()); }
  static QString Pty(const SimScope& scope) { return QString::fromStdString(scope.PtyPath()); }

  QStringList LogTexts() {
    QStringList texts;
    for (const DsoLogEntry& entry : DsoCommandLog::Instance().Entries()) texts << entry.text;
    return texts;
  }

  bool LogContains(const QString& part) {
    for (const QString& text : LogTexts())
      if (text.contains(part)) return true;
    return false;
  }

  TempDir tables_;

 private:
  static void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join("\n") + "\n").toUtf8());
  }

  std::vector<std::unique_ptr<SimScope>> scopes_;
};

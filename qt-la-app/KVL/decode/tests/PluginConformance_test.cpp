#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <cstring>

#include "decode/DecoderRegistry.h"
#include "decode/LaDecodeHandler.h"
#include "decode/PluginFileCheck.h"
#include "decode/PluginLibrary.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

// Names a plug-in may export; anything else leaks from its common library
// or its own code.
const QSet<QString> kAllowedExports = {"GetPluginInfo",
                                       "ConfigDialog",
                                       "Analysis",
                                       "DataConv",
                                       "ChannelName",
                                       "DrawItQ",
                                       "DrawIt",
                                       "DeleteNotify",
                                       "SearchPattern",
                                       "DefaultSettings",
                                       "GetReportColumnStr",
                                       "SetMsgInfo",
                                       "InitProc",
                                       "DecodeProc",
                                       "ReportProc",
                                       "GetDisplayName",
                                       "GetQuickSetInfo",
                                       "ClearDataArray",
                                       "GetExtParamInfo",
                                       "_Z18GetReportColumnStrP11ZqPluginCfgPcPi"};

// The oscilloscope and automation interfaces that some plug-ins carry.
const QSet<QString> kInterfaceExports = {"DsoDllInfo",
                                         "DsoAnalysis",
                                         "DsoDataConv",
                                         "DsoFreeRes",
                                         "qzlaSDKRegisterHost",
                                         "qzlaSDKInit",
                                         "qzlaSDKClose",
                                         "qzlaSDKGetLastErr",
                                         "qzlaSDKCapture",
                                         "qzlaSDKCaptureReady",
                                         "qzlaSDKCaptureStop",
                                         "qzlaSDKAnalysis",
                                         "qzlaSDKAnalysisFinished",
                                         "qzlaSDKAnalysisProgress",
                                         "qzlaSDKAnalysisStop",
                                         "qzlaSDKRdRPTInit",
                                         "qzlaSDKRdRPTClose",
                                         "qzlaSDKRdRPTLineNum",
                                         "qzlaSDKRdRPTFieldNum",
                                         "qzlaSDKRdRPTFieldName",
                                         "qzlaSDKRdRPTFieldID",
                                         "qzlaSDKRdRPTFieldDataSize",
                                         "qzlaSDKRdRPTData",
                                         "qzlaSDKRdRPTTimestamp"};

bool terminatedWithin(const char* text, size_t size) { return memchr(text, 0, size) != nullptr; }

QStringList unexpectedExports(const QString& path) {
  QProcess nm;
  nm.start("nm", {"-D", "--defined-only", path});
  if (!nm.waitForFinished(20000) || nm.exitCode() != 0) return {};
  QStringList extra;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() < 3 || parts[1] != "T") continue;
    const QString name = QString::fromLatin1(parts[2]);
    if (!kAllowedExports.contains(name) && !kInterfaceExports.contains(name)) extra << name;
  }
  return extra;
}

// Everything the host relies on when it binds and runs a plug-in, checked
// through the host's own code; the problems found, empty when it conforms.
QStringList conformanceProblems(const QString& path) {
  QStringList problems;
  const QString fault = CheckPluginFile(path);
  if (!fault.isEmpty()) return {"file: " + fault};
  const QStringList extra = unexpectedExports(path);
  if (!extra.isEmpty()) problems << "exports more than its entry points: " + extra.join(' ');

  PluginLibrary library;
  if (!library.Load(path)) return problems << "does not load: " + library.errorString();
  if (!library.GetPluginInfo) return problems << "no GetPluginInfo";
  PluginInfoRecord info;
  std::memset(&info, 0xA5, sizeof info);  // the plug-in clears the record itself
  info.columnWidthHints = nullptr;
  if (library.GetPluginInfo(&info) == 0) problems << "GetPluginInfo fails";
  if (info.size != kPluginInfoRecordSize) problems << "info size word is not 176";
  if (info.version != kPluginInterfaceVersion) problems << "interface version is not 512";
  if (!terminatedWithin(info.name, sizeof info.name) || info.name[0] == 0) problems << "bad plug-in name";
  for (uint8_t byte : info.reserved48)
    if (byte != 0) {
      problems << "reserved info bytes not cleared";
      break;
    }
  if (info.channelCount < 0 || info.channelCount > 256) problems << "channel count out of range";
  if (ReadPluginName(path) != QString::fromLatin1(info.name)) problems << "name differs between loads";
  if (auto display = reinterpret_cast<GetDisplayNameFn>(library.Resolve("GetDisplayName"))) {
    char text[kPluginDisplayNameBufferSize] = {};
    if (display(text) != 0 && !terminatedWithin(text, 32)) problems << "display name longer than 31";
  }
  library.Unload();

  // Bound to a handler: defaults must leave the host's fields alone, names
  // must fit their buffers, and a decode over a small capture must end.
  SyntheticCapture capture;
  SyntheticCapture::Clock(capture, 64, 10000);
  LaDecodeHandler handler;
  QObject::connect(&handler, &LaDecodeHandler::sig_resultReady, &handler, &LaDecodeHandler::onThreadFinished,
                   Qt::QueuedConnection);
  handler.SetWaveData(&capture, nullptr, false, 100000000, 0, 0);
  handler.LoadPlugin(path);
  handler.ApplyDefaultSettings();
  const _PLUGINCFG& cfg = handler.config();
  if (cfg.size != kPluginCfgSize || cfg.lookupSample != HostLookupSample || cfg.noData != HostNoData ||
      cfg.hostWord204 != 4)
    problems << "DefaultSettings wrote over host fields";
  for (int i = 0; i < qMin(info.channelCount, 64); ++i) {
    if (!handler.library().ChannelName) break;
    char text[kPluginTextBufferSize];
    std::memset(text, 0x5A, sizeof text);
    if (handler.library().ChannelName(&handler.config(), i, text, kPluginTextBufferSize) != 0 &&
        !terminatedWithin(text, sizeof text))
      problems << QString("channel name %1 not terminated").arg(i);
  }
  if (handler.library().GetReportColumnStr) {
    const QString columns = handler.ReportColumns(&handler.config());
    // The first column is the host's clock column whatever its spelling
    // (the SPI NAND plug-in names it "clock").
    if (!columns.isEmpty() && !columns.startsWith("Clock", Qt::CaseInsensitive))
      problems << "report columns do not start with Clock";
  }
  if (handler.library().Analysis) {
    if (!handler.StartDecode()) {
      problems << "decode did not start";
    } else if (!QTest::qWaitFor([&] { return !handler.IsBusy(); }, 60000)) {
      problems << "decode of a 64-sample capture did not end";
      handler.Abort();
    } else if (handler.ResultCount() < 0) {
      problems << "negative result count";
    }
  }
  return problems;
}

TEST(PluginConformance, EveryPluginOfTheBuildConforms) {
  const QString bin = qEnvironmentVariable("QRX_BIN_DIR");
  if (bin.isEmpty()) GTEST_SKIP() << "QRX_BIN_DIR is not set";
  const QFileInfoList plugins =
      QDir(bin + "/plugin/x64").entryInfoList(QStringList{"*.so"}, QDir::Files, QDir::Name);
  for (const QFileInfo& plugin : plugins) {
    SCOPED_TRACE(plugin.fileName().toStdString());
    EXPECT_EQ(conformanceProblems(plugin.absoluteFilePath()).join("; ").toStdString(), "");
  }
  RecordProperty("plugins_checked", int(plugins.size()));
}

TEST(PluginConformance, ChecksPassTheTestPluginsAndCatchForeignOnes) {
  for (const char* name : {"ZqTestFull64.so", "ZqTestPartial64.so", "ZqTestDuplicate64.so"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(conformanceProblems(QString(QRX_TEST_PLUGIN_DIR "/") + name).join("; ").toStdString(), "");
  }
  EXPECT_EQ(conformanceProblems(QRX_TEST_PLUGIN_DIR "/ZqTestForeign64.so"), QStringList{"no GetPluginInfo"});
  EXPECT_FALSE(conformanceProblems(QRX_TEST_PLUGIN_DIR "/ZqTruncated64.so").isEmpty());
}

}  // namespace

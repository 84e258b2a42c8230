// The main window's side of remote control: it starts the server's
// transport, pre-checks every command against the window and its current
// page, runs the command's handler and answers each request with exactly
// one reply, which is what a waiting client relies on.
#include <QApplication>
#include <QMdiSubWindow>

#include <QTableView>
#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "app/ZqApplication.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "core/logging/cSystemLog.h"
#include "la/page/LaSubWindow.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISAMonitorDlg.h"
#include "remote/ZqVISAPrivate.h"
#include "trigger/json/JsonSchemaTable.h"
#include "widgets/ZqTableView.h"

namespace {
constexpr uint kFailed = 2;
constexpr int kNoHandler = 9998;
constexpr int kNotSupported = 9995;
constexpr unsigned kHostTcp = 4;
constexpr unsigned kHostGrpc = 8;

// The monitor's settings live in the user profile file, opened anew for
// every read and write.
bool OpenMonitorSettings(cEnvFile& file) {
  const QString path = SettingsFilePath("UserEnv_LA.zqr");
  return !path.isEmpty() && file.Open(path) == 0;
}

QString CommandItemKey(int n) { return QString("%1#%2").arg("LA_ZQVISA_CMD_ITEM").arg(n); }
}  // namespace

QStringList KVLMainWindow::ReadVisaCommandHistory() {
  QStringList commands;
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return commands;
  int count = 0;
  file.ReadInt("LA_ZQVISA_CMD_COUNT", count, 0);
  // The count comes from a file: never more entries than a history holds.
  count = qBound(0, count, kMaxVisaCommands);
  for (int n = 1; n <= count; ++n) {
    QString command;
    file.ReadString(CommandItemKey(n), command, QString());
    commands << command;
  }
  return commands;
}

bool KVLMainWindow::ReadVisaConfig(int* hostType, QString* ip, short* port) {
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return false;
  QString host;
  QString address;
  int number = 0;
  const bool haveHost = file.ReadString("LA_ZQVISA_HOST", host, QString()) == 0;
  const bool haveIp = file.ReadString("LA_ZQVISA_IP", address, QString()) == 0;
  const bool havePort = file.ReadInt("LA_ZQVISA_PORT", number, 0) == 0;
  if (host == "TCP")
    *hostType = int(kHostTcp);
  else if (host == "gRPC")
    *hostType = int(kHostGrpc);
  *ip = address;
  *port = short(number & 0xFFFF);
  return haveHost && haveIp && havePort;
}

void KVLMainWindow::on_VISAMonitorSaveCommand(const QStringList& strCommands) {
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return;
  file.WriteInt("LA_ZQVISA_CMD_COUNT", strCommands.size());
  for (int n = 1; n <= strCommands.size(); ++n) file.WriteString(CommandItemKey(n), strCommands.at(n - 1));
}

void KVLMainWindow::on_VISAMonitorSaveConfig(unsigned uiHostType, const QString& strIP, quint16 uiPort) {
  QString host;
  if (uiHostType == kHostTcp)
    host = "TCP";
  else if (uiHostType == kHostGrpc)
    host = "gRPC";
  else
    return;
  cEnvFile file;
  if (!OpenMonitorSettings(file)) return;
  file.WriteString("LA_ZQVISA_HOST", host);
  file.WriteString("LA_ZQVISA_IP", strIP);
  file.WriteInt("LA_ZQVISA_PORT", int(uiPort));
}

void KVLMainWindow::onVISAMonitorClicked() {
  if (VisaMonitorDialog) {
    VisaMonitorDialog->raise();
    VisaMonitorDialog->activateWindow();
    return;
  }
  VisaMonitorDialog = new ZqVISAMonitorDlg(this);
  VisaMonitorDialog->setWindowTitle(tr("ZqVISA Manager"));
  int hostType = 0;
  QString ip;
  short port = 0;
  if (ReadVisaConfig(&hostType, &ip, &port)) VisaMonitorDialog->SetConfig(uint(hostType), ip, quint16(port));
  const QStringList history = ReadVisaCommandHistory();
  if (!history.isEmpty()) VisaMonitorDialog->SetCommandList(history);
  connect(VisaMonitorDialog, &ZqVISAMonitorDlg::saveCommand, this, &KVLMainWindow::on_VISAMonitorSaveCommand);
  connect(VisaMonitorDialog, &ZqVISAMonitorDlg::saveConfig, this, &KVLMainWindow::on_VISAMonitorSaveConfig);
  VisaMonitorDialog->show();
}

void KVLMainWindow::HandOverCommandTable() {
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (app && app->server()) app->server()->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
}

void KVLMainWindow::StartRemoteServer() {
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (!app || !app->server()) return;
  ZqVISA* server = app->server();
  if (remoteStart_.host.compare("grpc", Qt::CaseInsensitive) == 0 &&
      server->StartRPCServer(remoteStart_.port)) {
    // The address the server listens on; storing the wildcard address would
    // later have the monitor offer the program to every network peer.
    on_VISAMonitorSaveConfig(kHostGrpc, "127.0.0.1", remoteStart_.port);
    return;
  }
  // "tcp" serves clients on this machine's loopback port instead of the
  // local socket, as the monitor's TCP choice does; the local socket is the
  // fallback when the port cannot be taken.
  if (remoteStart_.host.compare("tcp", Qt::CaseInsensitive) == 0 && remoteStart_.port != 0 &&
      server->d()->StartTCP("127.0.0.1", remoteStart_.port)) {
    on_VISAMonitorSaveConfig(kHostTcp, "127.0.0.1", remoteStart_.port);
    return;
  }
  if (!server->StartLocalServer()) WriteSystemLog(2, "Remote-control local socket not started", __LINE__);
}

namespace {

struct HandlerRow {
  uint index;
  KVLMainWindow::RemoteHandler handler;
};

// Function index to handler. Several paths share a handler: the customized
// report's four commands run the decode report's, the third page kind's
// report commands the protocol analyzer's (once those exist).
const HandlerRow kHandlers[] = {
    {0x1001, &KVLMainWindow::CmdIdnQuery},
    {0x1002, &KVLMainWindow::CmdStbQuery},
    {0x1003, &KVLMainWindow::CmdFileLoad},
    {0x1004, &KVLMainWindow::CmdFileLoadlogStarttimeQuery},
    {0x1005, &KVLMainWindow::CmdFileLoadlogEndtimeQuery},
    {0x1006, &KVLMainWindow::CmdFileLoadlogSplitcntQuery},
    {0x1008, &KVLMainWindow::CmdFileSave},
    {0x100A, &KVLMainWindow::CmdFileClose},
    {0x100B, &KVLMainWindow::CmdFileSaveimage},
    {0x100C, &KVLMainWindow::CmdFileSelectpage},
    {0x100D, &KVLMainWindow::CmdWindowSizeQuery},
    {0x100E, &KVLMainWindow::CmdWindowSize},
    {0x100F, &KVLMainWindow::CmdWindowScreenQuery},
    {0x1010, &KVLMainWindow::CmdWindowScreen},
    {0x1011, &KVLMainWindow::CmdFileAddpage},
    {0x1012, &KVLMainWindow::CmdWindowHide},
    {0x1013, &KVLMainWindow::CmdWindowShow},
    {0x2001, &KVLMainWindow::CmdLaCaptureStart},
    {0x2002, &KVLMainWindow::CmdLaCaptureStop},
    {0x2003, &KVLMainWindow::CmdLaCaptureTriggeredQuery},
    {0x2004, &KVLMainWindow::CmdLaCaptureProgressQuery},
    {0x2005, &KVLMainWindow::CmdLaCaptureStatusQuery},
    {0x2006, &KVLMainWindow::CmdLaCaptureModeQuery},
    {0x2007, &KVLMainWindow::CmdLaICaptureSampleratelistQuery},
    {0x2008, &KVLMainWindow::CmdLaICaptureSamplerateQuery},
    {0x2009, &KVLMainWindow::CmdLaICaptureSamplerate},
    {0x200A, &KVLMainWindow::CmdLaICaptureChannelwidthlistQuery},
    {0x200C, &KVLMainWindow::CmdLaICaptureChannelwidth},
    {0x200E, &KVLMainWindow::CmdLaICaptureTransitionalstorage},
    {0x200F, &KVLMainWindow::CmdLaICaptureTriggertype},
    {0x2010, &KVLMainWindow::CmdLaICaptureMode},
    {0x2011, &KVLMainWindow::CmdLaICaptureLoggerdirQuery},
    {0x2012, &KVLMainWindow::CmdLaICaptureLoggerdir},
    {0x2013, &KVLMainWindow::CmdLaICaptureLoggerfileQuery},
    {0x2014, &KVLMainWindow::CmdLaTriggerJsonLoad},
    {0x2101, &KVLMainWindow::CmdLaDecodereportNameQuery},
    {0x2102, &KVLMainWindow::CmdLaDecodereportCountQuery},
    {0x2103, &KVLMainWindow::CmdLaDecodereportRowcountQuery},
    {0x2104, &KVLMainWindow::CmdLaDecodereportColumncountQuery},
    {0x2105, &KVLMainWindow::CmdLaDecodereportDataQuery},
    {0x2106, &KVLMainWindow::CmdLaDecodereportSave},
    {0x2107, &KVLMainWindow::CmdLaDecodereportSelect},
    {0x2121, &KVLMainWindow::CmdLaTransitionreportRowcountQuery},
    {0x2122, &KVLMainWindow::CmdLaTransitionreportColumncountQuery},
    {0x2123, &KVLMainWindow::CmdLaTransitionreportDataQuery},
    {0x2124, &KVLMainWindow::CmdLaTransitionreportSave},
    {0x2125, &KVLMainWindow::CmdLaTransitionreportSelect},
    {0x2126, &KVLMainWindow::CmdLaTransitionreportColumnheaderQuery},
    {0x2127, &KVLMainWindow::CmdLaTransitionreportCursorpositionQuery},
    {0x2141, &KVLMainWindow::CmdLaMeasurementreportRowcountQuery},
    {0x2142, &KVLMainWindow::CmdLaMeasurementreportColumncountQuery},
    {0x2143, &KVLMainWindow::CmdLaMeasurementreportDataQuery},
    {0x2144, &KVLMainWindow::CmdLaMeasurementreportSave},
    {0x2145, &KVLMainWindow::CmdLaMeasurementreportRefresh},
    {0x2146, &KVLMainWindow::CmdLaMeasurementreportColumnheaderQuery},
    {0x2161, &KVLMainWindow::CmdLaCustomizedreportFetchPrepare},
    {0x2162, &KVLMainWindow::CmdLaCustomizedreportFetchLabellistQuery},
    {0x2163, &KVLMainWindow::CmdLaCustomizedreportFetchColumnlistQuery},
    {0x2164, &KVLMainWindow::CmdLaCustomizedreportFetchClearselect},
    {0x2165, &KVLMainWindow::CmdLaCustomizedreportFetchSelect},
    {0x2166, &KVLMainWindow::CmdLaCustomizedreportFetchApply},
    {0x2167, &KVLMainWindow::CmdLaDecodereportRowcountQuery},
    {0x2168, &KVLMainWindow::CmdLaDecodereportColumncountQuery},
    {0x2169, &KVLMainWindow::CmdLaDecodereportDataQuery},
    {0x216A, &KVLMainWindow::CmdLaDecodereportSave},
    {0x216B, &KVLMainWindow::CmdLaCustomizedreportColumnheaderQuery},
    {0x2301, &KVLMainWindow::CmdLaConnectionStackdso},
    {0x2302, &KVLMainWindow::CmdLaConnectionSkew},
    {0x2303, &KVLMainWindow::CmdLaConnectionExportdso},
    {0x2304, &KVLMainWindow::CmdLaConnectionUnstackdso},
    {0x2401, &KVLMainWindow::CmdLaWindowsizeWaveformsize},
    {0x2402, &KVLMainWindow::CmdLaWindowsizeReportsize},
    {0x2501, &KVLMainWindow::CmdLaWaveformScale},
    {0x2502, &KVLMainWindow::CmdLaWaveformMoveto},
    {0x2503, &KVLMainWindow::CmdLaWaveformStore},
    {0x2504, &KVLMainWindow::CmdLaWaveformRestore},
    {0x2601, &KVLMainWindow::CmdLaCursorDelete},
    {0x2602, &KVLMainWindow::CmdLaCursorSearchStart},
    {0x2650, &KVLMainWindow::CmdLaCursorSearchSetByedge},
    {0x2651, &KVLMainWindow::CmdLaCursorSearchSetBytime},
    {0x2652, &KVLMainWindow::CmdLaCursorSearchSetByvaluematch},
    {0x2653, &KVLMainWindow::CmdLaCursorSearchSetSearchpulsewidth},
    {0x3001, &KVLMainWindow::CmdPaCaptureStart},
    {0x3002, &KVLMainWindow::CmdPaCaptureStop},
    {0x3003, &KVLMainWindow::CmdPaCaptureStatusQuery},
    {0x3004, &KVLMainWindow::CmdPaProtocolQuery},
    {0x3005, &KVLMainWindow::CmdPaProtocolListQuery},
    {0x3006, &KVLMainWindow::CmdPaSettingJsonLoad},
    {0x3007, &KVLMainWindow::CmdPaSettingJsonSave},
    {0x3008, &KVLMainWindow::CmdPaSettingFwparamQuery},
    {0x3105, &KVLMainWindow::CmdPaStatisticsCountQuery},
    {0x3106, &KVLMainWindow::CmdPaStatisticsDataQuery},
    {0x3107, &KVLMainWindow::CmdPaStatisticsRecordQuery},
};

// The report the LA page's report pane shows: 0 none, 1 transition,
// 2 decode, 3 measurement, 4 timing (the page has no timing report yet).
int ShownReportKind(VirtualSubWindow* page) {
  auto* la = qobject_cast<LaSubWindow*>(page);
  if (!la) return 0;
  if (la->MeasReport() && la->MeasView() && !la->MeasView()->isHidden()) return 3;
  if (la->ReportView()->isHidden() || la->ShownReportName().isEmpty()) return 0;
  if (la->TransitionReport() && la->ReportView()->Model() == la->TransitionReport()) return 1;
  return 2;
}

// The schema lookups over the application's configuration types (one
// table with the trigger import schemas).
const JsonSchemaTable& SchemaTable() {
  static JsonSchemaTable table;
  auto* app = qobject_cast<ZqApplication*>(QCoreApplication::instance());
  if (app && app->ConfigTypeTable().table)
    table.Init(app->ConfigTypeTable().table, app->ConfigTypeTable().count);
  else
    table.InitStandard();
  return table;
}

}  // namespace

KVLMainWindow::RemoteHandler KVLMainWindow::HandlerOf(uint uiFnpIndex) {
  for (const HandlerRow& row : kHandlers)
    if (row.index == uiFnpIndex) return row.handler;
  return nullptr;
}

int KVLMainWindow::CheckCommandState(uint uiFlag) {
  QMdiSubWindow* sub = CurrentSubWindow();
  VirtualSubWindow* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  const int kind = page ? page->PageKind : 0;
  if ((uiFlag & (0x0001 | 0x0008 | 0x1000)) && !page) return 1002;
  if ((uiFlag & 0x0002) && PageCount() >= 4) return 1003;
  if (uiFlag & 0x0008) {
    if (!page) return 1002;
    if (kind != VirtualSubWindow::KindLa) return 1005;
  }
  if (uiFlag & 0x1000) {
    if (!page) return 1002;
    if (kind != VirtualSubWindow::KindPa) return 1006;
  }
  if (uiFlag & 0x4000) {
    if (!page) return 1002;
    if (kind != VirtualSubWindow::KindPx) return 1034;
  }
  if ((uiFlag & 0x0004) && (QApplication::activeModalWidget() || (page && page->IsBusy()))) return 1004;
  if (!(uiFlag & (0x0010 | 0x0020 | 0x0080 | 0x0100))) return 0;
  if (!page) return 1002;
  if (kind != VirtualSubWindow::KindLa) return 1005;
  const int shown = ShownReportKind(page);
  if ((uiFlag & 0x0010) && shown != 2) return 1007;
  if ((uiFlag & 0x0020) && shown != 4) return 1008;
  if ((uiFlag & 0x0080) && shown != 1) return 1018;
  if ((uiFlag & 0x0100) && shown != 3) return 1019;
  return 0;
}

int KVLMainWindow::RunCommand(uint uiFnpIndex, const QStringList& iaPara, QString& strOut) {
  // Index 0x1009 has no table entry, and the channel width cannot be asked.
  if (uiFnpIndex == 0x1009 || uiFnpIndex == 0x200B) return 2;
  const RemoteHandler handler = HandlerOf(uiFnpIndex);
  if (!handler) return kNoHandler;
  return (this->*handler)(iaPara, strOut);
}

void KVLMainWindow::receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, const QStringList& iaPara,
                                    const QStringList&) {
  // The LA page counts its running capture as work that refuses commands
  // needing quiet (a save or load must not run into a capture); a second
  // start is told that a capture runs instead.
  LaSubWindow* la = uiFnpIndex == 0x2001 ? RemoteLaPage(this) : nullptr;
  const int refused = la && la->IsCapturing() ? 1011 : CheckCommandState(uiFlag);
  if (refused != 0) {
    emit storeResponse(uiJobId, kFailed, uint(refused), QByteArray());
    return;
  }
  // A command can arrive while another waits in a modal dialog (a save, a
  // load): the flag stays set until the outer one ends.
  const bool outer = RemoteCommandRunning;
  RemoteCommandRunning = true;
  QString answer;
  const int result = RunCommand(uiFnpIndex, iaPara, answer);
  RemoteCommandRunning = outer;
  if (result == 0 || result == 129)
    emit storeResponse(uiJobId, uint(result), 0, QByteArray());
  else if (result == 1)
    emit storeResponse(uiJobId, 1, 0, answer.toUtf8());
  else
    emit storeResponse(uiJobId, kFailed, uint(result), QByteArray());
}

void KVLMainWindow::receivedJSONFile(uint uiJobId, const QByteArray& baPayload) {
  QMdiSubWindow* sub = CurrentSubWindow();
  VirtualSubWindow* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  if (!page) {
    emit storeJSONResponse(uiJobId, kFailed, 1002, "Trigger", QByteArray());
    return;
  }
  char name[JsonSchemaTable::kNameBufferSize] = {};
  const int schema = SchemaTable().ReadImportSchema(baPayload.constData(), size_t(baPayload.size()), name);
  const QString schemaText = schema != 0 ? QString::fromUtf8(name) : QString();
  int code = 0;
  QByteArray response;
  if (schema == 2) {
    // The timing check's power-sequence settings come with the timing
    // report, which no page shows yet.
    code = 1008;
  } else if (schema == 3) {
    auto* la = qobject_cast<LaSubWindow*>(page);
    code = la ? la->ApplySettingsJson(baPayload) : 1002;
  } else if (schema == 4) {
    code = kNotSupported;
  } else {
    code = 1016;
    if (name[0] != '\0')
      response = QString("unknown importSchema: %1").arg(QString::fromUtf8(name)).toUtf8();
    else if (baPayload.isEmpty())
      response = "empty JSON payload";
  }
  emit storeJSONResponse(uiJobId, code != 0 ? kFailed : 0, uint(code), schemaText, response);
}

void KVLMainWindow::requestJSONFile(uint uiJobId, int iConfigType, qint64) {
  emit storeJSONResponse(uiJobId, kFailed, uint(kNotSupported),
                         QString::fromLatin1(SchemaTable().NameOf(iConfigType)), QByteArray());
}

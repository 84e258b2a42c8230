// Remote commands that run and watch a capture of the current LA page and
// change its acquisition settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "core/PathUtil.h"
#include "core/ValueFormat.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "pa/page/PASubWindow.h"
#include "remote/RemoteParameters.h"

namespace {

// The widths "*LA:I_CAPTURE:CHANNELWIDTHLIST?" offers on a page.
QList<int> ChannelWidths(LaSubWindow* page) {
  XRN_LaCapture* capture = page->Capture();
  const int podChannels = page->PodCount() * page->PodWidth();
  const quint64 rate = capture->GetSampleRate(false);
  if (capture->IsTimeStampMode()) return page->RecordLengthList(rate, page->TriggerType());
  int maximum = 0;
  int minimum = 0;
  page->SampleRateChannelLimits(page->TriggerType(), rate, &maximum, &minimum);
  return LaChannelWidthList(minimum, maximum, podChannels);
}

QString JoinNumbers(const QList<qint64>& values) {
  QStringList texts;
  for (qint64 v : values) texts << QString::number(v);
  return texts.join(',');
}

}  // namespace

int KVLMainWindow::CmdLaCaptureStart(const QStringList&, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (page->IsCapturing()) return 1011;
  const int before = page->CaptureCount();
  emit page->ToolBar()->sig_bnStartCapture_clicked();
  if (page->CaptureCount() == before || page->Capture()->IsFwLoadFailed()) return 1012;
  return 0;
}

int KVLMainWindow::CmdLaCaptureStop(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  bool discard = false;
  if (iaPara.size() == 1 && iaPara.first().compare("-DISCARD", Qt::CaseInsensitive) == 0)
    discard = true;
  else if (!iaPara.isEmpty())
    return 1015;
  if (!page->IsCapturing()) return 1012;
  XRN_LaCapture* capture = page->Capture();
  if (discard) {
    if (!capture->IsLoggingMode()) return 1015;
    if (!capture->CancelLogging()) return 1015;
    on_actionStop_triggered();
    return 0;
  }
  emit page->ToolBar()->sig_bnStopCapture_clicked();
  return 0;
}

int KVLMainWindow::CmdLaCaptureTriggeredQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  bool triggered = false;
  if (page->IsCapturing()) {
    const int flag = page->CaptureStatusCode();
    triggered = flag == 1 || flag == 2 || flag == 4 || flag == 5 || flag == 6 || flag == 9;
  } else {
    triggered = page->Waveform()->TriggerTimestamp() != 0;
  }
  strOut = triggered ? "1" : "0";
  return 1;
}

int KVLMainWindow::CmdLaCaptureProgressQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  const int status = page->CaptureStatusCode();
  if (status == 0)
    strOut = "0";
  else if ((status == 7 || status == 8 || status == 9) && page->IsCapturing())
    strOut = FormatPercent(page->CaptureProgress());
  else
    strOut = FormatPercent(0);
  return 1;
}

int KVLMainWindow::CmdLaCaptureStatusQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  const int code = page->Capture()->IsFwLoadFailed() ? 28 : (page->CaptureStatusCode() & 0xFFFF);
  strOut = LaCaptureStatusText(code);
  return 1;
}

int KVLMainWindow::CmdLaCaptureModeQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  strOut = LaStorageModeText(page->Capture()->GetStorageMode());
  return 1;
}

int KVLMainWindow::CmdLaICaptureSampleratelistQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  strOut = JoinNumbers(page->ToolBar()->SampleRateList(true));
  return 1;
}

int KVLMainWindow::CmdLaICaptureSamplerateQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  strOut = FormatFrequency(double(page->Capture()->GetSampleRate(false)), 0);
  return 1;
}

int KVLMainWindow::CmdLaICaptureSamplerate(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 13;
  qint64 rate = 0;
  if (!ParseRateText(iaPara.first(), &rate) || rate <= 0) return 1015;
  if (!page->ToolBar()->SampleRateList(true).contains(rate)) return 1028;
  page->Capture()->setSampleRate(rate);
  page->Capture()->onMemoryChanged();
  return 0;
}

int KVLMainWindow::CmdLaICaptureChannelwidthlistQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  QStringList texts;
  for (int width : ChannelWidths(page)) texts << QString::number(width);
  strOut = texts.join(',');
  return 1;
}

int KVLMainWindow::CmdLaICaptureChannelwidth(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 13;
  bool ok = false;
  const int width = iaPara.first().trimmed().toInt(&ok, 10);
  if (!ok || width <= 0) return 1015;
  if (!ChannelWidths(page).contains(width)) return 1028;
  page->Capture()->setChannelMode(width);
  return 0;
}

int KVLMainWindow::CmdLaICaptureTransitionalstorage(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  bool ok = false;
  const int n = iaPara.isEmpty() ? 0 : iaPara.first().toInt(&ok, 10);
  if (!ok) return 13;
  XRN_LaCapture* capture = page->Capture();
  const int mode = capture->GetStorageMode();
  if (n == 0 && mode != 1 && mode != 3) return 1000;
  capture->SetTimeStampMode(n != 0);
  return 0;
}

int KVLMainWindow::CmdLaICaptureTriggertype(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 13;
  const int type = LaTriggerTypeFromName(iaPara.first());
  if (type < 0) return 13;
  if (!page->ToolBar()->IsTriggerTypeEnabled(type)) return 1000;
  page->Capture()->on_TriggerSetting(type);
  return 0;
}

int KVLMainWindow::CmdLaICaptureMode(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.size() != 1) return 1015;
  if (page->IsCapturing()) return 1011;
  static const int values[] = {1, 0, 2, 3, 4};
  static const char* const words[] = {"DDR", "RAM", "HDD", "LIVE", "SSD"};
  const int mode = LookupKeyword(iaPara.first(), values, words, 5);
  if (mode < 0) return 1015;
  if (mode == 4) return 1000;
  return page->Capture()->SetStorageMode(mode) ? 0 : 1000;
}

int KVLMainWindow::CmdLaICaptureLoggerdirQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  strOut = NormalizePath(page->Capture()->GetLoggerTarget());
  return 1;
}

int KVLMainWindow::CmdLaICaptureLoggerdir(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.size() != 1) return 1015;
  if (page->IsCapturing()) return 1011;
  QString folder = NormalizePath(iaPara.first());
  if (folder.isEmpty() || folder.size() > XRN_LaCapture::kMaxLoggerFolderLength || !QDir().mkpath(folder))
    return 1010;
  if (!folder.endsWith('/')) folder += '/';
  page->Capture()->SetLoggerTarget(folder);
  // The system settings keep it for the next start (written at exit).
  laLogDir = folder;
  return 0;
}

int KVLMainWindow::CmdLaICaptureLoggerfileQuery(const QStringList&, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  const QString path = page->Capture()->GetLoggerFilePath();
  if (path.isEmpty() || !QFileInfo::exists(path)) return 1017;
  strOut = NormalizePath(path);
  return 1;
}

int KVLMainWindow::CmdLaTriggerJsonLoad(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 1015;
  QFile file(iaPara.first());
  if (!file.open(QIODevice::ReadOnly)) return 1010;
  // A settings document is small; anything far beyond is no such document.
  constexpr qint64 kMaxDocument = 16ll * 1024 * 1024;
  if (file.size() > kMaxDocument) return 1016;
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  if (bytes.isEmpty()) return 1016;
  return page->ApplySettingsJson(bytes);
}

int KVLMainWindow::CmdLaConnectionStackdso(const QStringList&, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  // A failed test leaves no driver; the connect then answers 1.
  page->Capture()->TestConnection_VISA2();
  return page->Capture()->on_ConnectDSO_VISA();
}

int KVLMainWindow::CmdLaConnectionSkew(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 13;
  bool ok = false;
  const qint64 delay = iaPara.first().toLongLong(&ok, 10);
  page->Waveform()->SetDsoStackDelay(ok ? delay : 0);
  return 0;
}

int KVLMainWindow::CmdLaConnectionExportdso(const QStringList& iaPara, QString& strOut) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 13;
  page->Capture()->on_ExportDSO_VISA(iaPara);
  strOut.clear();
  return 1;
}

int KVLMainWindow::CmdLaConnectionUnstackdso(const QStringList&, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  return page->Capture()->on_DisConnectDSO_VISA();
}

int KVLMainWindow::CmdLaMeasurementreportRefresh(const QStringList&, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  page->on_tbMeasRpt_clicked();
  return 0;
}

int KVLMainWindow::CmdLaCustomizedreportFetchApply(const QStringList&, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  return page->ApplyFetchList() ? 0 : 1029;
}

int KVLMainWindow::CmdPaCaptureStart(const QStringList&, QString&) {
  auto* page = qobject_cast<PASubWindow*>(RemoteCurrentPage(this));
  if (!page) return 1002;
  if (page->IsCaptureRunning()) return 1011;
  page->onCaptureStart();
  return 0;
}

int KVLMainWindow::CmdPaCaptureStop(const QStringList&, QString&) {
  auto* page = qobject_cast<PASubWindow*>(RemoteCurrentPage(this));
  if (!page) return 1002;
  if (!page->IsCaptureRunning()) return 1012;
  page->onCaptureStopCheck();
  return 0;
}

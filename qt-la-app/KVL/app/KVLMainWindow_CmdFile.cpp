// Remote commands on files and pages: open, save and picture the current
// page, read logger file headers, add, select and close pages.
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QtEndian>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "app/cDeviceManager.h"
#include "core/PathUtil.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceApi.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"
#include "pages/SAVE_AS_OPTION.h"
#include "remote/RemoteParameters.h"

namespace {

constexpr int kLoggerHeaderSize = 146;

// What a logger query asks of the file.
enum class LoggerQuery { StartTime, EndTime, SplitCount };

// The logger file reader of the device library, released on every way out.
struct LoggerReader {
  bool opened = false;
  ~LoggerReader() {
    if (opened) DeviceApi::laLogReadFile(nullptr);
    DeviceApi::laLogClose(-1);
  }
};

int RunLoggerQuery(const QStringList& iaPara, QString& strOut, LoggerQuery query) {
  if (iaPara.isEmpty()) return 1015;
  QString path;
  bool indexGiven = false;
  int index = -1;
  if (query == LoggerQuery::SplitCount) {
    path = NormalizePath(iaPara.first());
  } else {
    static const QRegularExpression digits("\\d*");
    for (int i = 0; i < iaPara.size() && !(indexGiven && !path.isEmpty()); ++i) {
      if (iaPara.at(i).compare("-INDEX", Qt::CaseInsensitive) == 0) {
        indexGiven = true;
        index = -1;
        if (i + 1 < iaPara.size()) {
          const QString next = iaPara.at(++i);
          bool ok = false;
          const int value = next.toInt(&ok);
          if (digits.match(next).capturedLength() == next.size() && ok) index = value;
        }
      } else {
        path = query == LoggerQuery::EndTime ? NormalizePath(iaPara.at(i)) : iaPara.at(i);
      }
    }
  }
  LoggerReader reader;
  if (!DeviceApi::laLogInit(-1)) {
    DeviceApi::laLogReadFile(nullptr);
    return 9998;
  }
  if (path.isEmpty()) {
    reader.opened = true;
    return 1010;
  }
  reader.opened = true;
  uchar header[kLoggerHeaderSize] = {};
  if (!DeviceApi::laLogReadFile(QFile::encodeName(path).constData()) ||
      DeviceApi::laLogReadHeader(header, kLoggerHeaderSize) != kLoggerHeaderSize)
    return 1010;
  const int model = qFromLittleEndian<quint16>(header + 36);
  if (model != 0x1806 && model != 0x1807) return 1010;
  const quint64 end = qFromLittleEndian<quint64>(header + 40);
  const quint64 start = qFromLittleEndian<quint64>(header + 48);
  const quint32 splits = qFromLittleEndian<quint32>(header + 90);
  const char* format = "yyyy-MM-dd hh:mm:ss";
  if (query == LoggerQuery::SplitCount) {
    strOut = QString::number(splits);
    return 1;
  }
  if (!indexGiven) {
    strOut = DateTimeFromDeviceTime(query == LoggerQuery::StartTime ? start : end, model).toString(format);
    return 1;
  }
  if (index < 0 || quint32(index) >= splits) return 1015;
  uchar split[32] = {};
  if (!DeviceApi::laLogSplitFileInfo(QFile::encodeName(path).constData(), index, split)) return 1010;
  const quint64 splitEnd = qFromLittleEndian<quint64>(split);
  const quint64 splitStart = qFromLittleEndian<quint64>(split + 8);
  strOut =
      DateTimeFromDeviceTime(query == LoggerQuery::StartTime ? splitStart : splitEnd, model).toString(format);
  return 1;
}

}  // namespace

int KVLMainWindow::CmdFileLoad(const QStringList& iaPara, QString&) {
  const QString path = iaPara.isEmpty() ? QString() : iaPara.first();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return 1010;
  if (path.endsWith(".law", Qt::CaseInsensitive)) {
    // The legacy converter writes path.KWF beside the file. Without a
    // successful conversion nothing is opened: an older .KWF of the same
    // name would otherwise be taken for this file.
    WriteSystemLog(2, QString("*FILE:LOAD %1: no LAW conversion in this program").arg(path).toUtf8(),
                   __LINE__);
    return 9998;
  }
  ActivatePage(nullptr);
  bool opened = false;
  LoadFile(path, PageCount(), &opened);
  on_CheckToolbarEnable();
  if (QMdiSubWindow* sub = LastLoadedPage.data())
    if (auto* page = qobject_cast<VirtualSubWindow*>(sub->widget())) page->RequestRestoreLayout();
  return opened ? 0 : 9998;
}

int KVLMainWindow::CmdFileLoadlogStarttimeQuery(const QStringList& iaPara, QString& strOut) {
  return RunLoggerQuery(iaPara, strOut, LoggerQuery::StartTime);
}

int KVLMainWindow::CmdFileLoadlogEndtimeQuery(const QStringList& iaPara, QString& strOut) {
  return RunLoggerQuery(iaPara, strOut, LoggerQuery::EndTime);
}

int KVLMainWindow::CmdFileLoadlogSplitcntQuery(const QStringList& iaPara, QString& strOut) {
  return RunLoggerQuery(iaPara, strOut, LoggerQuery::SplitCount);
}

int KVLMainWindow::CmdFileSave(const QStringList& iaPara, QString&) {
  int kind = -1;
  QString path;
  bool noTimeStamps = false;
  bool noHeader = false;
  bool seconds = false;
  int startCursor = 0;
  int endCursor = 0;
  for (int i = 0; i < iaPara.size(); ++i) {
    const QString& p = iaPara.at(i);
    int thisKind = -1;
    if (p.compare("-WAVEFILE", Qt::CaseInsensitive) == 0) thisKind = 0;
    if (p.compare("-TRANSTEXT", Qt::CaseInsensitive) == 0) thisKind = 1;
    if (p.compare("-SAMPLETEXT", Qt::CaseInsensitive) == 0) thisKind = 2;
    if (thisKind >= 0) {
      // Only the first kind counts.
      if (kind < 0) kind = thisKind;
    } else if (p.compare("-NOTS", Qt::CaseInsensitive) == 0) {
      noTimeStamps = true;
    } else if (p.compare("-NOHEADER", Qt::CaseInsensitive) == 0) {
      noHeader = true;
    } else if (p.compare("-TIMESEC", Qt::CaseInsensitive) == 0) {
      seconds = true;
    } else if (p.compare("-START", Qt::CaseInsensitive) == 0 || p.compare("-END", Qt::CaseInsensitive) == 0) {
      const int letter = i + 1 < iaPara.size() ? CursorLetterFromName(iaPara.at(++i)) : -1;
      if (letter < 0) return 1009;
      (p.compare("-START", Qt::CaseInsensitive) == 0 ? startCursor : endCursor) = letter;
    } else if (i == 1 && kind >= 0) {
      // The path is the second parameter, and only behind the kind option.
      path = p;
    }
  }
  if (kind < 0) return 1009;
  if (path.isEmpty()) return 1010;
  QMdiSubWindow* sub = CurrentSubWindow();
  VirtualSubWindow* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  if (!page) return 2;

  SAVE_AS_OPTION option;
  option.path = path;
  option.type = kind == 0   ? SAVE_AS_OPTION::PageFile
                : kind == 1 ? SAVE_AS_OPTION::TransText
                            : SAVE_AS_OPTION::SampleText;
  // The page's exports take 1-based cursor indexes (A is 1); -1: no cursor.
  option.rangeStart = startCursor ? startCursor - 'A' + 1 : -1;
  option.rangeEnd = endCursor ? endCursor - 'A' + 1 : -1;
  if (kind != 0) option.flags = (noTimeStamps ? 0 : 2) | (noHeader ? 0 : 1) | (seconds ? 4 : 0);
  page->SetPageActive(true, true, false);
  SavePage(page, sub, option);
  const bool saved = FileJobOk;
  // A file that was not written is no recent file.
  if (kind == 0 && saved) AddRecentFile(path);
  return saved ? 0 : 2;
}

int KVLMainWindow::CmdFileSaveimage(const QStringList& iaPara, QString&) {
  bool waveArea = false;
  QString path;
  for (const QString& p : iaPara) {
    if (p.compare("-WAVEAREA", Qt::CaseInsensitive) == 0) {
      waveArea = true;
    } else {
      if (!path.isEmpty()) return 1009;
      path = p;
    }
  }
  if (path.isEmpty()) return 1010;
  QWidget* widget = this;
  if (waveArea) {
    // The picture of an LA page's waveform area; other pages offer none.
    LaSubWindow* la = RemoteLaPage(this);
    widget = la ? la->Waveform() : nullptr;
    if (!widget) return 1002;
  }
  const QPixmap picture = widget->grab(QRect(QPoint(0, 0), QSize(-1, -1)));
  return picture.save(path) ? 0 : 1017;
}

int KVLMainWindow::CmdFileAddpage(const QStringList& iaPara, QString&) {
  if (iaPara.isEmpty()) return 1015;
  const QString word = iaPara.first();
  if (word.compare("PA", Qt::CaseInsensitive) == 0) {
    onAddPA_triggered();
    return 0;
  }
  if (word.compare("LA", Qt::CaseInsensitive) != 0) return 13;
  cDeviceManager* devices = deviceManager();
  if (iaPara.size() < 3) {
    devices->SelectDevicesBySerial(QStringList());
  } else if (iaPara.at(1) == "-SN") {
    if (!devices->SelectDevicesBySerial(iaPara.at(2).split(',', Qt::SkipEmptyParts))) return 1027;
  }
  onAddLA_triggered();
  devices->ClearSerialFilter();
  QString message;
  if (devices->LastConnectResult(&message)) {
    WriteSystemLog(2,
                   QString("*FILE:ADDPAGE LA -SN: stack connection check failed: %1").arg(message).toUtf8(),
                   __LINE__);
    return 1043;
  }
  return 0;
}

int KVLMainWindow::CmdFileSelectpage(const QStringList& iaPara, QString&) {
  if (iaPara.isEmpty()) return 1015;
  const int n = ParseDecimal(iaPara.first(), nullptr);
  const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList();
  if (n < 0 || n >= subs.size()) return 1014;
  QMdiSubWindow* target = subs.at(n);
  if (target != CurrentSubWindow()) {
    on_subWindowActivated(nullptr);
    on_subWindowActivated(target);
    for (QMdiSubWindow* sub : subs)
      if (auto* page = qobject_cast<VirtualSubWindow*>(sub->widget()))
        page->SetPageActive(sub == target, true, StartupBuilding);
    mdiArea()->setActiveSubWindow(nullptr);
    mdiArea()->setActiveSubWindow(target);
  }
  return 0;
}

int KVLMainWindow::CmdFileClose(const QStringList& iaPara, QString&) {
  if (iaPara.isEmpty()) return 1015;
  const QString word = iaPara.first();
  // Pages close without the save question; one whose close is refused
  // keeps its unsaved changes marked.
  if (word.compare("-CURRENT", Qt::CaseInsensitive) == 0) {
    QPointer<QMdiSubWindow> sub = CurrentSubWindow();
    VirtualSubWindow* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
    if (!page) return 0;
    const bool modified = page->IsModified();
    page->SetModified(false);
    if (!sub->close() && sub && modified) page->SetModified(true);
    return 0;
  }
  if (word.compare("-ALL", Qt::CaseInsensitive) == 0) {
    QList<QPair<QPointer<VirtualSubWindow>, bool>> pages;
    for (int i = 0; i < PageCount(); ++i) {
      if (VirtualSubWindow* page = PageAt(i)) {
        pages.append({page, page->IsModified()});
        page->SetModified(false);
      }
    }
    on_actionClose_All_triggered();
    for (const auto& p : pages)
      if (p.first && p.second) p.first->SetModified(true);
    return 0;
  }
  return 1015;
}

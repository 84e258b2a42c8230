#include "dso/link/DsoCommandLog.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace {
const char kLogEnabledKey[] = "DsoStack/LogEnabled";
}

DsoCommandLog& DsoCommandLog::Instance() {
  static DsoCommandLog* log = new DsoCommandLog();
  return *log;
}

bool DsoCommandLog::IsEnabled() {
  QMutexLocker guard(&lock_);
  if (!enabledLoaded_) {
    enabled_ = QSettings().value(kLogEnabledKey, false).toBool();
    enabledLoaded_ = true;
  }
  return enabled_;
}

void DsoCommandLog::SetEnabled(bool on) {
  {
    QMutexLocker guard(&lock_);
    enabled_ = on;
    enabledLoaded_ = true;
  }
  QSettings().setValue(kLogEnabledKey, on);
}

void DsoCommandLog::ResetForTest() {
  QMutexLocker guard(&lock_);
  enabledLoaded_ = false;
  enabled_ = false;
  entries_.clear();
}

void DsoCommandLog::Append(int direction, const QString& source, const QString& text) {
  QMutexLocker guard(&lock_);
  if (!enabled_) return;
  DsoLogEntry entry;
  entry.timeMs = QDateTime::currentMSecsSinceEpoch();
  entry.direction = direction;
  entry.source = source;
  entry.text = text;
  entries_.append(entry);
  while (entries_.size() > kMaxEntries) entries_.removeFirst();
}

void DsoCommandLog::LogCommand(const QString& source, const char* command) {
  if (!IsEnabled() || !command) return;
  Append(DsoLogEntry::Tx, source, EscapeText(QString::fromLatin1(command)));
}

void DsoCommandLog::LogReply(const QString& source, const char* data, int length) {
  if (!IsEnabled()) return;
  if (data && length >= 0)
    Append(DsoLogEntry::Rx, source, EscapeText(QString::fromLatin1(data, length)));
  else
    Append(DsoLogEntry::Rx, source, "<no reply>");
}

void DsoCommandLog::LogData(const QString& source, const char* data, int length) {
  if (!IsEnabled()) return;
  Append(DsoLogEntry::Data, source, DataSummary(data, length));
}

void DsoCommandLog::LogNote(const QString& source, const QString& text) {
  if (!IsEnabled()) return;
  Append(DsoLogEntry::Note, source, EscapeText(text));
}

void DsoCommandLog::Clear() {
  QMutexLocker guard(&lock_);
  entries_.clear();
}

int DsoCommandLog::Count() {
  QMutexLocker guard(&lock_);
  return entries_.size();
}

QList<DsoLogEntry> DsoCommandLog::Entries() {
  QMutexLocker guard(&lock_);
  return entries_;
}

QString DsoCommandLog::DataSummary(const char* data, int length) {
  QString text = QString("%1 bytes").arg(length);
  if (data && length > 0) {
    const int shown = qMin(length, 16);
    QString hex;
    for (int i = 0; i < shown; ++i)
      hex += QString("%1 ").arg(static_cast<unsigned char>(data[i]), 2, 16, QChar('0'));
    text += QString("  [%1%2]").arg(hex.trimmed(), length > 16 ? " ..." : "");
  }
  return text;
}

QString DsoCommandLog::EscapeText(const QString& text) {
  QString out = text;
  if (out.size() > kMaxTextLength) out = out.left(kMaxTextLength) + "...<truncated>";
  // Backslashes first, so that the escapes added below stay single.
  out.replace("\\", "\\\\");
  out.replace("\r", "\\r");
  out.replace("\n", "\\n");
  out.replace("\t", "\\t");
  return out;
}

QString DsoCommandLog::DefaultExportName() {
  return QString("DsoCmdLog_%1.txt").arg(QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss"));
}

bool DsoCommandLog::ExportText(const QString& path, QString& errorText) {
  const QList<DsoLogEntry> copy = Entries();
  if (copy.isEmpty()) {
    errorText = "The log is empty, nothing to export.";
    return false;
  }
  QFile file(path);
  // Lines end in LF, the platform's own line end.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    errorText = QString("Cannot write to file: %1").arg(path);
    return false;
  }
  {
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "# Ziziderov DSO Stack command log\n";
    out << "# exported: " << QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss") << "\n";
    out << "# entries : " << copy.size() << "\n";
    out << "#\n";
    out << "# time         dir  context                command / reply\n";
    out << "\n";
    static const char* const kTags[] = {"TX  ", "RX  ", "DATA"};
    for (const DsoLogEntry& entry : copy) {
      const char* tag = entry.direction >= 0 && entry.direction <= 2 ? kTags[entry.direction] : "----";
      out << QDateTime::fromMSecsSinceEpoch(entry.timeMs).toString("hh:mm:ss.zzz") << "  " << tag << "  "
          << entry.source.leftJustified(20, ' ') << "  " << entry.text << "\n";
    }
    out.flush();
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    errorText = QString("Error while writing file: %1").arg(path);
    return false;
  }
  errorText.clear();
  return true;
}

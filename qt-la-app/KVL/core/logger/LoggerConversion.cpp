#include "core/logger/LoggerConversion.h"

#include <QFile>
#include <QtEndian>

#include <vector>

#include "core/PathUtil.h"
#include "core/logger/LoggerConvertPage.h"
#include "core/logger/LoggerFileAccess.h"
#include "core/pagefile/zQDataStream.h"

namespace {

constexpr int kHeaderBytes = 146;
constexpr int kRecordBytes = 32;
// A user-parameter block longer than this is damage, not page settings.
constexpr quint32 kMaxUserParam = 64u << 20;

struct Header {
  quint16 version = 0;
  qint32 protocolId = 0, modelCode = 0;
  quint32 sections = 0, userLength = 0;
};

bool ReadHeader(LoggerFileAccess& access, const QString& path, Header* h) {
  uchar b[kHeaderBytes] = {};
  if (!access.Init() || !access.ReadFile(path.toUtf8().constData()) ||
      access.ReadHeader(b, kHeaderBytes) != kHeaderBytes)
    return false;
  h->version = qFromLittleEndian<quint16>(b + 36);
  h->protocolId = qFromLittleEndian<qint32>(b + 56);
  h->modelCode = qFromLittleEndian<qint32>(b + 60);
  h->sections = qFromLittleEndian<quint32>(b + 90);
  h->userLength = qFromLittleEndian<quint32>(b + 142);
  return h->version == 6150 || h->version == 6151;
}

struct Section {
  quint64 startTime = 0, size = 0, offset = 0;
};

bool ReadSection(LoggerFileAccess& access, const QString& path, int index, Section* s) {
  uchar r[kRecordBytes] = {};
  const bool ok = access.SplitFileInfo(path.toUtf8().constData(), index, r);
  s->startTime = qFromLittleEndian<quint64>(r + 8);
  s->size = qFromLittleEndian<quint64>(r + 16);
  s->offset = qFromLittleEndian<quint64>(r + 24);
  return ok;
}

}  // namespace

QString LoggerConversion::NumberedFileName(const QString& base, int number, int count) {
  if (number == 0) return base;
  const int digits = QString::number(qMax(0, count)).size();
  return base + QStringLiteral("_%1").arg(number, digits, 10, QLatin1Char('0'));
}

QString LoggerConversion::LoggerConvertErrorText(int code) {
  switch (code) {
    case kUnaligned:
      return tr("This Logger file cannot be converted") + ".\r\n" +
             tr("Please update the software to the latest version") + ".";
    case kDamagedTable:
      return tr("This Logger file cannot be converted") + ".\r\n" +
             tr("The section table at the end of the file is damaged") + ".";
    case kCutFailed:
      return tr("A section could not be cut out of the Logger file") + ".\r\n" +
             tr("Please check the free space of the output directory") + ".";
  }
  return QString();
}

int LoggerConversion::ReadLoggerSectionCount(LoggerFileAccess& access, const QString& path) {
  Header h;
  const bool ok = ReadHeader(access, path, &h);
  access.ReadFile(nullptr);
  access.Close();
  return ok ? int(qMin<quint32>(h.sections, 0x7FFFFFFF)) : 0;
}

QString LoggerConversion::ConvertLoggerFile(LoggerFileAccess& access, LoggerConvertPage& page, const Job& job,
                                            Shared& shared, bool* allLoaded, int* error) {
  shared.filesWritten = 0;
  *error = kNone;
  const QString path = job.loggerPath;
  const QByteArray path8 = path.toUtf8();
  Header h;
  const bool readable = ReadHeader(access, path, &h);
  const int n = int(qMin<quint32>(h.sections, 0x7FFFFFFF));
  QList<int> list;
  if (job.sections) {
    list = *job.sections;
  } else {
    for (int i = 0; i < n; ++i) list.append(i);
  }
  if (!readable || list.isEmpty() || h.userLength > kMaxUserParam) {
    access.Close();
    return path;
  }
  shared.progress = 0;
  QByteArray user(int(h.userLength), '\0');
  const int got = h.userLength ? access.ReadUserParam(user.data(), user.size()) : 0;
  access.ReadFile(nullptr);
  if (got < int(h.userLength)) {
    access.Close();
    return path;
  }

  page.PrepareForLogger(h.protocolId, h.modelCode);
  qint32 flag = 0;
  QByteArray settings;
  {
    zQDataStream in(&user, QIODevice::ReadOnly);
    page.LoadSettingsFromStream(&in);
    in >> flag >> settings;
    in.Close();
  }
  const bool wide = page.StorageMode() == 4;
  auto fail = [&](int code) {
    *error = code;
    access.Close();
    *allLoaded = false;
    return QString();
  };

  // Start times of the listed sections, in milliseconds.
  std::vector<qint64> startMs;
  for (int g : list) {
    Section s;
    ReadSection(access, path, g, &s);
    const quint64 seconds = (h.version == 6151 || wide) ? s.startTime : quint64(quint32(s.startTime));
    startMs.push_back(qint64(seconds * 1000));
  }

  // The whole section table must hold together before anything is written.
  quint64 expected = 0;
  for (int i = 0; i < n; ++i) {
    Section s;
    if (!ReadSection(access, path, i, &s) || s.size == 0) return fail(kDamagedTable);
    if (i == 0 && s.offset != 0) return fail(kDamagedTable);
    if (i > 0 && !wide && h.version == 6150 && s.offset != expected) return fail(kDamagedTable);
    expected = s.offset + s.size;
  }
  const int base = page.LoggerSplitBaseSize(h.modelCode);
  if (!access.SetSplitBaseSize(base) && base > 0) {
    const quint64 b = quint64(base);
    for (int v : list) {
      if (v < 0 || v >= n) continue;
      Section s;
      if (!ReadSection(access, path, v, &s) || s.offset % b != 0 ||
          (v != n - 1 && (s.offset + s.size) % b != 0))
        return fail(kUnaligned);
    }
  }

  QString stem = NormalizePath(job.targetFolder + "/" + FileNameOfPath(path));
  if (stem.endsWith(QLatin1String(".log"), Qt::CaseInsensitive)) stem.chop(4);
  const QByteArray work8 = job.workFile.toUtf8();
  bool all = true;
  for (int k = 0; k < list.size(); ++k) {
    const int g = list[k];
    shared.progress = 0;
    if (shared.cancel || g < 0 || g >= n) continue;
    const quint64 size = access.SplitFile(path8.constData(), work8.constData(), g);
    // 0 or all ones: the work file's disk is full or the section cannot be
    // read; later sections would fail the same way.
    if (size == 0 || size == 0xFFFFFFFFull || size == ~quint64(0)) {
      // A stop asked meanwhile is the stop, not a failure to report.
      if (!shared.cancel) *error = kCutFailed;
      all = false;
      break;
    }
    shared.progress = 1500;
    if (access.ReadFile(work8.constData())) {
      all = page.LoadLoggerSection(job.workFile, flag != 0, settings, job.availableKiB, startMs[size_t(k)]) &&
            all;
      access.ReadFile(nullptr);
      shared.progress = 5000;
      const bool saved = page.SavePageFile(NumberedFileName(stem, g, n) + ".KWF", &shared.cancel);
      shared.progress = 10000;
      if (!saved && !shared.cancel) {
        *error = kCutFailed;
        all = false;
        break;
      }
      if (saved) ++shared.filesWritten;
    }
  }
  QFile::remove(job.workFile);
  access.Close();
  *allLoaded = all;
  if (shared.cancel || *error != kNone) return QString();
  return NumberedFileName(stem, job.resultSection, n) + ".KWF";
}

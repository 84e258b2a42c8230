#include "la/files/cLawConverter.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "core/EnvSettings.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/ConvertedPageWriter.h"
#include "la/files/LawFileReader.h"

namespace {

int DefaultLabelHeight() {
  bool ok = false;
  const int h = GetEnvSetting(0).toInt(&ok);
  return ok && h >= 10 && h <= 500 ? h : 45;
}

int AvailableScreenWidth() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
  return screen ? screen->availableGeometry().width() : 1920;
}

qint32 Convert(const QByteArray& image, QIODevice* target) {
  LawFileReader reader(image, DefaultLabelHeight(), AvailableScreenWidth());
  const qint32 rc = reader.Read();
  if (rc != LawFileReader::kWritten) return rc;
  ImportPageWriteJob job;
  job.file = target;
  job.store = &reader.store;
  job.decoderConfigs = reader.configs.data();
  job.labels = reader.labels.data();
  job.labelCount = reader.labelCount;
  job.cursorBlock = reader.cursors.data();
  job.viewStart = reader.viewStart;
  job.viewSpan = reader.viewSpan;
  job.scaleIndex = reader.scaleIndex;
  job.triggerTime = reader.triggerTime;
  job.sampleRate = qint64(qMin<quint64>(reader.rate, quint64(std::numeric_limits<qint64>::max())));
  job.analogRecords = &reader.analog;
  return ConvertedPageWriter::WriteConvertedPageFile(job, nullptr, ConvertedPageWriter::Variant::Law)
             ? cLawConverter::kWritten
             : cLawConverter::kWriteFailed;
}

}  // namespace

void cLawConverter::SetJob(int mode, const QString& source, int enable, const QString& target) {
  m_iMode = mode;
  m_strSource = source;
  m_iEnable = enable;
  m_strTarget = target;
}

void cLawConverter::Run() {
  if (m_iMode == 0 && m_iEnable == 1) ConvertLawFile();
}

qint32 cLawConverter::ConvertImage(const QByteArray& image, QIODevice* target) {
  if (image.isEmpty()) return kNothingRead;
  try {
    return Convert(image, target);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

void cLawConverter::ConvertLawFile() {
  QFile source(m_strSource);
  if (!source.open(QIODevice::ReadOnly)) {
    m_iResult = kOpenFailed;
    return;
  }
  // The page goes to a file beside the target that replaces it only once
  // it is whole: a failed conversion keeps an earlier page file.
  QSaveFile target(m_strTarget);
  if (!target.open(QIODevice::WriteOnly)) {
    m_iResult = kOpenFailed;
    return;
  }
  QByteArray image;
  try {
    image = source.readAll();
  } catch (const std::bad_alloc&) {
    m_iResult = kNoMemory;
    target.cancelWriting();
    return;
  }
  if (source.size() > 0 && image.size() != source.size()) {
    m_iResult = image.isEmpty() ? kNoMemory : kNothingRead;
    target.cancelWriting();
    return;
  }
  m_iResult = ConvertImage(image, &target);
  if (m_iResult != kWritten) {
    target.cancelWriting();
    return;
  }
  if (!target.commit()) m_iResult = kWriteFailed;
}

QString cLawConverter::TargetPathOf(const QString& source) {
  const int dot = source.lastIndexOf('.');
  const int slash = qMax(source.lastIndexOf('/'), source.lastIndexOf('\\'));
  return (dot > slash ? source.left(dot) : source) + QStringLiteral(".KWF");
}

bool cLawConverter::IsLawFile(const QString& path) {
  return path.endsWith(QLatin1String(".law"), Qt::CaseInsensitive);
}

QString cLawConverter::ResultText(qint32 code) {
  switch (code) {
    case kWritten:
      return QString();
    case kOpenFailed:
      return tr("The LAW file cannot be read, or the page file cannot be written there.");
    case kNoMemory:
      return tr("There is not enough memory to convert the LAW file.");
    case kNothingRead:
      return tr("The LAW file is empty or cannot be read.");
    case kBadHeader:
      return tr("The file is not a LAW file of a known version, or its header is damaged.");
    case kNoSamples:
      return tr("The LAW file holds no waveform data.");
    case kUnsupported:
      return tr("The LAW file stores its samples in a form that cannot be converted.");
    case kWriteFailed:
      return tr("The page file could not be written (is the disk full?).");
  }
  return tr("The LAW file could not be converted.");
}

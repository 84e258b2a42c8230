#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

class zQDataStream;

// What the logger conversion asks of the hidden LA page it loads each
// section into; the LA page area implements it.
class LoggerConvertPage {
 public:
  virtual ~LoggerConvertPage() = default;
  // Kind 1, one slot, the recording's protocol id and model code.
  virtual void PrepareForLogger(qint32 protocolId, qint32 modelCode) = 0;
  // The page settings stored in the recording's user-parameter block.
  virtual bool LoadSettingsFromStream(zQDataStream* stream) = 0;
  // The capture storage mode of the loaded settings (4: wide section times,
  // no continuity check).
  virtual int StorageMode() const = 0;
  // The section granularity the logger writes for the model; 0: none.
  virtual int LoggerSplitBaseSize(qint32 modelCode) const = 0;
  // Loads one cut-out section; false when it had to be cut short.
  virtual bool LoadLoggerSection(const QString& sectionFile, bool flag, const QByteArray& settings,
                                 qint64 availableKiB, qint64 startTimeMs) = 0;
  virtual bool SavePageFile(const QString& path, std::atomic<bool>* stop) = 0;
};

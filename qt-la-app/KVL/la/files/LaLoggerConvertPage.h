#pragma once

#include "core/logger/LoggerConvertPage.h"

class LaSubWindow;

// The hidden LA page of a logger conversion as the conversion sees it.
// The conversion runs on its own thread: the settings load, which rebuilds
// the page's labels, is handed to the page's thread and waited for; the
// sections go straight into the page's sample store, which no one paints
// while the page is hidden.
class LaLoggerConvertPage : public LoggerConvertPage {
 public:
  explicit LaLoggerConvertPage(LaSubWindow* page) : page_(page) {}

  void PrepareForLogger(qint32 protocolId, qint32 modelCode) override;
  bool LoadSettingsFromStream(zQDataStream* stream) override;
  int StorageMode() const override;
  int LoggerSplitBaseSize(qint32 modelCode) const override;
  bool LoadLoggerSection(const QString& sectionFile, bool flag, const QByteArray& settings,
                         qint64 availableKiB, qint64 startTimeMs) override;
  bool SavePageFile(const QString& path, std::atomic<bool>* stop) override;

 private:
  LaSubWindow* page_;
};

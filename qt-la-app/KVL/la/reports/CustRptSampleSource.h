#pragma once

#include "decode/LaDataValue.h"
#include "la/waveform/CHINFO.h"

#include <QList>
#include <QString>
#include <QStringList>

class WfmDataStore;

// The label columns of the customized report: walks the captured samples
// and stops only where one of the chosen labels changes.
class CustRptSampleSource {
 public:
  void Init(const WfmDataStore* data, const CHINFO* labels, int count, const QList<int>& rows,
            qint64 divisor);
  bool Next();
  qint64 CurrentTime() const;
  bool AtEnd() const;
  QString ValueText(int k);
  QString LastValueText(int k) const { return k >= 0 && k < lastTexts_.size() ? lastTexts_[k] : QString(); }
  int IndexOfName(const QString& name) const { return names_.indexOf(name); }

 private:
  void ReadMasked(qint64 i, LaDataValue* out) const;

  const WfmDataStore* data_ = nullptr;
  const CHINFO* labels_ = nullptr;
  int count_ = 0;
  QList<int> rows_;
  qint64 index_ = 0;
  QStringList names_;
  qint64 divisor_ = 1;
  LaDataValue mask_, current_, previous_;
  QStringList lastTexts_;
};

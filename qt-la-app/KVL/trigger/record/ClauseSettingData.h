#pragma once
// One state-machine trigger as the editor hands it out and takes it back:
// the resource block and the three record lists, in the order of the stored
// image. Parse checks the counts against the length before anything is read,
// so a damaged image is refused as a whole.
#include <QByteArray>
#include <QString>
#include <QVector>

#include "trigger/record/ClauseRecords.h"

class ClauseSettingData {
 public:
  ClauseResourceBlock resources;
  QVector<ClauseStateRecord> states;
  QVector<ClauseBranchRecord> branches;
  QVector<ClauseConditionRecord> conditions;

  // Size of the image for the given counts: 56 + 136 S + 40 B + 64 C.
  static qint64 ImageSize(qint64 states, qint64 branches, qint64 conditions);

  QByteArray Serialize() const;
  // False (with the reason) when the length is below 56 or the header's
  // counts do not fill exactly the length given.
  static bool Parse(const uint8_t* data, qint64 size, ClauseSettingData* out, QString* error = nullptr);
  static bool Parse(const QByteArray& bytes, ClauseSettingData* out, QString* error = nullptr);
};

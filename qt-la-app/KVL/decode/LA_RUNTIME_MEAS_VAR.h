#pragma once

#include <QString>
#include <QtGlobal>

// One measurement handed to the measurement thread: what to measure (type,
// channels, range) and, once computed, its result texts, value and the times
// at which the minimum and the maximum occurred. Lives in memory only; the
// rule words belong to the timing check report and are carried untouched.
struct LA_RUNTIME_MEAS_VAR {
  qint32 channelA = 0;
  qint32 channelB = 0;
  quint32 type = 0;
  qint64 rangeStart = 0;  // ps
  qint64 rangeEnd = 0;    // ps
  qint32 row = 0;
  qint32 ruleWords[2] = {0, 0};
  qint64 ruleValues[4] = {0, 0, 0, 0};
  qint32 occurrenceA = 0;
  qint32 occurrenceB = 0;
  qint32 ruleWords2[2] = {0, 0};
  qint64 ruleValues2[2] = {0, 0};
  quint32 ruleFlags2 = 0;
  bool valid = false;
  quint64 maxPosition = 0;
  quint64 minPosition = 0;
  QString minText;
  QString maxText;
  QString avgText;
  QString totalText;
  double value = 0;
  qint64 ruleValues3[2] = {0, 0};
  quint8 ruleByte3 = 0;
  QString ruleTexts3[2];

  // Numbers and flags to zero (the second word of rule words 2 to 5), the
  // Minimum, Maximum and Average texts emptied; the Total text and the rule
  // texts are kept.
  void Reset();
  void CopyFrom(const LA_RUNTIME_MEAS_VAR& other);
};

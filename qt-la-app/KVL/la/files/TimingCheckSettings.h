#pragma once

#include "la/files/TimingCheckItem.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// One entry of the timing-check result list as the settings block keeps it.
struct TimingCheckEntry {
  qint32 first = 0, second = 0;
  QList<QVariant> values;
  QString text1, text2;
};

// The settings block of the timing-check report: its flag, checks, entries
// and texts.
struct TimingCheckSettings {
  bool flag = false;
  QList<TimingCheckItem> items;
  QList<TimingCheckEntry> entries;
  QString text1, text2, text3;
};

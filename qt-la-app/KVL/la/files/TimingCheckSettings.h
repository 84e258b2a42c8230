#pragma once

#include "la/files/TimingCheckEntry.h"
#include "la/files/TimingCheckItem.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The settings block of the timing-check report: its flag, checks, entries
// and texts.
struct TimingCheckSettings {
  bool flag = false;
  QList<TimingCheckItem> items;
  QList<TimingCheckEntry> entries;
  QString text1, text2, text3;
};

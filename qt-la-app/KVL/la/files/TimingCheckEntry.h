#pragma once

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

#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// One measurement item of the HTML timing report that gets a drawing window
// of its own; the window begins (ends) where the item does when the keyword
// flag is set, else at the given time.
struct WAVEFORM_TEST_ITEM {
  QString strName;
  bool bBeginKeyword = false;
  bool bEndKeyword = false;
  bool bBeginGiven = false;
  bool bEndGiven = false;
  quint64 nBeginPs = 0;
  quint64 nEndPs = 0;
};

// How the HTML timing report draws its waveform pictures: which part of the
// capture, at which size, with which labels and per-item windows.
struct WAVEFORM_PIC_OPTION {
  bool bAllWaveform = false;
  bool bRefCenter = false;
  QString strRefCenterLabel;
  bool bTimeRange = false;
  bool bBeginGiven = false;
  bool bEndGiven = false;
  quint64 nBeginPs = 0;
  quint64 nEndPs = 0;
  bool bDrawSize = false;
  bool bHeightGiven = false;
  bool bWidthGiven = false;
  quint32 nHeight = 0;
  quint32 nWidth = 0;
  bool bShowLabels = false;
  // "#Default" stands for the default label set.
  QStringList ShowLabels;
  QVector<bool> ShowLabelFlags;
  bool bDefaultLabel = false;
  bool bTestItems = false;
  QVector<WAVEFORM_TEST_ITEM> TestItems;
  bool bDefaultTestItem = false;
  bool bReserved2 = false;

  WAVEFORM_PIC_OPTION() { SetDefault(); }
  // Clears the flags and lists; the reference label "TriggerPosition" and
  // a 900 x 40 picture. The test items stay (the owner resets them).
  void SetDefault();
};

#pragma once

#include <QString>
#include <QtGlobal>

// One check of the timing-check report, in member order. The stored block
// carries the members in another order (see ReadTimingCheckSettings).
struct TimingCheckItem {
  QString text1, text2, text3, text4;
  qint32 int1 = 0;
  double dbl1 = 0, dbl2 = 0;
  bool flag1 = false, flag2 = false;
  QString text5, text6;
  qint32 int2 = -1, int3 = 0;
  double dbl3 = 0, dbl4 = 0;
  qint32 int4 = 0, int5 = 0, int6 = 0, int7 = 0, int8 = -1;
  double dbl5 = 0;
  bool flag3 = false, flag4 = false;
  QString text7;
  double dbl6 = 0;
};

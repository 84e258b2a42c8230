#include "decode/LA_RUNTIME_MEAS_VAR.h"

void LA_RUNTIME_MEAS_VAR::Reset() {
  const QString total = totalText;
  const QString rule0 = ruleTexts3[0];
  const QString rule1 = ruleTexts3[1];
  *this = LA_RUNTIME_MEAS_VAR();
  ruleWords2[1] = 5;
  totalText = total;
  ruleTexts3[0] = rule0;
  ruleTexts3[1] = rule1;
}

void LA_RUNTIME_MEAS_VAR::CopyFrom(const LA_RUNTIME_MEAS_VAR& other) { *this = other; }

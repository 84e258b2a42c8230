#include "la/settings/ChannelDeskewTable.h"

QString DeskewStepText(int step) {
  const int ps = step * ChannelDeskewTable::kStepPs;
  return step >= 0 ? QString("+%1\t(+%2ps)").arg(step).arg(ps) : QString("%1\t(%2ps)").arg(step).arg(ps);
}

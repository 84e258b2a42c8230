#include "pa/capture/VoltageConversions.h"

QString FormatVoltage(int centivolts) {
  return QStringLiteral("%1 V").arg(QString::number(centivolts / 100.0, 'g', 6));
}

namespace {

// The full-scale level gives the DAC value 4096, one past its 12 bits, which
// shifted by 4 wraps to 0 and would arm the trigger at 0 V; the largest code
// the DAC takes stands for the top of the range instead.
quint16 DacCode(quint16 level) {
  const quint32 value = quint32(level) * 40960u / 4000u;
  const quint32 code = value << 4;
  return code > 0xFFF0u ? quint16(0xFFF0) : quint16(code);
}

}  // namespace

void VoltDropTrigDacCodes(quint16* codeA, quint16* codeB, quint16* reference, quint16 levelA, quint16 levelB,
                          bool enabled) {
  if (!enabled) {
    *codeA = 0xFFFF;
    *codeB = 0;
    return;
  }
  *codeA = DacCode(levelA);
  *codeB = DacCode(levelB);
  *reference = 10000;
}

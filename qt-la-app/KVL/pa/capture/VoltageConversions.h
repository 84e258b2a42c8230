#pragma once

#include <QString>
#include <QtGlobal>

// Supply voltages of the storage probes are integers in units of 10 mV
// (100 = 1.00 V); 400 is the top of the probe's measuring range.

// "3.5 V" for 350, "4 V" for 400, "0.55 V" for 55.
QString FormatVoltage(int centivolts);

// The DAC codes of the voltage-drop trigger for two levels. Enabled: each
// code is level * 40960 / 4000 shifted left by 4 (the DAC takes 12 bits in
// the top of a 16-bit word), and the reference is 10000. Disabled: code A
// 0xFFFF, code B 0, reference left as it is.
void VoltDropTrigDacCodes(quint16* codeA, quint16* codeB, quint16* reference, quint16 levelA, quint16 levelB,
                          bool enabled);

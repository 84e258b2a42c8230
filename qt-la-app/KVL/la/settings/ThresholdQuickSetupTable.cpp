#include "la/settings/ThresholdQuickSetupTable.h"

const ThresholdQuickSetupEntry ThresholdQuickSetupTable::kEntries[kCount] = {
    {"Vcc 5 V   (Threshold 2.5 V)", 2500}, {"Vcc 3.3 V (Threshold 1.6 V)", 1600},
    {"Vcc 3 V   (Threshold 1.5 V)", 1500}, {"Vcc 1.8 V (Threshold 0.9 V)", 900},
    {"Vcc 1.6 V (Threshold 0.8 V)", 800},  {"Vcc 1.2 V (Threshold 0.6 V)", 600},
};

#include "widgets/ThresholdPresets.h"

// The blanks align the "(Threshold" column in the list.
const QString ThresPresetsStandard[] = {QStringLiteral("Vcc 5 V   (Threshold 2.5 V)"),
                                        QStringLiteral("Vcc 3.3 V (Threshold 1.6 V)"),
                                        QStringLiteral("Vcc 1.8 V (Threshold 0.9 V)"), QString()};
const qint32 ThresPresetsStandardValues[] = {2500, 1600, 900};

const QString ThresPresetsFull[] = {QStringLiteral("Vcc 5 V   (Threshold 2.5 V)"),
                                    QStringLiteral("Vcc 3.3 V (Threshold 1.6 V)"),
                                    QStringLiteral("Vcc 3 V   (Threshold 1.5 V)"),
                                    QStringLiteral("Vcc 1.8 V (Threshold 0.9 V)"),
                                    QStringLiteral("Vcc 1.6 V (Threshold 0.8 V)"),
                                    QStringLiteral("Vcc 1.2 V (Threshold 0.6 V)"),
                                    QString()};
const qint32 ThresPresetsFullValues[] = {2500, 1600, 1500, 900, 800, 600};

const QString ThresPresetsLow2[] = {QStringLiteral("Vcc 3.3 V (Threshold 1.6 V)"),
                                    QStringLiteral("Vcc 1.8 V (Threshold 0.9 V)"), QString()};
const qint32 ThresPresetsLow2Values[] = {1600, 900};

#pragma once

#include <QList>

#include "dso/link/DsoFlow.h"

// The built-in command flow of each brand: set up the external trigger,
// poll while waiting, read channel 1 with its scaling. The template of the
// flow editor and the base of the overrides when a brand has no stored flow.

DsoFlow BuiltInFlow(int brand);
// Switches off every step whose command arms the instrument (the device
// arms it itself).
void DisableArmSteps(QList<DsoFlowStep>& steps);
// Variant 1 keeps the Infiniium members of the Agilent/Keysight
// alternatives, 2 the InfiniiVision ones; other values change nothing.
void ApplyVariant(DsoFlow& flow, int variant);

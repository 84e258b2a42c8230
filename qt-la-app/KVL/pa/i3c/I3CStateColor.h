#pragma once

#include <QColor>

// The colour a packet state is shown in (titles of the detail text); the
// MCTP-over-I3C module colours its I3C packets the same way.
QColor I3CStateColor(int state);
// Lines that report a broken packet.
QColor I3CErrorColor();

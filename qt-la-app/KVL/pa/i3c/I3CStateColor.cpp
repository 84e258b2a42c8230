#include "pa/i3c/I3CStateColor.h"

#include "pa/i3c/I3CNameTables.h"

QColor I3CStateColor(int state) {
  switch (state) {
    case kI3CI2CStatic:
      return QColor(85, 85, 85);
    case kI3CHdrDdr:
      return QColor(31, 107, 74);
    case kI3CHdrTsp:
      return QColor(138, 91, 0);
    case kI3CHdrTsl:
      return QColor(178, 87, 0);
    case kI3CHdrBt:
      return QColor(107, 68, 35);
    case kI3CHdrMl:
      return QColor(26, 105, 115);
    case kI3CHdrRestartState:
    case kI3CHdrExitState:
      return QColor(68, 68, 68);
    default:
      return QColor(44, 90, 160);
  }
}

QColor I3CErrorColor() { return QColor(200, 0, 0); }

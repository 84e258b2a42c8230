#include "pa/i3c/I3CCccDecoders.h"

#include "pa/framework/PACellText.h"
#include "pa/i3c/I3CNameTables.h"

namespace {

QString B(const QString& text) { return HtmlBold(text); }
QString Hex2(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString Hex1(int v) { return QString::number(v, 16).toUpper(); }

// "\n<b>label</b>: XX\n"
QString LabelledLine(const QString& label, int v) {
  return QStringLiteral("\n") + B(label) + QStringLiteral(": ") + Hex2(v) + QStringLiteral("\n");
}
// "\n<b>name</b>(XX)\n"
QString NameLine(const QString& name, int v) {
  return QStringLiteral("\n") + B(name) + QStringLiteral("(") + Hex2(v) + QStringLiteral(")\n");
}

// Broadcast in the CCC's own segment, or direct after the target's address.
bool SetPosition(int state, int segment) {
  return (state == kI3CBroadcast && segment == 0) || (state == kI3CDirect && segment > 0);
}

struct EventBit {
  int bit;
  const char* row;
  const char* set;
  const char* clear;
};

void EventBits(bool enable, int value, QString* out) {
  static const EventBit kEnec[] = {
      {3, "  [3]   ENHJ    %1      %2\n", "Enable Hot-Join event", "Hot-Join unchanged"},
      {1, "  [1]   ENCR    %1      %2\n", "Enable Controller-Role Request", "CR Request unchanged"},
      {0, "  [0]   ENINT   %1      %2\n", "Enable Interrupt (IBI)", "Interrupts unchanged"},
  };
  static const EventBit kDisec[] = {
      {3, "  [3]   DISHJ    %1      %2\n", "Disable Hot-Join event", "Hot-Join unchanged"},
      {1, "  [1]   DISCR    %1      %2\n", "Disable Controller-Role Request", "CR Request unchanged"},
      {0, "  [0]   DISINT   %1      %2\n", "Disable Interrupt (IBI)", "Interrupts unchanged"},
  };
  *out += QStringLiteral("\n") +
          B(enable ? QStringLiteral("Enable Target Events Command Byte")
                   : QStringLiteral("Disable Target Events Command Byte")) +
          QStringLiteral(" (%1H)\n").arg(Hex2(value));
  if (enable) {
    *out += QStringLiteral(
        "  Bits  Field   Value  Meaning\n"
        "  ----  ------  -----  -----------------------------------\n");
  } else {
    *out += QStringLiteral(
        "  Bits  Field    Value  Meaning\n"
        "  ----  -------  -----  -----------------------------------\n");
  }
  for (const EventBit& b : enable ? kEnec : kDisec) {
    const int bit = (value >> b.bit) & 1;
    *out += QString::fromLatin1(b.row).arg(bit).arg(QString::fromLatin1(bit ? b.set : b.clear));
  }
}

}  // namespace

void I3CDecodeEnec(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (d == 0 && SetPosition(state, segment)) EventBits(true, v, out);
}

void I3CDecodeDisec(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (d == 0 && SetPosition(state, segment)) EventBits(false, v, out);
}

void I3CDecodeMwl(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (d < 0 || d > 1 || !SetPosition(state, segment)) return;
  *out += LabelledLine(d == 0 ? QStringLiteral("MWL MSB") : QStringLiteral("MWL LSB"), v);
}

void I3CDecodeMrl(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  static const char* const kLabels[] = {"MRL MSB", "MRL LSB", "IBI Payload Size"};
  if (d < 0 || d > 2 || !SetPosition(state, segment)) return;
  *out += LabelledLine(QString::fromLatin1(kLabels[d]), v);
}

void I3CDecodeDeftgts(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast || segment != 0 || d < 0) return;
  if (d == 0) {
    *out += QStringLiteral("\n") + B(QStringLiteral("Count")) + QStringLiteral(": ") + Hex2(v) +
            QStringLiteral("\n\n");
    return;
  }
  if (d <= 4) {
    static const char* const kController[] = {"Dynamic Address of AC", "DCR Type of AC", "BCR Type of AC",
                                              "Static Address"};
    *out +=
        B(QString::fromLatin1(kController[d - 1])) + QStringLiteral(": ") + Hex2(v) + QStringLiteral("\n");
    return;
  }
  static const char* const kTarget[] = {"Target or Group Address", "DCR Type of Target or Group",
                                        "BCR Type of Target or Group", "Static Address"};
  const int m = d - 1;
  const int target = m / 4 - 1;
  const int field = m % 4;
  if (field == 0) *out += QStringLiteral("\n");
  *out += B(QStringLiteral("%1_%2").arg(QString::fromLatin1(kTarget[field])).arg(target)) +
          QStringLiteral(": ") + Hex2(v) + QStringLiteral("\n");
}

void I3CDecodeEnttm(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast || segment != 0 || d != 0) return;
  const QString name = v == 0x00   ? QStringLiteral("Exit Test Mode")
                       : v == 0x01 ? QStringLiteral("Vendor Test Mode")
                                   : QStringLiteral("MIPI Reserved");
  *out += QStringLiteral("\n") + B(QStringLiteral("Test Mode Byte")) + name + QStringLiteral("(") + Hex2(v) +
          QStringLiteral(")\n");
}

void I3CDecodeSetbuscon(const cPAI3C_FWData*, int state, int, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast || d < 0) return;
  const QString head = QStringLiteral("\n") + B(QStringLiteral("Context"));
  if (d > 0) {
    *out += head + QStringLiteral("Optional(%1)\n").arg(Hex2(v));
  } else if (v == 0x00) {
    *out += head + QStringLiteral("Reserved(%1)\n").arg(Hex2(v));
  } else if (v <= 0x3F) {
    *out += head + QStringLiteral("[5]I3C Specification Editorial Revision(%1)\n").arg(Hex1((v >> 5) & 1));
    *out += QStringLiteral("[4]I3C Specification Family(%1)\n").arg(Hex1((v >> 4) & 1));
    *out += QStringLiteral("[3:0]I3C Specification Minor Version(%1)\n").arg(Hex1(v & 0x0F));
  } else if (v <= 0x7F) {
    *out += head + QStringLiteral("Other MIPI Working Groups(%1)\n").arg(Hex2(v));
  } else if (v <= 0xBF) {
    *out += head + QStringLiteral("Other Standards Organizations(%1)\n").arg(Hex2(v));
  } else {
    *out += head + QStringLiteral("Vendor Custom(%1)\n").arg(Hex2(v));
  }
}

void I3CDecodeEndxfer(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast && state != kI3CDirect) return;
  if (segment != 0 || d != 0) {
    *out += LabelledLine(QStringLiteral("Data"), v);
    return;
  }
  QString name;
  switch (v) {
    case 0x55:
    case 0xAA:
      name = QStringLiteral("Confirm Set-up and Initiate Data Transfer");
      break;
    case 0x7F:
    case 0xF7:
      name = QStringLiteral("SET/GET Data Transfer Early Termination Parameters");
      break;
    case 0xFC:
      name = QStringLiteral("Monitoring Device Early Termination Capability");
      break;
    default:
      name = QStringLiteral("Reserved");
  }
  *out += NameLine(name, v);
}

void I3CDecodeRstact(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast && state != kI3CDirect) return;
  if (segment != 0 || d != 0) {
    *out += LabelledLine(QStringLiteral("Returned Data"), v);
    return;
  }
  const char* name = "Reserved";
  switch (v) {
    case 0x00:
      name = "No Reset on Target Reset Pattern";
      break;
    case 0x01:
      name = "Reset the I3C Peripheral Only";
      break;
    case 0x02:
      name = "Reset the Whole Target";
      break;
    case 0x03:
      name = "Debug Network Adaptor Reset";
      break;
    case 0x04:
      name = "Virtual Target Detect";
      break;
    case 0x81:
      name = "Return Time to Reset Peripheral";
      break;
    case 0x82:
      name = "Return Time to Reset Whole Target";
      break;
    case 0x83:
      name = "Return Time for Debug Network Adaptor Reset";
      break;
    case 0x84:
      name = "Return Virtual Target Indication";
      break;
    default:
      break;
  }
  *out += NameLine(QString::fromLatin1(name), v);
}

void I3CDecodeSetxtime(const cPAI3C_FWData*, int state, int, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast || d < 0) return;
  if (d > 0) {
    *out +=
        B(QStringLiteral("Data byte %1").arg(d - 1)) + QStringLiteral(": ") + Hex2(v) + QStringLiteral("\n");
    return;
  }
  QString name;
  if (v <= 0x1E)
    name = QStringLiteral("XTIME Sync Tick");
  else if (v == 0x7F)
    name = QStringLiteral("XTIME Async Mode 3");
  else if (v == 0x9F)
    name = QStringLiteral("XTIME Async Mode 2");
  else if (v == 0xBF)
    name = QStringLiteral("XTIME Async Mode 1");
  else if (v == 0xDF)
    name = QStringLiteral("Enter XTIME Async Mode 0");
  else if (v == 0xFF)
    name = QStringLiteral("Disable XTIME");
  else
    name = QStringLiteral("XTIME Reserved Sub-Command");
  *out += NameLine(name, v);
}

void I3CDecodeXtimeData(const cPAI3C_FWData*, int state, int, int d, int v, int, QString* out) {
  if (state != kI3CDirect || d < 0) return;
  static const char* const kLabels[] = {"State", "Frequency", "Inaccuracy", "Reserved"};
  const QString label = d <= 3 ? QString::fromLatin1(kLabels[d]) : QStringLiteral("Extra byte %1").arg(d - 4);
  *out += B(label) + QStringLiteral(": ") + Hex2(v) + QStringLiteral("\n");
}

void I3CDecodeDefgrpa(const cPAI3C_FWData*, int state, int, int d, int v, int, QString* out) {
  if (state != kI3CBroadcast || d < 0) return;
  static const char* const kLabels[] = {"Group Addr", "Group Descriptor", "Count"};
  const QString label = d <= 2 ? QStringLiteral("%1: ").arg(QString::fromLatin1(kLabels[d]))
                               : QStringLiteral("Dynamic Addr_%1: ").arg(d - 3);
  *out += B(label) + Hex2(v) + QStringLiteral("\n");
}

void I3CDecodeSetdasa(const cPAI3C_FWData*, int state, int segment, int d, int v, int aux, QString* out) {
  if (state != kI3CDirect || segment <= 0 || d != 0) return;
  const bool bit0 = v & 1;
  // Address 01h written to is the point-to-point form of SETDASA.
  if (aux == 0x02) {
    *out += QStringLiteral("\n") + B(QStringLiteral("7'h01(Static)")) +
            B(bit0 ? QStringLiteral("/1'b1") : QStringLiteral("/1'b0"));
  } else {
    *out += QStringLiteral("\n") + B(QStringLiteral("Target Addr(Static)")) +
            B(bit0 ? QStringLiteral("/R") : QStringLiteral("/W"));
  }
  *out += QStringLiteral(": ") + Hex2(v >> 1) + QStringLiteral("\n");
}

void I3CDecodeSetnewda(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state != kI3CDirect || segment <= 0 || d != 0) return;
  *out += QStringLiteral("\n") + B(QStringLiteral("New 7-bit Dynamic Address")) +
          B((v & 1) ? QStringLiteral("/1'b1") : QStringLiteral("/1'b0")) + QStringLiteral(": ") +
          Hex2(v >> 1) + QStringLiteral("\n");
}

void I3CDecodeSetgrpa(const cPAI3C_FWData*, int state, int, int d, int v, int, QString* out) {
  if (state != kI3CDirect || d != 0) return;
  *out +=
      QStringLiteral("\n") + B(QStringLiteral("7-bit Group Address:")) + Hex2(v >> 1) + QStringLiteral(" \n");
}

namespace {

void RouteEntries(int d, int v, const char* label1, const char* label2, QString* out) {
  if (d < 0) return;
  if (d == 0) {
    *out += LabelledLine(QStringLiteral("Count"), v);
    return;
  }
  const int m = d - 1;
  const int entry = m / 3;
  const int field = m % 3;
  if (field == 0) {
    *out += QStringLiteral("\n") + B(QStringLiteral("Dynamic Address")) +
            QStringLiteral("_%1: %2\n").arg(entry).arg(Hex2(v >> 1));
  } else {
    *out += B(QString::fromLatin1(field == 1 ? label1 : label2)) +
            QStringLiteral("_%1: %2\n").arg(entry).arg(Hex2(v));
  }
}

}  // namespace

void I3CDecodeSetbrgtgt(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state == kI3CDirect && segment > 0) RouteEntries(d, v, "ID MSB", "ID LSB", out);
}

void I3CDecodeSetroute(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state == kI3CDirect && segment > 0) RouteEntries(d, v, "ID", "Start Trans Count", out);
}

void I3CDecodeD2dxfer(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (state != kI3CDirect || d < 0 || segment < 0) return;
  // Segments after the data identifier's carry more of the data.
  const QString label = segment == 0   ? QStringLiteral("Receiver(s) Address")
                        : segment == 1 ? QStringLiteral("Data Identifier")
                                       : QStringLiteral("Data");
  *out +=
      QStringLiteral("\n") + B(QStringLiteral("%1_%2: ").arg(label).arg(d)) + Hex2(v) + QStringLiteral("\n");
}

#include "pa/framework/PACellText.h"
#include "pa/i3c/I3CCccDecoders.h"
#include "pa/i3c/I3CNameTables.h"

namespace {

QString B(const QString& text) { return HtmlBold(text); }
QString Hex2(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString Hex1(int v) { return QString::number(v, 16).toUpper(); }
QString Hex4(int v) { return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(); }

QString NameLine(const QString& name, int v) {
  return QStringLiteral("\n") + B(name) + QStringLiteral("(") + Hex2(v) + QStringLiteral(")\n");
}

// "text: X\n" with a one-digit field value.
QString FieldLine(const char* text, int v) {
  return QStringLiteral("%1: %2\n").arg(QLatin1String(text), Hex1(v));
}

QString IdType(int bit) {
  return bit ? QStringLiteral("Random Value") : QStringLiteral("Vendor Fixed Value");
}

struct DcrType {
  quint8 value;
  const char* name;
};

const DcrType kDcrTypes[] = {
    {0x00, "Generic (for v1.0 Devices)"},
    {0x01, "Do Not Use"},
    {0x02, "Heart Rate Sensor"},
    {0x03, "ECG sensor"},
    {0x04, "EKG sensor"},
    {0x05, "GSR (Galvanic Skin Response)"},
    {0x06, "Breathalyzer"},
    {0x07, "Glucose (Blood Glucose)"},
    {0x08, "Oxymeter (Blood Oxygenation)"},
    {0x21, "Touch"},
    {0x22, "Gesture (Touchless)"},
    {0x23, "Grip"},
    {0x24, "Fingerprint"},
    {0x25, "Haptic"},
    {0x26, "Gesture (Acoustic Ultrasonic)"},
    {0x27, "Audio Alarm"},
    {0x41, "Accelerometer"},
    {0x42, "Gyroscope"},
    {0x43, "Magnetometer"},
    {0x44, "Accel/Gyro Combo"},
    {0x45, "Accel/Mag Combo"},
    {0x46, "Accel/Gyro/Mag Combo"},
    {0x61, "Ambient Light"},
    {0x62, "Pressure"},
    {0x63, "Temperature"},
    {0x64, "Humidit"},
    {0x65, "UV sensor"},
    {0x66, "Air Quality"},
    {0x67, "IR sensor"},
    {0x81, "Proximity"},
    {0x82, "RGB"},
    {0x83, "Accelerometer (Mechanical Shock)"},
    {0x84, "Oxygen sensor"},
    {0x85, "Mass flow sensor"},
    {0x86, "Switch or Solenoid Valve Control"},
    {0x87, "Goniometer"},
    {0x88, "Position sensor"},
    {0x89, "Throttle Control"},
    {0x8A, "Force/Stress sensor"},
    {0xA1, "NFC (Near Field Communication)"},
    {0xA2, "IR data link"},
    {0xA3, "RF data link"},
    {0xC1, "Bridge"},
    {0xC2, "Hub"},
    {0xC3, "Bus Monitor"},
    {0xC4, "Secondary Master"},
    {0xC5, "Memory"},
    {0xC6, "Microcontroller"},
    {0xC7, "PMIC"},
    {0xC8, "IO Expander"},
    {0xC9, "Debug Target System (TS)"},
    {0xCA, "Debug and Test System (DTS)"},
    {0xCB, "Dual Role Debug System (TS and DTS)"},
    {0xCC, "MCTP"},
    {0xE1, "FPGA/PLD Configuration"},
    {0xE2, "Camera Photometer"},
    {0xE3, "Camera Shutter Control"},
    {0xE4, "Camera Focus Control"},
};

// The answer bytes of a direct GET: after the target's address.
bool GetAnswer(int state, int segment) { return state == kI3CDirect && segment > 0; }

QString StatusName(int d) {
  switch (d) {
    case 0x91:
      return QStringLiteral("PRECR");
    case 0xD7:
      return QStringLiteral("NASTAT");
    case 0xD8:
      return QStringLiteral("SCMSTAT");
    default:
      return QStringLiteral("Reserved");
  }
}

QString CapsName(int d) {
  switch (d) {
    case 0x5A:
      return QStringLiteral("TESTPAT");
    case 0x91:
      return QStringLiteral("CRCAPS");
    case 0x93:
      return QStringLiteral("VTCAPS");
    case 0xD7:
      return QStringLiteral("DBGCAPS");
    default:
      return QStringLiteral("Reserved");
  }
}

}  // namespace

QString I3CDcrTypeName(int dcr) {
  for (const DcrType& t : kDcrTypes)
    if (t.value == dcr) return QString::fromLatin1(t.name);
  return QString();
}

void I3CDecodeGetpid(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (!GetAnswer(state, segment) || d < 0 || d > 5) return;
  *out += QStringLiteral("\n") + B(QStringLiteral("Byte ")) + B(QString::number(5 - d)) +
          QStringLiteral(": ") + Hex2(v) + QStringLiteral("\n");
  switch (d) {
    case 0:
      *out += QStringLiteral(" [47:40]MIPI Manufacturer ID[14:7]: 0x%1\n").arg(Hex2(v));
      break;
    case 1:
      *out += QStringLiteral(" [39:33]MIPI Manufacturer ID[6:0]: 0x%1\n").arg(Hex2(v >> 1));
      *out += QStringLiteral(" [32]ID Type Selector: %1 (%2)\n").arg(v & 1).arg(IdType(v & 1));
      break;
    case 2:
      *out += QStringLiteral(" [31:24]Part ID[15:8]: 0x%1\n").arg(Hex2(v));
      break;
    case 3:
      *out += QStringLiteral(" [23:16]Part ID[7:0]: 0x%1\n").arg(Hex2(v));
      break;
    case 4:
      *out += QStringLiteral(" [15:12]Instance ID: 0x%1 (%2)\n").arg(Hex1(v >> 4)).arg(v >> 4);
      *out += QStringLiteral(" [11:8]Extra Info[11:8]: 0x%1\n").arg(Hex1(v & 0x0F));
      break;
    default:
      *out += QStringLiteral(" [7:0]Extra Info[7:0]: 0x%1\n").arg(Hex2(v));
      break;
  }
}

void I3CDecodeGetbcr(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (GetAnswer(state, segment) && d == 0) I3CDecodeBcr(v, out);
}

void I3CDecodeGetdcr(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (GetAnswer(state, segment) && d == 0) I3CDecodeDcr(v, out);
}

void I3CDecodeBcr(int v, QString* out) {
  struct Field {
    const char* row;
    int shift;
    int mask;
    const char* meanings[4];
  };
  static const Field kFields[] = {
      {"  [7:6]  Device Role                    %1      %2\n",
       6,
       3,
       {"I3C Target", "I3C Controller-capable", "Reserved", "Reserved"}},
      {"  [5]    Advanced Capabilities          %1      %2\n",
       5,
       1,
       {"Basic CCC set only", "Supports v1.1 advanced CCCs"}},
      {"  [4]    Virtual Target Support         %1      %2\n",
       4,
       1,
       {"Single target", "Virtual targets present"}},
      {"  [3]    Offline Capable                %1      %2\n",
       3,
       1,
       {"Always online", "May go offline (retains state)"}},
      {"  [2]    IBI Payload                    %1      %2\n",
       2,
       1,
       {"MDB only / no IBI payload", "IBI carries MDB + data"}},
      {"  [1]    IBI Request Capable            %1      %2\n",
       1,
       1,
       {"No IBI request capability", "Target can request IBI"}},
      {"  [0]    Max Data Speed Limitation      %1      %2\n",
       0,
       1,
       {"Full SDR speed", "SDR speed limited (see GETMXDS)"}},
  };
  *out += QStringLiteral("\n") + B(QStringLiteral("BCR")) + QStringLiteral(" (%1H)\n").arg(Hex2(v));
  *out += QStringLiteral(
      "  Bits   Field                          Value  Meaning\n"
      "  -----  -----------------------------  -----  ----------------------------\n");
  for (const Field& f : kFields) {
    const int x = (v >> f.shift) & f.mask;
    *out += QString::fromLatin1(f.row).arg(x).arg(QString::fromLatin1(f.meanings[x]));
  }
}

void I3CDecodeDcr(int v, QString* out) {
  *out += QStringLiteral("\n") + B(QStringLiteral("DCR")) + QStringLiteral("(%1)\n").arg(Hex2(v));
  const QString name = I3CDcrTypeName(v);
  if (!name.isEmpty()) *out += QStringLiteral(" [7:0]:%1(%2)\n").arg(name, Hex2(v));
}

void I3CDecodeProvisionedId(const unsigned char b[6], QString* out) {
  *out += B(QStringLiteral("\nProvisioned ID"));
  QString id;
  for (int k = 0; k < 6; ++k) id += Hex2(b[k]);
  *out += QStringLiteral("(%1)\n").arg(id);
  const int manufacturer = (b[0] << 7) | (b[1] >> 1);
  const int part = (b[2] << 8) | b[3];
  const int instance = b[4] >> 4;
  const int extra = ((b[4] & 0x0F) << 8) | b[5];
  *out +=
      QStringLiteral(" [47:33]MIPI Manufacturer ID: 0x%1 (%2)\n").arg(Hex4(manufacturer)).arg(manufacturer);
  *out += QStringLiteral(" [32]ID Type Selector: %1 (%2)\n").arg(b[1] & 1).arg(IdType(b[1] & 1));
  *out += QStringLiteral(" [31:16]Part ID: 0x%1 (%2)\n").arg(Hex4(part)).arg(part);
  *out += QStringLiteral(" [15:12]Instance ID: 0x%1 (%2)\n").arg(Hex1(instance)).arg(instance);
  *out += QStringLiteral(" [11:0]Extra Info: 0x%1 (%2)\n")
              .arg(QStringLiteral("%1").arg(extra, 3, 16, QLatin1Char('0')).toUpper())
              .arg(extra);
}

void I3CDecodeDaaAddress(int v, QString* out) {
  *out += QStringLiteral("\n") + B(QStringLiteral("Dynamic Address:")) + Hex2((v >> 1) & 0x7F) +
          QStringLiteral(" ") + B(QStringLiteral(",Parity:")) + QString::number(v & 1) + QStringLiteral("\n");
}

void I3CDecodeGetacccr(const cPAI3C_FWData*, int state, int segment, int d, int v, int, QString* out) {
  if (!GetAnswer(state, segment) || d != 0) return;
  *out += QStringLiteral("\n7-Bit Dynamic Address: %1/PAR(%2)\n").arg(Hex2(v >> 1)).arg(v & 1);
}

void I3CDecodeGetstatus(const cPAI3C_FWData*, int state, int segment, int d, int v, int aux, QString* out) {
  if (state != kI3CDirect || d < 0) return;
  if (segment == 0) {
    if (d == 0) *out += NameLine(v == 0x00 ? QStringLiteral("TGTSTAT") : StatusName(v), v);
    return;
  }
  if (d > 1) return;
  if (aux < 1) {
    if (d == 0) {
      *out += QStringLiteral("\n") + B(QStringLiteral("MSB")) +
              QStringLiteral("\n[15:8]Vendor Reserved: %1\n").arg(Hex2(v));
      return;
    }
    static const char* const kModes[] = {"Normal", "Activity State 1", "Activity State 2",
                                         "Activity State 3"};
    const int pending = v & 0x0F;
    *out += QStringLiteral("\n") + B(QStringLiteral("LSB")) + QStringLiteral("\n");
    *out += QStringLiteral(
        "  Bits   Field              Value  Meaning\n"
        "  -----  -----------------  -----  --------------------\n");
    *out += QStringLiteral("  [7:6]  Activity Mode      %1      %2\n")
                .arg((v >> 6) & 3)
                .arg(QString::fromLatin1(kModes[(v >> 6) & 3]));
    *out += QStringLiteral("  [5]    Protocol Error     %1      %2\n")
                .arg((v >> 5) & 1)
                .arg((v & 0x20) ? QStringLiteral("Yes (target detected an error)") : QStringLiteral("No"));
    *out += QStringLiteral("  [3:0]  Pending Interrupt  %1h     %2\n")
                .arg(QString::number(pending, 16))
                .arg(pending ? QStringLiteral("Interrupt pending") : QStringLiteral("No pending"));
    return;
  }
  if (d == 0) *out += QStringLiteral("\n") + B(StatusName(aux)) + QStringLiteral("\n");
  switch (aux) {
    case 0x91:
      if (d == 0) {
        *out += QStringLiteral("[15:8]Vendor Reserved: %1\n").arg(Hex2(v));
      } else {
        *out += QStringLiteral("[7:2]Reserved: %1\n").arg(Hex2(v >> 2));
        *out += FieldLine("[1]Handoff Delay NACK", (v >> 1) & 1);
        *out += FieldLine("[0]Deep Sleep Detected", v & 1);
      }
      break;
    case 0xD7:
      if (d == 0) *out += QStringLiteral("[7:0]Current Status: %1\n").arg(Hex2(v));
      break;
    case 0xD8:
      if (d == 0) *out += QStringLiteral("[7:0]Status: %1\n").arg(Hex2(v));
      break;
    default:
      *out += QStringLiteral("Reserved: %1\n").arg(Hex2(v));
  }
}

void I3CDecodeGetmxds(const cPAI3C_FWData*, int state, int segment, int d, int v, int aux, QString* out) {
  if (state != kI3CDirect || d < 0) return;
  if (segment == 0) {
    if (d == 0) {
      const QString name = v == 0x00   ? QStringLiteral("WRRDTURN")
                           : v == 0x91 ? QStringLiteral("CRHDLY")
                                       : QStringLiteral("Reserved");
      *out += NameLine(name, v);
    }
    return;
  }
  if (aux < 1) {
    if (d == 0) {
      *out += QStringLiteral("\n") + B(QStringLiteral("maxWr")) +
              QStringLiteral("\n[7:4]Maximum Supported Read and Write Frequency: %1\n")
                  .arg(Hex1((v >> 4) & 0x0F));
      *out += FieldLine("[3]Defining Byte Support", (v >> 3) & 1);
      *out += FieldLine("[2:0]Maximum Sustained Data Rate", v & 7);
    } else if (d == 1) {
      *out += QStringLiteral("\n") + B(QStringLiteral("maxRd")) +
              QStringLiteral("\n[6]Write-to-Read Permits Stop Between: %1\n").arg(Hex1((v >> 6) & 1));
      *out += FieldLine("[5:3]Clock to Data Turnaround Time", (v >> 3) & 7);
      *out += FieldLine("[2:0]Maximum Sustained Data Rate", v & 7);
    }
    return;
  }
  if (d == 0)
    *out += QStringLiteral("\n") + B(aux == 0x91 ? QStringLiteral("CRHDLY") : QStringLiteral("Reserved")) +
            QStringLiteral("\n");
  if (aux == 0x91) {
    if (d == 0) {
      *out += FieldLine("[2]Set Bus Activity State", (v >> 2) & 1);
      *out += FieldLine("[1:0]Controller Handoff Activity State", v & 3);
    }
  } else {
    *out += QStringLiteral("Reserved: %1\n").arg(Hex2(v));
  }
}

void I3CDecodeGetcaps(const cPAI3C_FWData*, int state, int segment, int d, int v, int aux, QString* out) {
  if (state != kI3CDirect || d < 0) return;
  if (segment == 0) {
    if (d == 0) *out += NameLine(v == 0x00 ? QStringLiteral("TGTCAPS") : CapsName(v), v);
    return;
  }
  // Defining bytes 0 to 4 ask for the plain capability bytes.
  if (aux > 4) {
    if (d == 0) *out += QStringLiteral("\n") + B(CapsName(aux)) + QStringLiteral("\n");
    const char* prefix = aux == 0x5A   ? "TESTPAT"
                         : aux == 0x91 ? "CRCAP"
                         : aux == 0x93 ? "VTCAP"
                         : aux == 0xD7 ? "DBGCAP"
                                       : nullptr;
    if (prefix)
      *out += QStringLiteral("%1%2: %3\n").arg(QLatin1String(prefix)).arg(d + 1).arg(Hex2(v));
    else
      *out += QStringLiteral("Reserved: %1\n").arg(Hex2(v));
    return;
  }
  struct Line {
    const char* text;
    int shift;
    int mask;
  };
  static const Line kCap1[] = {{"[7]HDR Mode 7", 7, 1}, {"[6]HDR Mode 6", 6, 1}, {"[5]HDR Mode 5", 5, 1},
                               {"[4]HDR Mode 4", 4, 1}, {"[3]HDR Mode 3", 3, 1}, {"[2]HDR Mode 2", 2, 1},
                               {"[1]HDR Mode 1", 1, 1}, {"[0]HDR Mode 0", 0, 1}};
  static const Line kCap2[] = {{"[7]HDR-DDR Abort CRC", 7, 1},
                               {"[6]HDR-DDR Write Abort", 6, 1},
                               {"[5:4]Group Address Capabilities", 4, 3},
                               {"[3:0]I3C 1.x Specification Version", 0, 15}};
  static const Line kCap3[] = {{"[6]IBI MDB Support for Pending Read Notification", 6, 1},
                               {"[5]HDR-BT CRC-32 Support", 5, 1},
                               {"[4]Defining Byte Support in GETSTATUS", 4, 1},
                               {"[3]Defining Byte Support in GETCAPS", 3, 1},
                               {"[2]Device to Device Transfer(D2DXFER) IBI Capable", 2, 1},
                               {"[1]Device to Device Transfer(D2DXFER) Support", 1, 1},
                               {"[0]Multi-Lane (ML) Data Transfer Support0", 0, 1}};
  static const Line kCap4[] = {{"[7]HDR Mode 7 (Reserved)", 7, 1},
                               {"[6]HDR Mode 6 (Reserved)", 6, 1},
                               {"[5]HDR Mode 5 (Reserved)", 5, 1},
                               {"[4]HDR Mode 4 (Reserved)", 4, 1},
                               {"[3]HDR Mode 3: HDR-BT CCCs Supported", 3, 1},
                               {"[2]HDR Mode 2: HDR-TSL CCCs Supported", 2, 1},
                               {"[1]HDR Mode 1: HDR-TSP CCCs Supported", 1, 1},
                               {"[0]HDR Mode 0: HDR-DDR CCCs Supported", 0, 1}};
  struct Block {
    const char* title;
    const Line* lines;
    int count;
  };
  static const Block kBlocks[] = {
      {"GETCAP1", kCap1, 8}, {"GETCAP2", kCap2, 4}, {"GETCAP3", kCap3, 7}, {"GETCAP4", kCap4, 8}};
  if (d > 3) return;
  const Block& b = kBlocks[d];
  *out += QStringLiteral("\n") + B(QString::fromLatin1(b.title)) + QStringLiteral("\n");
  for (int k = 0; k < b.count; ++k)
    *out += FieldLine(b.lines[k].text, (v >> b.lines[k].shift) & b.lines[k].mask);
}

I3CCccDecoder I3CCccDecoderFor(int ccc) {
  switch (ccc) {
    case 0x00:
    case 0x80:
      return I3CDecodeEnec;
    case 0x01:
    case 0x81:
      return I3CDecodeDisec;
    case 0x08:
      return I3CDecodeDeftgts;
    case 0x09:
    case 0x89:
    case 0x8B:
      return I3CDecodeMwl;
    case 0x0A:
    case 0x8A:
    case 0x8C:
      return I3CDecodeMrl;
    case 0x0B:
      return I3CDecodeEnttm;
    case 0x0C:
      return I3CDecodeSetbuscon;
    case 0x12:
    case 0x92:
      return I3CDecodeEndxfer;
    case 0x28:
      return I3CDecodeSetxtime;
    case 0x2A:
    case 0x9A:
      return I3CDecodeRstact;
    case 0x2B:
      return I3CDecodeDefgrpa;
    case 0x87:
      return I3CDecodeSetdasa;
    case 0x88:
      return I3CDecodeSetnewda;
    case 0x8D:
      return I3CDecodeGetpid;
    case 0x8E:
      return I3CDecodeGetbcr;
    case 0x8F:
      return I3CDecodeGetdcr;
    case 0x90:
      return I3CDecodeGetstatus;
    case 0x91:
      return I3CDecodeGetacccr;
    case 0x93:
      return I3CDecodeSetbrgtgt;
    case 0x94:
      return I3CDecodeGetmxds;
    case 0x95:
      return I3CDecodeGetcaps;
    case 0x96:
      return I3CDecodeSetroute;
    case 0x97:
      return I3CDecodeD2dxfer;
    case 0x98:
      return I3CDecodeXtimeData;
    case 0x9B:
      return I3CDecodeSetgrpa;
    default:
      return nullptr;
  }
}

#include "pa/capture/VoltDetectSetting.h"

#include <QByteArray>

#include <cstring>

namespace {

char* NameCell(VoltDetectSetting* setting, int rail) {
  return rail == 0 ? setting->rail0Name : setting->rail1Name;
}

// The 8-bit form (UTF-8 on this system) cut to the cell, never in the middle of a character:
// a name that ends in half a character would not read back.
QByteArray NameBytes(const QString& name, int maximum) {
  QByteArray bytes;
  for (int i = 0; i < name.size();) {
    const int length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
    const QByteArray character = name.mid(i, length).toUtf8();
    if (bytes.size() + character.size() > maximum) break;
    bytes += character;
    i += length;
  }
  return bytes;
}

}  // namespace

void VoltDetectSetting::SetDefaults() {
  valid = 1;
  rowInterval = 20;
  timeValue = 1;
  voltageChange = 200;
  rail0Enabled = 0;
  rail1Enabled = 0;
  anyRailEnabled = 0;
  SetRailName(0, QStringLiteral("A%1").arg(0));
  SetRailName(1, QStringLiteral("A%1").arg(1));
}

void VoltDetectSetting::CopyEditedFields(const VoltDetectSetting& other) {
  rowInterval = other.rowInterval;
  timeValue = other.timeValue;
  timeUnit = other.timeUnit;
  voltageChange = other.voltageChange;
  rail0Enabled = other.rail0Enabled;
  rail1Enabled = other.rail1Enabled;
  anyRailEnabled = (rail0Enabled || rail1Enabled) ? 1 : 0;
  std::memcpy(rail0Name, other.rail0Name, kNameBytes);
  std::memcpy(rail1Name, other.rail1Name, kNameBytes);
  // A stored name without its terminator must not run into the next field.
  rail0Name[kNameBytes - 1] = 0;
  rail1Name[kNameBytes - 1] = 0;
  valid = 1;
}

void VoltDetectSetting::SetRailName(int rail, const QString& name) {
  char* cell = NameCell(this, rail);
  const QByteArray bytes = NameBytes(name, kNameBytes - 1);
  std::memset(cell, 0, kNameBytes);
  std::memcpy(cell, bytes.constData(), size_t(bytes.size()));
}

QString VoltDetectSetting::RailName(int rail) const {
  const char* cell = rail == 0 ? rail0Name : rail1Name;
  return QString::fromUtf8(cell, int(strnlen(cell, kNameBytes)));
}

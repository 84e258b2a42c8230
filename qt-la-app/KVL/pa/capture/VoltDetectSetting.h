#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// Which supply rails of the storage probe are watched and how often their
// levels become report rows. Stored byte for byte inside the protocol
// settings records (little-endian, 292 bytes); the bytes without a field
// here are carried along unchanged.
struct VoltDetectSetting {
  static constexpr int kNameBytes = 32;  // 31 bytes of text and the terminator

  quint8 valid;
  quint8 reserved0[3];
  qint32 rowInterval;  // "Report > " rows
  qint32 timeValue;
  qint32 timeUnit;       // 0 "s", 1 "ms", 2 "us"
  qint32 voltageChange;  // mV
  quint8 rail0Enabled;
  quint8 rail1Enabled;
  quint8 anyRailEnabled;
  quint8 reserved1[6];
  char rail0Name[kNameBytes];  // 8-bit text (UTF-8), zero-terminated
  char rail1Name[kNameBytes];
  quint8 reserved2[195];
  qint32 reportColumn;

  // Row interval 20, time 1, change 200 mV, rails off, names "A0" and
  // "A1", valid; the unit, the report column and the free bytes stay.
  void SetDefaults();
  // Copies the fields the form edits (not the report column).
  void CopyEditedFields(const VoltDetectSetting& other);
  void SetRailName(int rail, const QString& name);
  QString RailName(int rail) const;
};

static_assert(sizeof(VoltDetectSetting) == 292, "voltage detect settings are stored as bytes");
static_assert(
    offsetof(VoltDetectSetting, rowInterval) == 4 && offsetof(VoltDetectSetting, timeValue) == 8 &&
        offsetof(VoltDetectSetting, timeUnit) == 12 && offsetof(VoltDetectSetting, voltageChange) == 16 &&
        offsetof(VoltDetectSetting, rail0Enabled) == 20 && offsetof(VoltDetectSetting, rail1Enabled) == 21 &&
        offsetof(VoltDetectSetting, anyRailEnabled) == 22 && offsetof(VoltDetectSetting, rail0Name) == 29 &&
        offsetof(VoltDetectSetting, rail1Name) == 61 && offsetof(VoltDetectSetting, reportColumn) == 288,
    "voltage detect settings layout");

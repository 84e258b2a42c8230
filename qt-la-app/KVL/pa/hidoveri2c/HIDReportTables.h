#pragma once

#include <QString>
#include <QtGlobal>

// The name tables of the HID over I2C module: the HID descriptor's fields,
// the short items of a report descriptor with their value decoders, and the
// names of usage pages, digitizer usages, collections, units, command op
// codes and report types (the HID class definition and HID over I2C).
namespace HIDReportTables {

struct DescriptorField {
  const char* field;        // format of the Field cell, one %X value
  int length;               // bytes; 0 ends the table
  const char* information;  // format of the Information cell
};
// 14 fields and the end row.
extern const DescriptorField HIDDescriptorFieldTable[15];
// The Information text of field index with its value.
QString DescriptorFieldInformation(int index, quint32 value);
QString DescriptorFieldText(int index, quint32 value);

enum ValueDecoder {
  kNone,
  kUsagePage,
  kUsage,
  kCollection,
  kMainItem,
  kUnitExponent,
  kUnit,
  kReportId,
  kDelimiter
};

struct ReportItem {
  const char* name;
  int prefix;
  int length;  // the item's bytes, prefix included
  ValueDecoder decoder;
};
extern const ReportItem HIDReportItemTable[57];
// The row of the prefix byte; null for an unknown prefix.
const ReportItem* FindReportItem(int prefix);
// The decoder's text of value; empty when the decoder gives none.
QString DecodeItemValue(ValueDecoder decoder, quint32 value);

QString UsagePageName(quint32 value);
QString DigitizerUsageName(quint32 value);
QString UnitName(quint32 value);
// "Dat,Var,Abs,..." of a main item's flags.
QString MainItemFlags(quint32 value);
QString CommandOpCode(int code);
QString ReportType(int type);

}  // namespace HIDReportTables

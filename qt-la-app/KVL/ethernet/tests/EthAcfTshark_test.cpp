// NTSCF and TSCF headers and the ACF messages they carry, against tshark on
// generated frames of ACF CAN and LIN messages.
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/tests/EthTsharkCompare.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

QString Value(const EthFrameInfo& f, const char* title_start, const char* field) {
  for (const EthDetailSection& s : f.details)
    if (s.title.startsWith(QLatin1String(title_start)))
      for (const EthDetailLine& l : s.lines)
        if (l.field == QLatin1String(field)) return l.value;
  return QString();
}

QString Number(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }

QString Hex(const QString& decimal, int width) {
  return decimal.isEmpty() ? QString()
                           : QStringLiteral("0x%1").arg(decimal.toULongLong(), width, 16, QLatin1Char('0'));
}

// "00-04-A3-11-22-33 / 0x0001" -> "0x0004a31122330001"
QString StreamId(const QString& text) {
  if (text.isEmpty()) return QString();
  QString hex = text.section(QStringLiteral(" / "), 0, 0).remove(QLatin1Char('-')) +
                text.section(QStringLiteral("0x"), 1);
  return QStringLiteral("0x") + hex.toLower();
}

const std::vector<ethtest::TsharkColumn>& Fields() {
  static const std::vector<ethtest::TsharkColumn> fields = {
      {"ntscf.data_len",
       [](const EthFrameInfo& f) { return Number(Value(f, "IEEE 1722 NTSCF", "Data Length")); }},
      {"ntscf.seqnum", [](const EthFrameInfo& f) { return Value(f, "IEEE 1722 NTSCF", "Sequence Num"); }},
      {"ntscf.stream_id",
       [](const EthFrameInfo& f) { return StreamId(Value(f, "IEEE 1722 NTSCF", "Stream ID")); }},
      {"tscf.flags.mr",
       [](const EthFrameInfo& f) {
         return Hex(Value(f, "IEEE 1722 TSCF", "Stream Valid / Media Restart / Timestamp Valid")
                        .section(QStringLiteral(" / "), 1, 1),
                    2);
       }},
      {"tscf.flags.tv",
       [](const EthFrameInfo& f) {
         return Hex(Value(f, "IEEE 1722 TSCF", "Stream Valid / Media Restart / Timestamp Valid")
                        .section(QStringLiteral(" / "), 2, 2),
                    2);
       }},
      {"tscf.seqnum", [](const EthFrameInfo& f) { return Value(f, "IEEE 1722 TSCF", "Sequence Num"); }},
      {"tscf.flags.tu",
       [](const EthFrameInfo& f) { return Value(f, "IEEE 1722 TSCF", "Timestamp Uncertain"); }},
      {"tscf.avtp_timestamp",
       [](const EthFrameInfo& f) { return Hex(Value(f, "IEEE 1722 TSCF", "AVTP Timestamp"), 8); }},
      {"tscf.data_len",
       [](const EthFrameInfo& f) { return Number(Value(f, "IEEE 1722 TSCF", "Stream Data Length")); }},
      {"tscf.stream_id",
       [](const EthFrameInfo& f) { return StreamId(Value(f, "IEEE 1722 TSCF", "Stream ID")); }},
      {"acf.msg_type",
       [](const EthFrameInfo& f) {
         QStringList types;
         for (const AcfMessage& m : f.acf_messages)
           types << QStringLiteral("0x%1").arg(m.type, 4, 16, QLatin1Char('0'));
         return types.join(QLatin1Char(','));
       }},
      {"acf.msg_length",
       [](const EthFrameInfo& f) {
         QStringList lengths;
         for (const AcfMessage& m : f.acf_messages) lengths << QString::number(m.length / 4);
         return lengths.join(QLatin1Char(','));
       }},
  };
  return fields;
}

TEST(EthAcfTshark, ControlFormatsAndAcfMessagesGiveTsharksFields) {
  TempDir dir;
  const QString pcap = dir.path() + QStringLiteral("/acf.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 1000, 1722, false, &error, {QStringLiteral("--acf")}))
      << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  ethtest::ExpectFieldsEqualTshark(pcap, frames, Fields());
}

}  // namespace

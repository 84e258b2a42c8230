// The PMBus module against Debian's sigrok I2C decoder: PMBus transfers
// (PEC bytes made by python3-crcmod's 'crc-8') played as logic samples for
// sigrok-cli and as the analyzer's records for the module; every byte and
// acknowledge of our rows must be sigrok's. The samples and sigrok's answer
// are kept beside this test (data/), so the check runs where sigrok-cli is
// missing too. QRX_UPDATE_GOLDEN=1 rewrites them.
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/pmbus/cPAPMBus_FWData.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/smbus/tests/SMBusBusScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Cell = cPAPMBus_FWData::Cell;

QString DataDir() {
  return qEnvironmentVariable("QRX_SOURCE_DIR") + QStringLiteral("/qt-la-app/KVL/pa/pmbus/tests/data");
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QByteArray Golden(const QString& name, const QByteArray& made) {
  const QString path = DataDir() + QLatin1Char('/') + name;
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN") && !made.isEmpty()) WriteFile(path, made);
  const QByteArray kept = ReadFile(path);
  EXPECT_FALSE(kept.isEmpty()) << name.toStdString() << ": run with QRX_UPDATE_GOLDEN=1 to create it";
  if (!made.isEmpty()) {
    EXPECT_TRUE(made == kept) << name.toStdString() << " differs from what is made now";
  }
  return kept;
}

QByteArray RunSigrok(const QString& capture) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
  if (program.isEmpty()) return QByteArray();
  QProcess p;
  p.start(
      program,
      {QStringLiteral("-i"), capture, QStringLiteral("-I"),
       QStringLiteral("binary:numchannels=2:samplerate=1000000"), QStringLiteral("-P"),
       QStringLiteral("i2c:scl=0:sda=1"), QStringLiteral("-A"),
       QStringLiteral("i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write"),
       QStringLiteral("--protocol-decoder-samplenum")});
  if (!p.waitForFinished(60000)) return QByteArray();
  return p.readAllStandardOutput();
}

// One segment as text: 7-bit address, R/W, address ACK, then the bytes
// after the address with "N" for a NACK.
QStringList ParseSigrok(const QByteArray& text) {
  QStringList out;
  static const QRegularExpression line(QStringLiteral("^(\\d+)-(\\d+) i2c-1: (.*)$"));
  bool lastWasAddress = false;
  for (const QString& l : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = line.match(l);
    if (!m.hasMatch()) continue;
    const QString what = m.captured(3);
    if (what == QLatin1String("Start") || what == QLatin1String("Start repeat")) {
      out << QString();
    } else if (out.isEmpty()) {
      continue;
    } else if (what.startsWith(QLatin1String("Address "))) {
      out.last() += QStringLiteral("%1 %2 A").arg(what.section(QLatin1Char(' '), -1).toLower(),
                                                  what.startsWith(QLatin1String("Address read")) ? "R" : "W");
      lastWasAddress = true;
    } else if (what.startsWith(QLatin1String("Data "))) {
      out.last() += QLatin1Char(' ') + what.section(QLatin1Char(' '), -1).toLower();
      lastWasAddress = false;
    } else if (what == QLatin1String("NACK")) {
      if (lastWasAddress) out.last().chop(1);
      out.last() += QLatin1Char('N');
    }
  }
  return out;
}

QString HexByte(int v) { return QString::number(v & 0xFF, 16).rightJustified(2, QLatin1Char('0')); }

// Our rows in the same form: command, extended code, data and PEC cells.
QStringList ParseRows(I2CTestCapture& c) {
  QStringList out;
  for (qint64 r = 0; r < c.RowCount(); ++r) {
    const PAReportRecord row = c.Row(r);
    const quint32 a = row.cells[Cell::kAddressCell].toUInt();
    QString t = QStringLiteral("%1 %2 %3")
                    .arg(HexByte(int(a)), row.cells[Cell::kRwCell].toInt() == 2 ? "R" : "W",
                         (a >> 24) & 1 ? "N" : "A");
    const QString command = c.Text(r, Cell::kCommandCell);
    if (!command.isEmpty()) t += QLatin1Char(' ') + command.right(3).left(2).toLower();
    if (row.cells[Cell::kExtendedCell].isValid())
      t += QLatin1Char(' ') + HexByte(row.cells[Cell::kExtendedCell].toInt());
    QByteArray data = row.cells[Cell::kDataCell].toByteArray();
    if (!data.isEmpty() && quint8(data[0]) == 3) data = data.mid(5);
    const int n = data.isEmpty() ? 0 : (data.size() - 1) / 2;
    for (int i = 0; i < n; ++i)
      t += QLatin1Char(' ') + HexByte(quint8(data[1 + i])) + (data[1 + n + i] ? "N" : "");
    QString pec = c.Text(r, Cell::kPecCell).toLower();
    if (!pec.isEmpty()) t += QLatin1Char(' ') + pec.replace(QLatin1Char('*'), QLatin1Char('N'));
    out << t;
  }
  return out;
}

SMBusBusScript Script() {
  SMBusBusScript s;
  s.Transfer({{{0x80, false}, {0x20, false}}, {{0x81, false}, {0x17, false}, {0xB4, true}}});
  s.Transfer({{{0x80, false}, {0x8B, false}}, {{0x81, false}, {0x00, false}, {0x0C, false}, {0x68, true}}});
  s.Transfer({{{0x80, false}, {0x01, false}, {0x80, false}, {0x97, false}}});
  s.Transfer({{{0x80, false}, {0xFE, false}, {0x12, false}, {0x34, false}, {0x80, false}}});
  s.Transfer({{{0x80, false}, {0x03, false}, {0xBF, true}}});
  s.Transfer({{{0x80, false}, {0x03, false}, {0xBE, false}}});  // one bit of the PEC flipped
  s.Transfer({{{0x40, false}}});
  s.Transfer({{{0x80, false}, {0x79, false}}, {{0x81, false}, {0x44, false}, {0x08, false}, {0x54, true}}});
  s.Transfer({{{0x82, true}}});
  return s;
}

TEST(PMBusSigrokCrossCheck, BytesAndAcknowledgesAgreeAndOnlyTheFlippedPecFails) {
  const SMBusBusScript script = Script();
  QTemporaryDir dir;
  const QString samplesPath = dir.path() + QStringLiteral("/pmbus_pec.bin");
  const QByteArray samples(reinterpret_cast<const char*>(script.samples().data()),
                           int(script.samples().size()));
  WriteFile(samplesPath, samples);
  Golden(QStringLiteral("pmbus_pec.bin"), samples);
  const QStringList want =
      ParseSigrok(Golden(QStringLiteral("pmbus_pec.sigrok.txt"), RunSigrok(samplesPath)));
  ASSERT_EQ(want.size(), 12) << "nine transfers, three with a repeated START";

  I2CTestCapture capture(cPMBusParam::kProtocolId);
  static_cast<cPMBusParam*>(capture.context.param)->SetInt(cPMBusParam::kPecAt, 1);
  capture.bytes = script.Records(capture.RecordBytes());
  capture.Capture(1024);
  EXPECT_EQ(ParseRows(capture).join(QLatin1Char('\n')).toStdString(),
            want.join(QLatin1Char('\n')).toStdString());

  QStringList errors;
  for (qint64 r = 0; r < capture.RowCount(); ++r) {
    if (capture.Text(r, Cell::kErrorCell) == QLatin1String("PEC")) {
      errors << capture.Text(r, Cell::kPecCell);
      EXPECT_EQ(capture.Row(r).flags, 0);
    }
  }
  EXPECT_EQ(errors, QStringList{QStringLiteral("BE")});
}

}  // namespace

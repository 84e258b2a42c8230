// The HID over I2C module's report-descriptor decoding against Debian's
// tshark: the same report descriptor read over I2C by the module and, in a
// USB capture (a configuration descriptor with a HID interface, then the
// report-descriptor read), dissected by tshark -V. The capture and tshark's
// answer are kept beside this test (data/), so the check runs where tshark
// is missing too; where it is installed the test asks it again.
// QRX_UPDATE_GOLDEN=1 rewrites them.
#include "pa/hidoveri2c/cPAHIDOverI2C_FWData.h"
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A touch screen's report descriptor with items of every size, signed and
// unsigned values, and Input, Output and Feature items with their flags.
const char* kReportDescriptor =
    "05 0D 09 04 A1 01 85 01 09 22 A1 02 09 42 15 00 25 01 75 01 95 01 81 02 95 07 81 03 "
    "05 01 09 30 26 FF 0F 75 10 95 01 65 11 55 0E 81 02 09 31 27 FF FF 00 00 81 06 C0 "
    "05 0D 09 55 25 0A 75 08 95 01 B1 02 09 54 91 A2 82 02 01 B2 83 01 A4 B4 67 01 10 00 00 "
    "35 00 46 10 27 45 FF 16 00 80 C0";

QString DataDir() {
  return qEnvironmentVariable("QRX_SOURCE_DIR") + QStringLiteral("/qt-la-app/KVL/pa/hidoveri2c/tests/data");
}

QByteArray DescriptorBytes() { return QByteArray::fromHex(QByteArray(kReportDescriptor).replace(' ', "")); }

template <typename T>
void PutLE(QByteArray& out, T v) {
  char b[sizeof(T)];
  qToLittleEndian(v, b);
  out.append(b, int(sizeof(T)));
}

// One Linux usbmon (memory-mapped header) record of a control transfer on
// endpoint 0 of device 1.
QByteArray Usbmon(quint64 id, char type, int second, const QByteArray& setup, int urbLength,
                  const QByteArray& data) {
  QByteArray p;
  PutLE<quint64>(p, id);
  p.append(type);
  p.append(char(2));     // control
  p.append(char(0x80));  // endpoint 0, IN
  p.append(char(1));     // device
  PutLE<quint16>(p, 1);  // bus
  p.append(setup.isEmpty() ? '-' : '\0');
  p.append(data.isEmpty() ? '<' : '\0');
  PutLE<qint64>(p, second);
  PutLE<qint32>(p, 0);
  PutLE<qint32>(p, type == 'S' ? -115 : 0);
  PutLE<quint32>(p, quint32(urbLength));
  PutLE<quint32>(p, quint32(data.size()));
  p.append(setup.isEmpty() ? QByteArray(8, '\0') : setup);
  PutLE<qint32>(p, 0);
  PutLE<qint32>(p, 0);
  PutLE<quint32>(p, 0);
  PutLE<quint32>(p, 0);
  return p + data;
}

QByteArray MakeCapture(const QByteArray& descriptor) {
  const quint16 length = quint16(descriptor.size());
  QByteArray hid("\x09\x21\x11\x01\x00\x01\x22", 7);
  PutLE<quint16>(hid, length);
  QByteArray config("\x09\x02", 2);
  PutLE<quint16>(config, 9 + 9 + 9 + 7);
  config.append("\x01\x01\x00\x80\x32", 5);
  config.append("\x09\x04\x00\x00\x01\x03\x00\x00\x00", 9);
  config += hid;
  config.append("\x07\x05\x81\x03\x08\x00\x0A", 7);
  const QByteArray configSetup("\x80\x06\x00\x02\x00\x00\x22\x00", 8);
  QByteArray reportSetup("\x81\x06\x00\x22\x00\x00", 6);
  PutLE<quint16>(reportSetup, length);
  const QList<QByteArray> packets = {
      Usbmon(1, 'S', 1, configSetup, config.size(), QByteArray()),
      Usbmon(1, 'C', 2, QByteArray(), config.size(), config),
      Usbmon(2, 'S', 3, reportSetup, length, QByteArray()),
      Usbmon(2, 'C', 4, QByteArray(), length, descriptor),
  };
  QByteArray file;
  PutLE<quint32>(file, 0xA1B2C3D4);
  PutLE<quint16>(file, 2);
  PutLE<quint16>(file, 4);
  PutLE<qint32>(file, 0);
  PutLE<quint32>(file, 0);
  PutLE<quint32>(file, 65535);
  PutLE<quint32>(file, 220);  // USB with the Linux memory-mapped header
  for (int i = 0; i < packets.size(); ++i) {
    PutLE<quint32>(file, quint32(i));
    PutLE<quint32>(file, 0);
    PutLE<quint32>(file, quint32(packets[i].size()));
    PutLE<quint32>(file, quint32(packets[i].size()));
    file += packets[i];
  }
  return file;
}

QByteArray Golden(const QString& name, const QByteArray& made) {
  const QString path = DataDir() + QLatin1Char('/') + name;
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN") && !made.isEmpty()) {
    QDir().mkpath(DataDir());
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) out.write(made);
  }
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << ": run with QRX_UPDATE_GOLDEN=1";
  const QByteArray kept = file.readAll();
  if (!made.isEmpty()) {
    EXPECT_TRUE(made == kept) << name.toStdString() << " differs from what is made now";
  }
  return kept;
}

QByteArray RunTshark(const QString& capture) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("tshark"));
  if (program.isEmpty()) return QByteArray();
  QProcess p;
  p.start(program, {QStringLiteral("-r"), capture, QStringLiteral("-V"), QStringLiteral("-Y"),
                    QStringLiteral("frame.number==4")});
  if (!p.waitForFinished(60000)) return QByteArray();
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  const int at = text.indexOf(QStringLiteral("\nHID Report"));
  return at < 0 ? QByteArray() : text.mid(at + 1).toUtf8();
}

// One report-descriptor item: its name in the module's spelling, its value
// cut to its size, and for main items the flag bits both sides show.
struct Item {
  QString name;
  quint32 value = 0;
  int flags = -1;
  QString Text() const {
    return QStringLiteral("%1 %2 %3")
        .arg(name)
        .arg(value, 0, 16)
        .arg(flags < 0 ? QString() : QString::number(flags, 2));
  }
};

// Bits of the main-item flags both sides name: bits 0-6, bit 7 (volatile)
// for Output and Feature, bit 8 (buffered bytes) when the item has a
// second data byte.
int FlagMask(const QString& name, int size) {
  int mask = 0x7F;
  if (name != QLatin1String("INPUT")) mask |= 0x80;
  if (size >= 2) mask |= 0x100;
  return mask;
}

QList<Item> ParseTshark(const QByteArray& text) {
  QList<Item> items;
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  static const QRegularExpression sizeLine(QStringLiteral("bSize: (\\d) byte"));
  static const QRegularExpression tagLine(QStringLiteral("bTag: (.*) \\(0x[0-9a-f]+\\)$"));
  static const QRegularExpression hexValue(QStringLiteral("\\((0x[0-9a-f]+)\\)$"));
  static const QRegularExpression intValue(QStringLiteral(": (-?\\d+)$"));
  static const QRegularExpression flagLine(QStringLiteral("^[.01 ]+ = (.*): (.*)$"));
  for (int i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i + 1].trimmed() != QLatin1String("Header")) continue;
    Item item;
    const QString header = lines[i].trimmed();
    int size = 0;
    int j = i + 2;
    for (; j < lines.size() && j < i + 5; ++j) {
      QRegularExpressionMatch m = sizeLine.match(lines[j]);
      if (m.hasMatch()) size = m.captured(1).toInt();
      m = tagLine.match(lines[j]);
      if (m.hasMatch()) item.name = m.captured(1).toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    if (size == 3) size = 4;
    const quint32 cut = size >= 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1;
    const bool main = item.name == QLatin1String("INPUT") || item.name == QLatin1String("OUTPUT") ||
                      item.name == QLatin1String("FEATURE");
    if (main) {
      static const char* const kFlags[9][2] = {{"Data/constant", "Constant"},
                                               {"Data type", "Variable"},
                                               {"Coordinates", "Relative"},
                                               {"Min/max wraparound", "Wrap"},
                                               {"Physical relationship to data", "Non Linear"},
                                               {"Preferred state", "No Preferred"},
                                               {"Has null position", "Null state"},
                                               {"(Non)-volatile", "Volatile"},
                                               {"Bits or bytes", "Buffered bytes"}};
      item.flags = 0;
      for (; j < lines.size() && lines[j + 0].indexOf(QLatin1String(" = ")) >= 0; ++j) {
        const QRegularExpressionMatch m = flagLine.match(lines[j].trimmed());
        if (!m.hasMatch()) continue;
        for (int bit = 0; bit < 9; ++bit)
          if (m.captured(1) == QLatin1String(kFlags[bit][0]) &&
              m.captured(2).startsWith(QLatin1String(kFlags[bit][1]), Qt::CaseInsensitive))
            item.flags |= 1 << bit;
      }
      item.flags &= FlagMask(item.name, size);
    } else if (item.name == QLatin1String("UNIT")) {
      // Seven 4-bit exponents, system first; the header shows the low byte only.
      static const QRegularExpression nibble(QStringLiteral("n\\^-?\\d+ \\((0x[0-9a-f]+)\\)$"));
      for (int k = 0; k < 7 && j + k < lines.size(); ++k) {
        const QRegularExpressionMatch m = nibble.match(lines[j + k]);
        if (m.hasMatch()) item.value |= (m.captured(1).mid(2).toUInt(nullptr, 16) & 0xF) << (4 * k);
      }
      item.value &= cut;
    } else if (size > 0) {
      // The value: a number in the header line, else in the value line.
      const QString inHeader = header.section(QLatin1Char('('), -1).chopped(1);
      bool ok = false;
      qint64 v = inHeader.startsWith(QLatin1String("0x")) ? inHeader.mid(2).toLongLong(&ok, 16)
                                                          : inHeader.toLongLong(&ok);
      for (int k = j; !ok && k < lines.size() && k < j + 2; ++k) {
        QRegularExpressionMatch m = hexValue.match(lines[k]);
        if (m.hasMatch()) v = m.captured(1).mid(2).toLongLong(&ok, 16);
        m = intValue.match(lines[k]);
        if (!ok && m.hasMatch()) v = m.captured(1).toLongLong(&ok);
      }
      item.value = quint32(v) & cut;
    }
    items << item;
  }
  return items;
}

QList<Item> ParseRows(I2CTestCapture& c) {
  QList<Item> items;
  static const QRegularExpression withValue(
      QStringLiteral("^\\(([0-9A-F]{2}) ([0-9A-F]+)\\)  ([A-Z_]+)\\((.*)\\)$"));
  static const QRegularExpression bare(QStringLiteral("^\\(([0-9A-F]{2})\\)  ([A-Z_]+)$"));
  for (qint64 r = 0; r < c.RowCount(); ++r) {
    const QString field = c.Text(r, cPAHIDOverI2C_FWData::kFieldCell);
    Item item;
    QRegularExpressionMatch m = withValue.match(field);
    if (m.hasMatch()) {
      item.name = m.captured(3);
      item.value = m.captured(2).toUInt(nullptr, 16);
      const int prefix = m.captured(1).toInt(nullptr, 16);
      const int size = (prefix & 3) == 3 ? 4 : (prefix & 3);
      if (item.name == QLatin1String("INPUT") || item.name == QLatin1String("OUTPUT") ||
          item.name == QLatin1String("FEATURE")) {
        static const char* const kSet[9] = {"Cnst", "Var",  "Rel", "Wrap", "NLin",
                                            "NPrf", "Null", "Vol", "Buf"};
        item.flags = 0;
        const QStringList texts = m.captured(4).split(QLatin1Char(','));
        for (int bit = 0; bit < 9; ++bit)
          if (texts.contains(QLatin1String(kSet[bit]))) item.flags |= 1 << bit;
        item.flags &= FlagMask(item.name, size);
        item.value = 0;
      }
      items << item;
    } else if ((m = bare.match(field)).hasMatch()) {
      item.name = m.captured(2);
      items << item;
    }
  }
  return items;
}

std::string Joined(const QList<Item>& items) {
  QStringList lines;
  for (const Item& i : items) lines << i.Text();
  return lines.join(QLatin1Char('\n')).toStdString();
}

TEST(HIDTsharkCrossCheck, ReportDescriptorItemsValuesAndFlagsAgree) {
  QTemporaryDir dir;
  const QString pcap = dir.path() + QStringLiteral("/hid_report.pcap");
  const QByteArray capture = MakeCapture(DescriptorBytes());
  {
    QFile out(pcap);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(capture);
  }
  Golden(QStringLiteral("hid_report.pcap"), capture);
  const QList<Item> want = ParseTshark(Golden(QStringLiteral("hid_report.tshark.txt"), RunTshark(pcap)));
  ASSERT_GT(want.size(), 30);

  I2CTestCapture i2c(660);
  auto w = i2c.Writer();
  WriteI2CScript(w, QStringLiteral("S 58 02 00 Sr 59 %1 P").arg(QLatin1String(kReportDescriptor)));
  i2c.Capture();
  EXPECT_EQ(Joined(ParseRows(i2c)), Joined(want));
}

}  // namespace

// SPD decoding against i2c-tools' decode-dimms: DDR3 SPD images with a
// valid CRC (data/*.hex, in decode-dimms' -x dump form) are read byte by
// byte through an SMBus capture (offset write, repeated START, one byte
// read), and the rows must give what decode-dimms reads from the same
// image. decode-dimms' answers are kept beside the images, so the check
// runs where it is missing too. QRX_UPDATE_GOLDEN=1 rewrites them.
#include "pa/i2c/tests/I2CScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"
#include "pa/smbus/cPASMBus_FWData.h"
#include "pa/smbus/cSMBusParam.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using Cell = cPASMBus_FWData::Cell;

QString DataPath(const QString& name) {
  return qEnvironmentVariable("QRX_SOURCE_DIR") + QStringLiteral("/qt-la-app/KVL/pa/smbus/tests/data/") +
         name;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// decode-dimms' "name   value" lines.
QMap<QString, QString> DecodeDimms(const QString& image) {
  const QString golden = DataPath(image + QStringLiteral(".decode-dimms.txt"));
  const QString program = QStandardPaths::findExecutable(QStringLiteral("decode-dimms"));
  if (!program.isEmpty()) {
    QProcess p;
    p.start(program, {QStringLiteral("-x"), DataPath(image)});
    if (p.waitForFinished(60000)) {
      const QByteArray made = p.readAllStandardOutput();
      if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) {
        QFile out(golden);
        if (out.open(QIODevice::WriteOnly)) out.write(made);
      }
      // The file name in the output is where the image was read from.
      const QString strip = QStringLiteral("Decoding EEPROM");
      auto body = [&strip](const QByteArray& b) {
        QStringList lines = QString::fromUtf8(b).split(QLatin1Char('\n'));
        lines.erase(
            std::remove_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(strip); }),
            lines.end());
        return lines.join(QLatin1Char('\n')).toStdString();
      };
      EXPECT_EQ(body(made), body(ReadFile(golden))) << "decode-dimms answers otherwise now";
    }
  }
  QMap<QString, QString> fields;
  static const QRegularExpression line(QStringLiteral("^(\\S.*?)\\s{2,}(\\S.*?)\\s*$"));
  for (const QString& l : QString::fromUtf8(ReadFile(golden)).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = line.match(l);
    if (m.hasMatch()) fields.insert(m.captured(1), m.captured(2));
  }
  return fields;
}

std::vector<int> ReadImage(const QString& name) {
  std::vector<int> bytes;
  for (const QString& l :
       QString::fromLatin1(ReadFile(DataPath(name))).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    for (const QString& b : l.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      bytes.push_back(b.toInt(nullptr, 16));
  return bytes;
}

// The Information text of each SPD byte read through the module.
QMap<int, QString> ReadThroughSMBus(const std::vector<int>& image) {
  I2CTestCapture capture(cSMBusParam::kProtocolId);
  auto w = capture.Writer();
  QString script;
  // Bytes that begin with E are written 0E.. so as not to read as events.
  auto hex = [](int v) { return QStringLiteral("0%1").arg(v, 2, 16, QLatin1Char('0')); };
  for (int offset = 0; offset < 150; ++offset)
    script += QStringLiteral("S A0 %1 Sr A1 %2 P ").arg(hex(offset), hex(image[size_t(offset)]));
  WriteI2CScript(w, script);
  capture.Capture();
  QMap<int, QString> info;
  EXPECT_EQ(capture.RowCount(), 300);
  for (qint64 r = 1; r < capture.RowCount(); r += 2)
    info.insert(int(r / 2), capture.Text(r, Cell::kInfoCell));
  return info;
}

QString Ns(const QMap<int, QString>& info, int offset) { return info.value(offset); }

struct Image {
  const char* file;
};

class SpdDecodeDimms : public testing::TestWithParam<Image> {};

TEST_P(SpdDecodeDimms, TheSameModuleAsDecodeDimmsReads) {
  const QString file = QString::fromLatin1(GetParam().file);
  const QMap<QString, QString> dimms = DecodeDimms(file);
  ASSERT_EQ(dimms.value(QStringLiteral("EEPROM CRC of bytes 0-116")).left(2), QStringLiteral("OK"));
  const std::vector<int> image = ReadImage(file);
  ASSERT_EQ(image.size(), 256u);
  const QMap<int, QString> info = ReadThroughSMBus(image);

  EXPECT_EQ(info[2], dimms["Fundamental Memory type"]);
  EXPECT_EQ(info[1], QStringLiteral("Revision ") + dimms["SPD Revision"]);
  EXPECT_EQ(info[3].section(QLatin1Char(' '), 0, 0), dimms["Module Type"]);
  EXPECT_TRUE(info[3].contains(dimms["Module Width"])) << info[3].toStdString();
  EXPECT_EQ(info[7], QStringLiteral("Width= %1 Rank= %2 Rank%3")
                         .arg(dimms["SDRAM Device Width"], dimms["Ranks"],
                              dimms["Ranks"] == QLatin1String("1") ? "" : "s"));
  EXPECT_EQ(info[12], QStringLiteral("Coarse tCKmin: ") + dimms["Minimum Cycle Time (tCK)"]);
  const struct {
    int offset;
    const char* name;
  } kTimings[] = {
      {16, "Minimum CAS Latency Time (tAA)"},
      {17, "Minimum Write Recovery time (tWR)"},
      {18, "Minimum RAS# to CAS# Delay (tRCD)"},
      {19, "Minimum Row Active to Row Active Delay (tRRD)"},
      {20, "Minimum Row Precharge Delay (tRP)"},
      {22, "Minimum Active to Precharge Delay (tRAS)"},
      {23, "Minimum Active to Auto-Refresh Delay (tRC)"},
      {26, "Minimum Write to Read CMD Delay (tWTR)"},
      {27, "Minimum Read to Pre-charge CMD Delay (tRTP)"},
      {29, "Minimum Four Activate Window Delay (tFAW)"},
  };
  for (const auto& t : kTimings) EXPECT_EQ(Ns(info, t.offset), dimms[QString::fromLatin1(t.name)]) << t.name;

  // "10T, 9T, ..." against "Actual CAS Latencies supported= 5, 6, ...".
  QStringList theirs =
      QString(dimms["Supported CAS Latencies (tCL)"]).remove(QLatin1Char('T')).split(QStringLiteral(", "));
  std::sort(theirs.begin(), theirs.end(),
            [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  QStringList ours = info[14].section(QStringLiteral("= "), 1).split(QStringLiteral(", "));
  const QString high = info[15].section(QStringLiteral("= "), 1);
  if (high != QLatin1String("-")) ours += high.split(QStringLiteral(", "));
  EXPECT_EQ(ours, theirs);

  QString volts = info[6];
  volts.chop(QStringLiteral(" operable").size());
  EXPECT_EQ(volts, QString(dimms["Operable voltages"]).replace(QStringLiteral(", "), QStringLiteral(" ")));
  const QString date = dimms["Manufacturing Date"];
  EXPECT_EQ(info[120], QStringLiteral("Year: ") + date.section(QLatin1Char('-'), 0, 0));
  EXPECT_EQ(info[121].toStdString(),
            "Week: " + std::to_string(date.section(QStringLiteral("-W"), 1).toInt()));
}

INSTANTIATE_TEST_SUITE_P(Images, SpdDecodeDimms,
                         testing::Values(Image{"ddr3_udimm.hex"}, Image{"ddr3l_sodimm.hex"}));

TEST(SpdDecodeDimms, TheModuleMakerOfABankThreeCode) {
  const QMap<QString, QString> dimms = DecodeDimms(QStringLiteral("ddr3l_sodimm.hex"));
  const QMap<int, QString> info = ReadThroughSMBus(ReadImage(QStringLiteral("ddr3l_sodimm.hex")));
  EXPECT_EQ(info[118], dimms["Module Manufacturer"]);
}

}  // namespace

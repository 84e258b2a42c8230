// The I2C module against Debian's sigrok I2C decoder: a random bus script
// played as logic samples for sigrok-cli and as the analyzer's records for
// the module. The samples and sigrok's answers are kept beside this test
// (data/), so the check runs where sigrok-cli is missing too; where it is
// installed the test asks it again. QRX_UPDATE_GOLDEN=1 rewrites them.
#include "pa/i2c/I2CFilterWidget.h"
#include "pa/i2c/cI2CFilter.h"
#include "pa/i2c/cPAI2C_FWData.h"
#include "pa/i2c/tests/I2CBusScript.h"
#include "pa/i2c/tests/I2CTestCapture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Cell = cPAI2C_FWData::Cell;

constexpr quint32 kSeed = 20261218;

QString DataDir() {
  return qEnvironmentVariable("QRX_SOURCE_DIR") + QStringLiteral("/qt-la-app/KVL/pa/i2c/tests/data");
}

bool Updating() { return qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN"); }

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

// sigrok-cli's output for the capture file with the given decoder stack;
// empty when sigrok-cli is not installed.
QByteArray RunSigrok(const QString& capture, const QString& decoders, const QString& annotations) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
  if (program.isEmpty()) return QByteArray();
  QProcess p;
  p.start(program, {QStringLiteral("-i"), capture, QStringLiteral("-I"),
                    QStringLiteral("binary:numchannels=2:samplerate=1000000"), QStringLiteral("-P"), decoders,
                    QStringLiteral("-A"), annotations, QStringLiteral("--protocol-decoder-samplenum")});
  if (!p.waitForFinished(60000)) return QByteArray();
  return p.readAllStandardOutput();
}

// A golden file kept equal to what is made now: rewritten when updating,
// else compared (made empty: not available here, the golden stands).
QByteArray Golden(const QString& name, const QByteArray& made) {
  const QString path = DataDir() + QLatin1Char('/') + name;
  if (Updating() && !made.isEmpty()) WriteFile(path, made);
  const QByteArray kept = ReadFile(path);
  EXPECT_FALSE(kept.isEmpty()) << name.toStdString() << ": run with QRX_UPDATE_GOLDEN=1 to create it";
  if (!made.isEmpty()) {
    EXPECT_TRUE(made == kept) << name.toStdString() << " differs from what is made now";
  }
  return kept;
}

struct Transfer {
  quint64 startSample = 0;
  int address = -1;
  bool read = false;
  bool addressNack = false;
  QList<QPair<int, bool>> bytes;  // data bytes and their NACK
  QString Text() const {
    QStringList parts{QString::number(startSample), QString::number(address, 16), read ? "R" : "W",
                      addressNack ? "N" : "A"};
    for (const auto& b : bytes) parts << QString::number(b.first, 16) + (b.second ? "N" : "");
    return parts.join(QLatin1Char(' '));
  }
};

// The transfers of sigrok's annotations, each from its START or repeated START.
QList<Transfer> ParseSigrok(const QByteArray& text) {
  QList<Transfer> out;
  static const QRegularExpression line(QStringLiteral("^(\\d+)-(\\d+) i2c-1: (.*)$"));
  bool lastWasAddress = false;
  for (const QString& l : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = line.match(l);
    if (!m.hasMatch()) continue;
    const QString what = m.captured(3);
    if (what == QLatin1String("Start") || what == QLatin1String("Start repeat")) {
      Transfer t;
      t.startSample = m.captured(1).toULongLong();
      out << t;
    } else if (out.isEmpty()) {
      continue;
    } else if (what.startsWith(QLatin1String("Address "))) {
      out.last().read = what.startsWith(QLatin1String("Address read"));
      out.last().address = what.section(QLatin1Char(' '), -1).toInt(nullptr, 16);
      lastWasAddress = true;
    } else if (what.startsWith(QLatin1String("Data "))) {
      out.last().bytes << qMakePair(what.section(QLatin1Char(' '), -1).toInt(nullptr, 16), false);
      lastWasAddress = false;
    } else if (what == QLatin1String("NACK")) {
      if (lastWasAddress)
        out.last().addressNack = true;
      else if (!out.last().bytes.isEmpty())
        out.last().bytes.last().second = true;
    }
  }
  return out;
}

// Our rows as sigrok reads the same bus: a 10-bit row's header byte is
// sigrok's address and its second address byte sigrok's first data byte.
QList<Transfer> ParseRows(I2CTestCapture& c, const QList<int>& rows) {
  QList<Transfer> out;
  for (int r : rows) {
    const PAReportRecord row = c.Row(r);
    Transfer t;
    t.startSample = row.timeStamp / 1000000;  // 1 µs a sample
    QString address = c.Text(r, Cell::kAddressCell);
    t.addressNack = address.endsWith(QLatin1Char('*'));
    if (t.addressNack) address.chop(1);
    t.read = c.Text(r, Cell::kRwCell) == QLatin1String("2");
    const int value = address.toInt(nullptr, 16);
    const bool tenBit = address.size() == 3;
    t.address = tenBit ? (0x78 | ((value >> 8) & 3)) : value;
    if (tenBit && !t.read) t.bytes << qMakePair(value & 0xFF, false);
    const QByteArray data = row.cells[Cell::kDataCell].toByteArray();
    const int n = data.isEmpty() ? 0 : (data.size() - 1) / 2;
    for (int i = 0; i < n; ++i) t.bytes << qMakePair(int(quint8(data[1 + i])), data[1 + n + i] != 0);
    out << t;
  }
  return out;
}

std::string Joined(const QList<Transfer>& transfers) {
  QStringList lines;
  for (const Transfer& t : transfers) lines << t.Text();
  return lines.join(QLatin1Char('\n')).toStdString();
}

class I2CSigrokCrossCheck : public testing::Test {
 protected:
  void SetUp() override {
    const I2CBusScript script(kSeed);
    const QByteArray samples(reinterpret_cast<const char*>(script.samples().data()),
                             int(script.samples().size()));
    samplesPath_ = dir_.path() + QStringLiteral("/i2c_random.bin");
    WriteFile(samplesPath_, samples);
    Golden(QStringLiteral("i2c_random.bin"), samples);
    capture_.bytes = script.Records(capture_.RecordBytes());
    Golden(QStringLiteral("i2c_random.records"),
           QByteArray(reinterpret_cast<const char*>(capture_.bytes.data()), int(capture_.bytes.size())));
    capture_.Capture(4096);
  }
  QList<int> AllRows() {
    QList<int> rows;
    for (int r = 1; r < capture_.RowCount(); ++r) rows << r;
    return rows;
  }

  QTemporaryDir dir_;
  QString samplesPath_;
  I2CTestCapture capture_{600};
};

TEST_F(I2CSigrokCrossCheck, AddressesDirectionsBytesAcksAndStartTimesAgree) {
  const QByteArray sigrok = Golden(
      QStringLiteral("i2c_random.sigrok.txt"),
      RunSigrok(samplesPath_, QStringLiteral("i2c:scl=0:sda=1"),
                QStringLiteral(
                    "i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write")));
  const QList<Transfer> want = ParseSigrok(sigrok);
  ASSERT_GT(want.size(), 40);
  EXPECT_EQ(Joined(ParseRows(capture_, AllRows())), Joined(want));
}

TEST_F(I2CSigrokCrossCheck, TheAddressFilterKeepsWhatSigrokKeeps) {
  // The PCA9571 decoder warns once for every address phase the I2C filter
  // hands it, which names the transfers i2cfilter keeps.
  const QByteArray kept =
      Golden(QStringLiteral("i2c_random.filter28.txt"),
             RunSigrok(samplesPath_, QStringLiteral("i2c:scl=0:sda=1,i2cfilter:address=0x28,pca9571"),
                       QStringLiteral("pca9571=warning")));
  const QByteArray all = Golden(
      QStringLiteral("i2c_random.sigrok.txt"),
      RunSigrok(samplesPath_, QStringLiteral("i2c:scl=0:sda=1"),
                QStringLiteral(
                    "i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write")));
  // Each kept address phase belongs to the last START before it.
  QList<quint64> starts;
  for (const Transfer& t : ParseSigrok(all)) starts << t.startSample;
  QList<quint64> want;
  static const QRegularExpression line(QStringLiteral("^(\\d+)-\\d+ pca9571-1: Warning: .*0x28"));
  for (const QString& l : QString::fromUtf8(kept).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = line.match(l);
    if (!m.hasMatch()) continue;
    const quint64 at = m.captured(1).toULongLong();
    quint64 start = 0;
    for (quint64 s : starts)
      if (s <= at) start = s;
    want << start;
  }
  ASSERT_GT(want.size(), 5);

  // Our filter: "Not" 28 hides the rows of every other 7-bit address;
  // 10-bit rows are left to the 10-bit test, so they are set aside here.
  I2CFilterWidget panel(static_cast<cI2CFilter*>(capture_.context.filter));
  panel.m_edAddrValue->setText(QStringLiteral("28"));
  panel.m_CK_Not7BitAddr->setChecked(true);
  panel.FilterApply();
  QList<quint64> got;
  for (int r : AllRows()) {
    if (capture_.Text(r, Cell::kAddressCell).remove(QLatin1Char('*')).size() == 3) continue;
    if (capture_.context.IsRowShown(r, 0)) got << capture_.Row(r).timeStamp / 1000000;
  }
  EXPECT_EQ(got, want);
}

}  // namespace

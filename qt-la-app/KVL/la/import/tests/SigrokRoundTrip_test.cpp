// Cross-check against sigrok: a capture the test generates is exported by
// sigrok-cli as CSV, given a header line and imported through the wizard's
// "Digital Data - LA Text File" page with its rate typed in. Every
// channel's level at sample k must equal sigrok's row k, the last included.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

#include "la/import/ZqImportWizardDlg.h"
#include "la/import/cImportConverter.h"
#include "la/import/tests/ImportFixture.h"
#include "la/waveform/WaveformArea.h"

namespace {

constexpr int kSamples = 5000;
constexpr int kChannels = 8;

TEST(SigrokRoundTrip, EverySampleOfASigrokCsvExportImportsAtItsOwnTime) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) GTEST_SKIP() << "sigrok-cli is not installed";
  TempDir dir;
  std::mt19937 random(45);
  QByteArray capture;
  for (int i = 0; i < kSamples; ++i) capture.append(char(random() & 0xFF));
  const QString bin = ImportFixture::Write(dir, "capture.bin", capture);
  const QString exported = dir.file("export.csv");
  QProcess run;
  run.start(sigrok, {"-I", "binary:numchannels=8:samplerate=1000000", "-i", bin, "-O",
                     "csv:header=false:label=channel:time=false", "-o", exported});
  ASSERT_TRUE(run.waitForFinished(60000));
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

  // sigrok's rows, without its meta and label lines.
  QFile f(exported);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QRegularExpression row("^[01](,[01]){7}$");
  QList<QByteArray> rows;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (row.match(QString::fromLatin1(line.trimmed())).hasMatch()) rows << line.trimmed();
  ASSERT_EQ(rows.size(), kSamples);
  const QString source =
      ImportFixture::Write(dir, "sigrok.csv", "D0,D1,D2,D3,D4,D5,D6,D7\n" + rows.join('\n') + "\n");

  ZqImportWizardDlg dialog(nullptr, 0, false, nullptr);
  dialog.show();
  dialog.findChild<QComboBox*>("cbFileName")->setEditText(source);
  dialog.findChild<QListWidget*>("ltFileFormat")->setCurrentRow(2);
  QTest::mouseClick(dialog.findChild<QPushButton*>("bnNext"), Qt::LeftButton);
  QTest::mouseClick(dialog.findChild<QRadioButton*>("raSRManual_2"), Qt::LeftButton);
  auto* rate = dialog.findChild<QLineEdit*>("edSampleRate_2");
  rate->selectAll();
  QTest::keyClicks(rate, "1");
  QTest::mouseClick(dialog.findChild<QPushButton*>("bnSR_Unit_2"), Qt::LeftButton);  // MHz
  QTest::mouseClick(dialog.findChild<QPushButton*>("bnOK_2"), Qt::LeftButton);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);

  const WfmDataStore* store = dialog.Converter()->Store();
  ASSERT_EQ(store->Count(), kSamples);
  for (int k = 0; k < kSamples; ++k) {
    ASSERT_EQ(store->TimeStampAt(k), quint64(k) * 1000000u) << k;
    const QList<QByteArray> levels = rows[k].split(',');
    for (int c = 0; c < kChannels; ++c) ASSERT_EQ(store->ReadBit(k, c), levels[c].toInt()) << k << " " << c;
  }
  EXPECT_DOUBLE_EQ(dialog.Converter()->m_dSampleRate, 1e6);
  LaSubWindow page;
  QString out;
  ASSERT_TRUE(dialog.GetImportedFile(out));
  ASSERT_TRUE(ImportFixture::OpenPage(out, page));
  EXPECT_EQ(page.Waveform()->DataStore()->Count(), kSamples);
}

}  // namespace

// Logger recordings open in "Load LA Logger file (*.log)": a recording made
// through the run library with the simulated analyzer lists its sections
// and converts into numbered page files that open as LA pages; a stand-in
// for the logger functions covers the rows, names, messages and Stop.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include "CaptureEngine.h"
#include "ModalDriver.h"
#include "PollUntil.h"
#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "core/logger/LoggerFileAccess.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"
#include "device/DeviceApi.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/records/XRNConvertWfmThread.h"
#include "device/records/tests/MemoryCaptureSource.h"
#include "device/records/tests/StoreContents.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/LaLogCvtDlg.h"
#include "la/files/LaLogCvtThread.h"
#include "la/files/LaLogOpenDlg.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"
#include "records/CaptureRecordWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The store the conversion makes of a capture's bytes read directly.
std::vector<StoreRecord> ReferenceStore(const Bytes& bytes) {
  WfmDataStore store;
  store.Create();
  MemoryCaptureSource source(bytes, 4096);
  XRNConvertWfmThread::Settings s;
  s.sampleRate = 200000000;
  s.sampleBits = 32;
  s.timeStampStorage = true;
  s.noGap = true;
  std::vector<uchar> buffer(1 << 20);
  XRNConvertWfmThread thread(store, source, buffer.data(), buffer.size(), s);
  thread.run();
  return StoreContents(store);
}

// The user-parameter block the capture controller gives the logger: the
// page's settings body and the flag word.
QByteArray UserParameters() {
  LaSubWindow page;
  QByteArray block;
  zQDataStream out(&block, QIODevice::WriteOnly);
  page.SaveSettingsToStream(&out);
  out << qint32(0);
  out.Close();
  return block;
}

bool IsChecked(QTableWidget* t, int row) { return t->item(row, 0)->checkState() == Qt::Checked; }
QRadioButton* Radio(QTableWidget* t, int row) { return qobject_cast<QRadioButton*>(t->cellWidget(row, 1)); }

// Accepts every message box that opens until disarmed, keeping its texts.
struct MessageCatcher {
  QStringList titles, texts;
  std::shared_ptr<bool> armed = std::make_shared<bool>(true);
  void Arm(int attempts = 3000) {
    WhenModalShown(
        [this, attempts](QWidget* w) {
          if (auto* box = qobject_cast<QMessageBox*>(w)) {
            titles << box->windowTitle();
            texts << box->text();
            box->button(box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes)
                ->click();
          }
          *armed = true;
          Arm(attempts);
        },
        armed, attempts);
  }
  ~MessageCatcher() { *armed = false; }
};

// Three captures of the simulated analyzer, one a section, in the logger's
// file layout: the 146-byte header, the page settings, the data and the
// section table (end, start, size and offset of each section).
struct RecordedSections {
  QString path;
  std::vector<Bytes> sections;
};

RecordedSections WriteRecording(const QString& folder, const QByteArray& user) {
  RecordedSections r;
  r.path = folder + "/LogLA_261218_101500.LOG";
  QByteArray data;
  for (int k = 0; k < 3; ++k) {
    simanalyzer::CaptureSettings cs;
    cs.sampleRateHz = 200000000;
    cs.channelWidth = 16;
    cs.channelMask = 0xFFFF;
    cs.sampleCount = 30000;
    const simanalyzer::SampleTruth truth = simanalyzer::CaptureEngine::capture(cs, 11 + k);
    sim::TimeStampFormat format;
    format.slices = sim::SlicesPerRecord(cs.sampleRateHz);
    format.sampleBits = 32;  // the record width the page reads its time-stamp sections with
    std::vector<sim::SampleWord> samples;
    for (uint32_t v : truth.samples) samples.push_back({v, 0});
    Bytes bytes;
    sim::CaptureRecordWriter writer(bytes);
    writer.WriteSampleCapture(format, samples.data(), samples.size(), 5000);
    r.sections.push_back(bytes);
  }
  uchar h[146] = {};
  qToLittleEndian<quint32>(146, h);
  std::memcpy(h + 4, "Telvo LA Logger File V02\n", 25);
  qToLittleEndian<quint16>(6151, h + 36);
  qToLittleEndian<quint64>(1766052930, h + 40);
  qToLittleEndian<quint64>(1766052900, h + 48);
  qToLittleEndian<qint32>(222, h + 60);
  QByteArray table;
  quint64 offset = 0;
  for (int k = 0; k < 3; ++k) {
    const Bytes& b = r.sections[size_t(k)];
    data.append(reinterpret_cast<const char*>(b.data()), int(b.size()));
    uchar p[32] = {};
    qToLittleEndian<quint64>(quint64(1766052910 + 10 * k), p);
    qToLittleEndian<quint64>(quint64(1766052900 + 10 * k), p + 8);
    qToLittleEndian<quint64>(quint64(b.size()), p + 16);
    qToLittleEndian<quint64>(offset, p + 24);
    offset += b.size();
    table += QByteArray(reinterpret_cast<const char*>(p), 32);
  }
  qToLittleEndian<quint64>(quint64(data.size()), h + 68);
  qToLittleEndian<quint32>(3, h + 90);
  qToLittleEndian<quint32>(quint32(user.size()), h + 142);
  QFile f(r.path);
  f.open(QIODevice::WriteOnly);
  f.write(QByteArray(reinterpret_cast<const char*>(h), 146) + user + data + table);
  return r;
}

TEST(LoggerRecording, ASimulatedRecordingConvertsIntoNumberedPageFiles) {
  QTemporaryDir home, dir, out;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  SimulatedAnalyzerSession session;
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  ASSERT_TRUE(session.Start(false));
  // The page settings of a time-stamp capture at 200 MHz.
  QByteArray user;
  {
    LaSubWindow recorder;
    recorder.Capture()->SetTimeStampMode(true);
    recorder.Capture()->setSampleRate(200000000);
    zQDataStream stream(&user, QIODevice::WriteOnly);
    recorder.SaveSettingsToStream(&stream);
    stream << qint32(0);
    stream.Close();
  }
  const RecordedSections recording = WriteRecording(dir.path(), user);
  const QString path = recording.path;
  const QString base = QFileInfo(path).completeBaseName();

  LaSubWindow page;
  LaLogOpenDlg dialog(path, nullptr, &page);
  ASSERT_TRUE(dialog.IsLogValid());
  QTableWidget* table = dialog.Table();
  ASSERT_EQ(table->rowCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsChecked(table, i));
  EXPECT_TRUE(Radio(table, 0)->isChecked());
  EXPECT_EQ(table->item(0, 4)->text(), base);
  EXPECT_EQ(table->item(2, 4)->text(), base + "_2");
  EXPECT_TRUE(dialog.ConvertButton()->isEnabled());

  dialog.OutputDir()->setCurrentText(out.path());
  dialog.show();
  MessageCatcher messages;
  messages.Arm();
  QTest::mouseClick(dialog.ConvertButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return dialog.result() == QDialog::Accepted; }, 60000));
  EXPECT_EQ(messages.titles, QStringList{"Conversion Finished!"});
  EXPECT_TRUE(messages.texts.value(0).contains("Converted to 3 .KWF File(s)"));
  const QString first = QDir(out.path()).filePath(base + ".KWF");
  EXPECT_EQ(QDir::cleanPath(dialog.FilePath()), QDir::cleanPath(first));
  for (const QString& f : {base + ".KWF", base + "_1.KWF", base + "_2.KWF"})
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(f))) << f.toStdString();

  // Each page file opens as an LA page holding its section's samples.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const QString file = QDir(out.path()).filePath(base + (k ? QString("_%1").arg(k) : QString()) + ".KWF");
    LaSubWindow opened;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    zQDataStream in(&f);
    PageFileHeader header;
    ASSERT_EQ(header.Read(in, file, f.size()), PageFileHeader::Status::Ok);
    ASSERT_TRUE(opened.LoadFromStream(&in, 0)) << opened.LastFileError().toStdString();
    in.Close();
    EXPECT_EQ(StoreContents(*opened.Waveform()->DataStore()), ReferenceStore(recording.sections[size_t(k)]));
    // The section's start time is the capture time.
    EXPECT_EQ(opened.Capture()->GetCaptureTime(), (1766052900 + 10 * k) * 1000ll);
  }
}

// A stand-in for the logger functions: sections of 4096 bytes, a cut that
// can be held until the test lets it go.
class StandInAccess : public LoggerFileAccess {
 public:
  int sections = 3;
  bool lastEmpty = false;      // the last section's data reads short
  bool lastAllOnes = false;    // the last section starts with 128 bytes of 0xFF
  bool gapAfterFirst = false;  // a damaged section table
  QByteArray user = UserParameters();
  std::atomic<bool> holdCuts{false};
  bool readable = true;

  bool Init() override { return true; }
  bool ReadFile(const char*) override { return true; }
  int ReadHeader(void* buffer, int size) override {
    if (size < 146 || !readable) return 0;
    auto* b = static_cast<uchar*>(buffer);
    std::memset(b, 0, 146);
    qToLittleEndian<quint32>(146, b);
    qToLittleEndian<quint16>(gapAfterFirst ? 6150 : 6151, b + 36);
    qToLittleEndian<quint64>(1700000100, b + 40);
    qToLittleEndian<quint64>(1700000000, b + 48);
    qToLittleEndian<qint32>(222, b + 60);
    qToLittleEndian<quint64>(quint64(sections) * 4096, b + 68);
    qToLittleEndian<quint32>(quint32(sections), b + 90);
    qToLittleEndian<quint32>(quint32(user.size()), b + 142);
    return 146;
  }
  int ReadUserParam(void* buffer, int length) override {
    const int n = qMin(length, user.size());
    std::memcpy(buffer, user.constData(), size_t(n));
    return n;
  }
  bool SplitFileInfo(const char*, int section, void* record) override {
    auto* r = static_cast<uchar*>(record);
    std::memset(r, 0, 32);
    if (section < 0 || section >= sections) return false;
    qToLittleEndian<quint64>(quint64(1700000000 + 10 * section), r + 8);
    qToLittleEndian<quint64>(4096, r + 16);
    qToLittleEndian<quint64>(quint64(section) * 4096 + (gapAfterFirst && section > 0 ? 8 : 0), r + 24);
    return true;
  }
  bool SplitFileRead(const char*, int section, void* buffer, int length) override {
    if (section == sections - 1 && lastEmpty) return false;
    std::memset(buffer, section == sections - 1 && lastAllOnes ? 0xFF : 0x11, size_t(length));
    return true;
  }
  bool SetSplitBaseSize(int) override { return false; }
  quint64 SplitFile(const char*, const char*, int) override {
    PollUntil([this] { return !holdCuts.load(); }, 20000);
    return 0;  // nothing cut: the disk is full
  }
  bool Close() override { return true; }
};

TEST(LoggerOpenDialog, RowsNamesAndTheLoadChoice) {
  struct Case {
    int sections;
    bool lastEmpty, lastAllOnes;
    int rows;
    QString lastName;
  };
  const Case cases[] = {
      {3, false, false, 3, "rec_2"},
      {3, false, true, 2, "rec_1"},
      {10, true, false, 9, "rec_8"},  // nine rows named with one digit
      {1, false, false, 1, "rec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    StandInAccess access;
    access.sections = c.sections;
    access.lastEmpty = c.lastEmpty;
    access.lastAllOnes = c.lastAllOnes;
    LaLogOpenDlg dialog("/tmp/some/rec.LOG", nullptr, nullptr, &access);
    ASSERT_TRUE(dialog.IsLogValid());
    QTableWidget* t = dialog.Table();
    ASSERT_EQ(t->rowCount(), c.rows);
    EXPECT_EQ(t->item(c.rows - 1, 4)->text(), c.lastName);
    EXPECT_EQ(dialog.OutputDir()->currentText(), "/tmp/some/");
  }
  StandInAccess access;
  LaLogOpenDlg dialog("/tmp/some/rec.LOG", nullptr, nullptr, &access);
  QTableWidget* t = dialog.Table();
  // Unchecking the row of the load choice moves it to the first checked row.
  t->item(0, 0)->setCheckState(Qt::Unchecked);
  dialog.on_tbCvtSel_clicked();
  EXPECT_TRUE(Radio(t, 1)->isChecked());
  EXPECT_FALSE(Radio(t, 0)->isEnabled());
  EXPECT_TRUE(t->item(0, 4)->text().isEmpty());
  dialog.on_bnDeSelAll_clicked();
  EXPECT_FALSE(dialog.ConvertButton()->isEnabled());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(t->item(i, 4)->text().isEmpty());
  dialog.on_bnSelAll_clicked();
  EXPECT_TRUE(dialog.ConvertButton()->isEnabled());
  EXPECT_EQ(t->item(1, 4)->text(), "rec_1");
}

TEST(LoggerOpenDialog, MessagesOfAFailedConversionAndOfAnEmptyFolder) {
  QTemporaryDir out;
  LaSubWindow page;
  {
    StandInAccess access;
    LaLogOpenDlg dialog("/tmp/some/rec.LOG", nullptr, &page, &access);
    dialog.OutputDir()->setCurrentText("");
    MessageCatcher messages;
    messages.Arm();
    dialog.on_bnCvt_clicked();
    EXPECT_EQ(messages.texts, QStringList{"Output directory not found!"});
    EXPECT_EQ(messages.titles, QStringList{"Error"});
  }
  struct Case {
    bool damaged;
    QString text;
  };
  const Case cases[] = {
      {true, "This Logger file cannot be converted.\r\nThe section table at the end of the file is damaged."},
      {false,
       "A section could not be cut out of the Logger file.\r\nPlease check the free space of the output "
       "directory."},
  };
  for (const Case& c : cases) {
    StandInAccess access;
    access.gapAfterFirst = c.damaged;
    LaLogOpenDlg dialog("/tmp/some/rec.LOG", nullptr, &page, &access);
    dialog.OutputDir()->setCurrentText(out.path());
    dialog.show();
    MessageCatcher messages;
    messages.Arm();
    dialog.on_bnCvt_clicked();
    ASSERT_TRUE(WaitFor([&] { return !messages.texts.isEmpty() && !dialog.IsConverting(); }));
    EXPECT_EQ(messages.titles.value(0), "Conversion Failed!");
    EXPECT_EQ(messages.texts.value(0), c.text);
    // Back to Idle: the choices are there again and the dialog stays open.
    EXPECT_TRUE(dialog.ConvertButton()->isVisible());
    EXPECT_FALSE(dialog.StopButton()->isVisible());
    EXPECT_EQ(dialog.result(), 0);
  }
}

TEST(LoggerOpenDialog, StopReturnsToIdleAndTheProgressShowsDots) {
  QTemporaryDir out;
  LaSubWindow page;
  StandInAccess access;
  access.holdCuts = true;
  LaLogOpenDlg dialog("/tmp/some/rec.LOG", nullptr, &page, &access);
  dialog.OutputDir()->setCurrentText(out.path());
  dialog.show();
  NoModalExpected none;
  dialog.on_bnCvt_clicked();
  ASSERT_TRUE(dialog.IsConverting());
  EXPECT_TRUE(dialog.StopButton()->isVisible());
  EXPECT_FALSE(dialog.ConvertButton()->isVisible());
  // Escape and closing wait for the conversion.
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.onTimer();
  EXPECT_TRUE(dialog.ProgressBar()->format().endsWith("....  "));
  dialog.onTimer();
  EXPECT_TRUE(dialog.ProgressBar()->format().endsWith("..... "));
  dialog.onTimer();
  EXPECT_TRUE(dialog.ProgressBar()->format().endsWith("......"));
  dialog.onTimer();
  EXPECT_TRUE(dialog.ProgressBar()->format().endsWith("....  "));
  EXPECT_TRUE(dialog.ProgressBar()->format().contains(" - 1 / 3 File(s)"));
  QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);
  access.holdCuts = false;
  ASSERT_TRUE(WaitFor([&] { return !dialog.IsConverting(); }));
  EXPECT_TRUE(dialog.ConvertButton()->isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_FALSE(none.Shown());
}

TEST(LoggerOpenDialog, FreeSpaceTexts) {
  EXPECT_EQ(LaLogOpenDlg::FreeSpaceText(3.456), "3.46");
  EXPECT_EQ(LaLogOpenDlg::FreeSpaceText(0.25), "0.25");
  EXPECT_EQ(LaLogOpenDlg::FreeSpaceText(4.999), "5");
}

}  // namespace

namespace {

TEST(LoggerConvertWindow, CancelRejectsWithAnEmptyResultAndTheDotsCycle) {
  QTemporaryDir out;
  LaSubWindow page;
  StandInAccess access;
  access.holdCuts = true;
  LaLogCvtDlg dialog("/tmp/some/rec.LOG", out.path(), nullptr, 0, &page, nullptr, &access);
  EXPECT_EQ(dialog.Total(), 3);
  std::vector<QString> tails;
  for (int i = 0; i < 4; ++i) {
    dialog.onTimer();
    tails.push_back(dialog.ProgressBar()->format().right(6));
  }
  EXPECT_EQ(tails, (std::vector<QString>{"....  ", "..... ", "......", "....  "}));
  int result = -1;
  QTimer::singleShot(0, [&] {
    dialog.reject();  // Escape waits for the conversion
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    // The stop reaches the worker through the event queue: release the
    // held cut only after it was delivered.
    QTimer::singleShot(0, [&] { access.holdCuts = false; });
  });
  result = dialog.exec();
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(dialog.ResultPath().isEmpty());
}

TEST(LoggerConvertWindow, AnUnreadableHeaderFinishesAcceptedWithTheLoggerPath) {
  QTemporaryDir out;
  LaSubWindow page;
  StandInAccess access;
  access.readable = false;
  LaLogCvtDlg dialog("/tmp/some/rec.LOG", out.path(), nullptr, 0, &page, nullptr, &access);
  EXPECT_EQ(dialog.Total(), 0);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.ResultPath(), "/tmp/some/rec.LOG");
  EXPECT_EQ(dialog.ErrorCode(), 0);
}

}  // namespace

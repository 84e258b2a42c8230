// The import wizard driven through its real widgets: the format list and
// its Next/Process rules, the warnings, the page file beside the source,
// the overwrite question, the separated text page and the oscilloscope
// channel list with its naming, header scan, settings and Process.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "la/import/ZqImportWizardDlg.h"
#include "la/import/cImportConverter.h"
#include "la/import/tests/ImportFixture.h"

namespace {

using ImportFixture::Records;
using ImportFixture::RecordsOf;

const QByteArray kAgilent =
    "COLUMN \"t\" TIME EXPONENT=-9\nCOLUMN \"D\" VALUE HEX WIDTH_BITS=8\nTIME_SOURCE PERIOD=1e-9\n"
    "NUM_ROWS=3\nHEADER_END\n0,1A\n5,2B\n7,3C\n";

// Runs action and answers every message box it shows with the button of
// the given text (the first button when none has it); returns "title|text"
// of each box.
QStringList AnswerBoxes(const std::function<void()>& action, const QString& answer = QString()) {
  QStringList seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen << box->windowTitle() + "|" + box->text();
    QAbstractButton* chosen = box->buttons().first();
    for (QAbstractButton* b : box->buttons())
      if (!answer.isEmpty() && b->text().remove('&') == answer) chosen = b;
    chosen->click();
  });
  poll.start(5);
  action();
  return seen;
}

class ImportWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = std::make_unique<ZqImportWizardDlg>(nullptr, 0, false, nullptr);
    dialog->show();
  }
  template <typename T>
  T* Find(const char* name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
  void SelectFormat(int row) { Find<QListWidget>("ltFileFormat")->setCurrentRow(row); }
  void SetPath(const QString& path) { Find<QComboBox>("cbFileName")->setEditText(path); }
  void DoubleClickFormat(int row) {
    auto* list = Find<QListWidget>("ltFileFormat");
    const QRect r = list->visualItemRect(list->item(row));
    // A real double click: the press selects, the second press is the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
  QString Source(const QString& name, const QByteArray& text) {
    return ImportFixture::Write(dir, name, text);
  }
  void TypeText(const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(name);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  TempDir dir;
  std::unique_ptr<ZqImportWizardDlg> dialog;
};

TEST_F(ImportWizard, FormatRowsSetTheNextButton) {
  auto* list = Find<QListWidget>("ltFileFormat");
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->item(0)->text(), "Digital Data - Agilent LA Module CSV text file (*.csv)");
  EXPECT_EQ(list->item(3)->text(), "Analog Data - DSO Text File (*.txt | *.csv)");
  EXPECT_EQ(dialog->windowTitle(), "Import Setting Dialog");
  auto* next = Find<QPushButton>("bnNext");
  const struct {
    int row;
    const char* path;
    const char* text;
    bool enabled, fileEnabled;
  } cases[] = {
      {0, "", "Process", false, true},      {0, "/x.csv", "Process", true, true},
      {1, "/x.txt", "Process", true, true}, {2, "", "Next >>", false, true},
      {3, "", "Next >>", true, false},      {4, "/x.txt", "Process", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    SetPath(c.path);
    SelectFormat(c.row);
    EXPECT_EQ(next->text(), c.text);
    EXPECT_EQ(next->isEnabled(), c.enabled);
    EXPECT_EQ(Find<QComboBox>("cbFileName")->isEnabled(), c.fileEnabled);
    EXPECT_EQ(Find<QPushButton>("bnBrowse")->isEnabled(), c.fileEnabled);
  }
}

TEST_F(ImportWizard, NextWarnsAboutAnEmptyPathABadFileAndNoFormat) {
  SelectFormat(2);
  EXPECT_EQ(AnswerBoxes([&] { DoubleClickFormat(2); }), QStringList{"Error|The file path is empty!"});
  SetPath(Source("bad.csv", "not an agilent file\n"));
  SelectFormat(0);
  EXPECT_EQ(AnswerBoxes([&] { Click("bnNext"); }),
            QStringList{"Error|File import failed, please re-verify the source file format."});
  Find<QListWidget>("ltFileFormat")->setCurrentRow(-1);
  EXPECT_EQ(AnswerBoxes([&] { Click("bnNext"); }),
            QStringList{"Error|File import failed, please re-verify the source file format."});
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  QString out;
  Click("bnCancel");
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ImportWizard, DemoModeRefusesNextAndProcess) {
  dialog = std::make_unique<ZqImportWizardDlg>(nullptr, 0, true, nullptr);
  dialog->show();
  SetPath(Source("run.csv", kAgilent));
  SelectFormat(0);
  EXPECT_EQ(AnswerBoxes([&] { Click("bnNext"); }),
            QStringList{"Demo Mode|Import function is not supported in Demo mode!"});
  EXPECT_FALSE(QFile::exists(dir.file("run.KWF")));
}

TEST_F(ImportWizard, DoubleClickOnAValidAgilentFileConvertsAndCloses) {
  SetPath(Source("run.01.csv", kAgilent));
  SelectFormat(0);
  EXPECT_TRUE(AnswerBoxes([&] { DoubleClickFormat(0); }).isEmpty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  QString out;
  ASSERT_TRUE(dialog->GetImportedFile(out));
  EXPECT_EQ(out, dir.file("run.01.KWF"));
  EXPECT_EQ(RecordsOf(dialog->Converter()->Store()), (Records{{0, 0x1A}, {5000, 0x2B}, {7000, 0x3C}}));
}

TEST_F(ImportWizard, AnExistingPageFileIsReplacedOnlyAfterYes) {
  const QString page = dir.file("capture.KWF");
  ImportFixture::Write(dir, "capture.KWF", "earlier page");
  SetPath(Source("capture", kAgilent));
  SelectFormat(0);
  const QStringList asked = AnswerBoxes([&] { Click("bnNext"); }, "Cancel");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith("File Exists|")) << asked[0].toStdString();
  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "earlier page");
  f.close();
  EXPECT_NE(dialog->result(), QDialog::Accepted);

  EXPECT_EQ(AnswerBoxes([&] { Click("bnNext"); }, "Yes").size(), 1);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_GT(QFileInfo(page).size(), 100);
}

TEST_F(ImportWizard, TextPageReadsTheRateAndPreviewsTheFile) {
  const QString src = Source("bits.csv", "CLK,DATA,EN\n0,1,1\n1,0,1\n1,1,0\n");
  SetPath(src);
  SelectFormat(2);
  Click("bnNext");
  ASSERT_EQ(Find<QStackedWidget>("stPageWidget")->currentIndex(), 2);
  QStandardItemModel* preview = dialog->TextPreviewModel();
  EXPECT_EQ(preview->rowCount(), 3);
  EXPECT_EQ(preview->headerData(1, Qt::Horizontal).toString(), "CLK");
  EXPECT_EQ(preview->item(2, 3)->text(), "0");

  auto* unit = Find<QPushButton>("bnSR_Unit_2");
  EXPECT_EQ(unit->text(), "GHz");
  const QStringList units{"MHz", "KHz", "Hz", "GHz"};
  for (const QString& u : units) {
    Click("bnSR_Unit_2");
    EXPECT_EQ(unit->text(), u);
  }
  Click("raSRManual_2");
  EXPECT_TRUE(Find<QLineEdit>("edSampleRate_2")->isEnabled());
  EXPECT_FALSE(Find<QSpinBox>("spRefColumn")->isEnabled());
  TypeText("edSampleRate_2", "abc");
  EXPECT_TRUE(AnswerBoxes([&] { Click("bnOK_2"); }).isEmpty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(RecordsOf(dialog->Converter()->Store()), (Records{{0, 6}, {5000, 5}, {10000, 3}}));
  EXPECT_DOUBLE_EQ(dialog->Converter()->m_dSampleRate, 2e8);
}

TEST_F(ImportWizard, TextPageRefusesANegativeRateAndAFileItCannotRead) {
  SetPath(Source("bits.csv", "A\n"));
  SelectFormat(2);
  Click("bnNext");
  Click("raSRManual_2");
  TypeText("edSampleRate_2", "-5");
  EXPECT_EQ(AnswerBoxes([&] { Click("bnOK_2"); }), QStringList{"Error|Input sample rate format error!"});
  TypeText("edSampleRate_2", "1");
  EXPECT_EQ(AnswerBoxes([&] { Click("bnOK_2"); }),
            QStringList{"Error|Text file convertion fail, please check the file format and try again!"});
  Click("bnPrevious_2");
  EXPECT_EQ(Find<QStackedWidget>("stPageWidget")->currentIndex(), 0);
}

TEST(ImportWizardTexts, IntervalsAndThresholds) {
  const struct {
    qint64 ps;
    const char* text;
  } intervals[] = {{500, "500 ps"},
                   {2000, "2.000 ns"},
                   {2000000, "2.000 us"},
                   {3000000000, "3.000 ms"},
                   {2000000000000, "2.000 s"}};
  for (const auto& c : intervals) EXPECT_EQ(ZqImportWizardDlg::FormatIntervalText(c.ps), c.text);
  const struct {
    qint32 uv;
    const char* text;
  } thresholds[] = {{1600000, "1.60 V"}, {1490000, "1.490 V"}, {1000000, "1 V"}, {2000, "2.0 mV"},
                    {1500, "1.50 mV"},   {500, "500 uV"},      {0, "0 uV"},      {-1600000, "-1.60 V"}};
  for (const auto& c : thresholds) EXPECT_EQ(ZqImportWizardDlg::FormatThresholdText(c.uv), c.text) << c.uv;
}

class ScopePage : public ImportWizard {
 protected:
  void SetUp() override {
    ImportWizard::SetUp();
    dialog->SetFileChooser([this](bool) { return std::exchange(chosen, {}); });
    SelectFormat(3);
    Click("bnNext");
    ASSERT_EQ(Find<QStackedWidget>("stPageWidget")->currentIndex(), 1);
  }
  QString ScopeFile(const QString& name, const QByteArray& header = QByteArray()) {
    QByteArray text = header;
    for (int i = 0; i < 12; ++i) text += (i % 4 == 1 || i % 4 == 2 ? "3.3\n" : "0.0\n");
    return Source(name, text);
  }
  QStringList Add(const QStringList& files, const QString& answer = "Yes") {
    chosen = files;
    return AnswerBoxes([&] { Click("bnAddDSO"); }, answer);
  }
  QString Cell(int row, int column) {
    QStandardItem* item = dialog->ChannelListModel()->item(row, column);
    return item ? item->text() : QString();
  }
  void SelectRow(int row) { Find<QTableView>("tbDsoImportView")->selectRow(row); }
  QStringList chosen;
};

TEST_F(ScopePage, NamesStayUniqueWithoutRegardToCase) {
  QDir(dir.path()).mkdir("b");
  QDir(dir.path()).mkdir("c");
  EXPECT_TRUE(Add({ScopeFile("a.csv")}).isEmpty());
  const QStringList second = Add({ScopeFile("b/a.csv")});
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(second[0],
            "Duplicated Channel Name|Channel name already exist, would you like to rename to\na.csv1");
  EXPECT_EQ(Add({ScopeFile("c/A.CSV")}).size(), 1);
  EXPECT_EQ(dialog->ChannelSetting(0).name, "a.csv");
  EXPECT_EQ(dialog->ChannelSetting(1).name, "a.csv1");
  EXPECT_EQ(dialog->ChannelSetting(2).name, "A.CSV2");
  EXPECT_EQ(dialog->ChannelListModel()->rowCount(), 3);

  // A long name is shortened to its last 25 characters and asked about.
  const QString longName = "abcdefghijklmnopqrstuvwxyz.csv";  // 30 characters
  const QStringList asked = Add({ScopeFile(longName)}, "No");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].endsWith("\n" + longName.right(25))) << asked[0].toStdString();
  EXPECT_FALSE(dialog->ChannelSetting(3).InUse());
}

TEST_F(ScopePage, TheHeaderScanSetsTheRateAndItsReference) {
  EXPECT_FALSE(Find<QWidget>("wdDsoImportSetting")->isEnabled());
  Add({ScopeFile("s.csv", "Model,X\nLabel,V\nSampleInterval,2e-9\n")});
  EXPECT_TRUE(Find<QWidget>("wdDsoImportSetting")->isEnabled());
  const DsoChannelSetting& s = dialog->ChannelSetting(0);
  EXPECT_EQ(s.intervalPs, 2000);
  EXPECT_FALSE(s.rateManual);
  EXPECT_TRUE(Find<QRadioButton>("raSRRefer")->isChecked());
  EXPECT_EQ(Find<QLineEdit>("edSampleRate")->text(), "500.000");
  EXPECT_EQ(Find<QPushButton>("bnSR_Unit")->text(), "MHz");
  EXPECT_EQ(Find<QLineEdit>("edSR_Row")->text(), "3");
  EXPECT_EQ(Find<QLineEdit>("edSR_Col")->text(), "1");
  EXPECT_EQ(Cell(0, 8), "(1, 3)");

  Add({ScopeFile("r.csv", "SAMPLINGRATE,500000\n")});
  EXPECT_EQ(dialog->ChannelSetting(1).intervalPs, 2000000);
  EXPECT_TRUE(Find<QRadioButton>("raSRManual")->isChecked());
  EXPECT_EQ(Find<QLineEdit>("edSampleRate")->text(), "500.000");
  EXPECT_EQ(Find<QPushButton>("bnSR_Unit")->text(), "KHz");
}

TEST_F(ScopePage, ControlsWriteTheSelectedChannel) {
  Add({ScopeFile("s.csv")});
  ASSERT_EQ(dialog->CurrentChannelRow(), 0);
  auto* threshold = Find<QComboBox>("cbThreshold");
  for (const char* text : {"0.5 V", "500 mv", "500000uV"}) {
    threshold->setCurrentText(text);
    EXPECT_EQ(dialog->ChannelSetting(0).thresholdUv, 500000) << text;
  }
  threshold->setCurrentText("abc");
  EXPECT_EQ(dialog->ChannelSetting(0).thresholdUv, 0);
  TypeText("edCol", "2");
  EXPECT_EQ(dialog->ChannelSetting(0).dataColumn, 2);
  EXPECT_EQ(Cell(0, 5), "2");
  // A rate that is not a positive number leaves the record as it was.
  TypeText("edRow", "3");
  TypeText("edSampleRate", "0");
  TypeText("edRow", "4");
  EXPECT_EQ(dialog->ChannelSetting(0).startRow, 3);
  TypeText("edSampleRate", "250");
  Click("bnSR_Unit");  // GHz -> MHz
  EXPECT_EQ(dialog->ChannelSetting(0).intervalPs, 4000);
  EXPECT_EQ(dialog->ChannelSetting(0).startRow, 4);
}

TEST_F(ScopePage, ApplyDeleteAndTheTwelveSlots) {
  Add({ScopeFile("a.csv"), ScopeFile("b.csv"), ScopeFile("c.csv"), ScopeFile("d.csv")});
  EXPECT_EQ(dialog->ChannelListModel()->rowCount(), 4);
  SelectRow(2);
  ASSERT_EQ(dialog->CurrentChannelRow(), 2);
  Click("raSemi");
  Find<QComboBox>("cbVoltUnit")->setCurrentIndex(1);
  Click("bnApply");
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(dialog->ChannelSetting(i).separator, ';') << i;
    EXPECT_EQ(dialog->ChannelSetting(i).voltUnit, 1) << i;
  }
  EXPECT_EQ(dialog->ChannelSetting(0).name, "a.csv");

  SelectRow(1);
  Click("bnDelDSO");
  EXPECT_EQ(dialog->ChannelListModel()->rowCount(), 3);
  EXPECT_EQ(dialog->ChannelSetting(1).name, "c.csv");
  EXPECT_EQ(dialog->ChannelSetting(1).slot, 1);
  EXPECT_EQ(dialog->ChannelSetting(2).name, "d.csv");
  EXPECT_EQ(dialog->CurrentChannelRow(), 1);

  // Nine more fill the list; the files beyond the twelfth are refused.
  QStringList more;
  for (int i = 0; i < 10; ++i) more << ScopeFile(QString("m%1.csv").arg(i));
  const QStringList boxes = Add(more);
  EXPECT_EQ(boxes, QStringList{"Error|Exceeded the maximum available channels, please delete some channels "
                               "before add new one."});
  EXPECT_EQ(dialog->ChannelListModel()->rowCount(), 12);
  EXPECT_TRUE(Add({ScopeFile("x.csv")}).size() == 1);
  EXPECT_EQ(dialog->ChannelListModel()->rowCount(), 12);
}

TEST_F(ScopePage, ProcessConvertsOrSaysWhatIsMissing) {
  EXPECT_EQ(AnswerBoxes([&] { Click("bnOK"); }), QStringList{"Error|Convert setting is empty!!"});
  Add({ScopeFile("my scope")});  // no extension
  EXPECT_TRUE(AnswerBoxes([&] { Click("bnOK"); }).isEmpty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  QString out;
  ASSERT_TRUE(dialog->GetImportedFile(out));
  EXPECT_EQ(out, dir.file("my scope.KWF"));
  EXPECT_EQ(RecordsOf(dialog->Converter()->Store()).front(), std::make_pair(quint64(0), quint64(0)));
  EXPECT_EQ(dialog->Converter()->Store()->TimeStampAt(1), 1000u);
}

}  // namespace

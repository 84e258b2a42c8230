// The report commands of an LA page as a client sends them: save requests
// read from their parameters, the decode report of a decoded capture read
// and saved, the transition report chosen by labels and the measurement
// report read and saved.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QReadLocker>
#include <QTest>

#include "LineCaptureStore.h"
#include "ModalDriver.h"
#include "PageWindowFixture.h"
#include "SpiNandTestBus.h"
#include "WaitFor.h"
#include "app/ReportSaveParameters.h"
#include "la/decoding/LaDecoderCatalogue.h"
#include "la/files/RPT_SAVE_OPTION.h"
#include "la/page/LaSubWindow.h"
#include "la/reports/LaCustomizeFetchList.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"
#include "la/waveform/WaveformArea.h"
#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISAPrivate.h"
#include "widgets/ZqTableView.h"

namespace {

TEST(ReportSaveParameters, RangeKindsDurationsAndOptions) {
  struct Case {
    QStringList parameters;
    int code;
    int rangeMode, begin, end;
    qint64 durationPs;
    int rangeGiven, csv, noHeader, timeFlags;
  };
  const Case cases[] = {
      {{"r.csv"}, 0, 1, 0, 40, 0, 0, 1, 0, 64},
      {{"r.csv", "-BEGIN", "CursorA", "-END", "CursorB"}, 0, 0, 65, 66, 0, 1, 1, 0, 64},
      {{"r.txt", "-BEGIN", "cursora", "-END", "cursorb"}, 0, 0, 65, 66, 0, 1, 0, 0, 64},
      {{"r.txt", "-BEGIN", "CursorA", "-END", "100"}, 1021, 0, 0, 0, 0, 0, 0, 0, 0},
      {{"r.txt", "-BEGIN", "CursorA", "-DURATION", "10us"}, 0, 16, 65, 40, 10000000, 1, 0, 0, 64},
      // A bare number has no unit: the end stays the last row.
      {{"r.txt", "-BEGIN", "3", "-DURATION", "10"}, 0, 1, 3, 40, 0, 1, 0, 0, 64},
      {{"r.TXT", "-begin", "2", "-end", "7", "-NOTS", "-nohEader"}, 0, 1, 2, 7, 0, 1, 0, 1, 0},
      {{"r.CSV", "-USESEC", "-SOMETHING"}, 0, 1, 0, 40, 0, 0, 1, 0, 65},
      // A cursor name with no letter, or with a digit, changes nothing.
      {{"r.txt", "-BEGIN", "Cursor", "-END", "Cursor1"}, 0, 1, 0, 40, 0, 1, 0, 0, 64},
      {{"r.txt", "-BEGIN", "5", "-END", "CursorC"}, 1021, 0, 0, 0, 0, 0, 0, 0, 0},
      {{"", "-BEGIN", "5"}, 1010, 0, 0, 0, 0, 0, 0, 0, 0},
      {{}, 1010, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters.join(' ').toStdString());
    RPT_SAVE_OPTION request;
    ASSERT_EQ(ParseReportSaveParameters(c.parameters, 40, &request), c.code);
    if (c.code != 0) continue;
    EXPECT_EQ(request.path, c.parameters.first());
    EXPECT_EQ(request.rangeMode, c.rangeMode);
    EXPECT_EQ(request.begin, c.begin);
    EXPECT_EQ(request.end, c.end);
    EXPECT_EQ(request.durationPs, c.durationPs);
    EXPECT_EQ(request.rangeGiven, c.rangeGiven);
    EXPECT_EQ(request.csv, c.csv);
    EXPECT_EQ(request.noHeader, c.noHeader);
    EXPECT_EQ(request.timeFlags, c.timeFlags);
    EXPECT_EQ(request.selection, -1);
  }
}

TEST(ReportSaveParameters, MeasurementRangesAreRowsOnly) {
  RPT_SAVE_OPTION request;
  ASSERT_EQ(ParseMeasurementSaveParameters({"m.csv", "-BEGIN", "2", "-END", "5"}, 200, &request), 0);
  EXPECT_EQ(request.rangeMode, 1);
  EXPECT_EQ(request.begin, 2);
  EXPECT_EQ(request.end, 5);
  EXPECT_EQ(request.rangeGiven, 1);
  EXPECT_EQ(request.csv, 1);
  ASSERT_EQ(ParseMeasurementSaveParameters({"m.txt", "-BEGIN", "CursorA", "-END", "CursorB"}, 200, &request),
            0);
  EXPECT_EQ(request.rangeMode, 1) << "no cursors in the measurement report's range";
  EXPECT_EQ(request.begin, 0);
  EXPECT_EQ(request.end, 200);
  ASSERT_EQ(ParseMeasurementSaveParameters({"m.txt"}, 200, &request), 0);
  EXPECT_EQ(request.rangeGiven, 0);
  EXPECT_EQ(ParseMeasurementSaveParameters({"", "-BEGIN", "1"}, 200, &request), 1010);
}

struct Reply {
  uint result = 99;
  uint status = 99;
  QByteArray bytes;
};

class RemoteReportCommands : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    server_ = std::make_unique<ZqVISA>("Telvo_QRX_report_commands_test");
    server_->SetCommandTable(RemoteCommandTable, RemoteCommandCount);
    QObject::connect(server_.get(), &ZqVISA::receivedCommand, window.get(), &KVLMainWindow::receivedCommand);
    QObject::connect(window.get(), &KVLMainWindow::storeResponse, server_.get(), &ZqVISA::storeResponse);
    QObject::connect(window.get(), &KVLMainWindow::storeResponse,
                     [this](uint, uint result, uint status, const QByteArray& bytes) {
                       last_ = {result, status, bytes};
                       ++replies_;
                     });
  }
  void TearDown() override {
    server_.reset();
    PageWindowTest::TearDown();
  }
  Reply run(const QString& command) {
    const int before = replies_;
    uint32_t job = 0;
    server_->d()->SubmitCommand(job, command.toUtf8());
    EXPECT_EQ(replies_, before + 1) << command.toStdString();
    return last_;
  }
  uint status(const QString& command) {
    const Reply r = run(command);
    return r.result == 2 ? r.status : 0;
  }
  QString answer(const QString& command) {
    const Reply r = run(command);
    EXPECT_EQ(r.result, 1u) << command.toStdString() << " status " << r.status;
    return QString::fromUtf8(r.bytes);
  }
  // Waits for the page's report save to end; its status text.
  QString savedStatus(LaSubWindow* page) {
    EXPECT_TRUE(WaitFor([&] { return !page->IsBusy(); }, 30000));
    return answer("*LA:CAPTURE:STATUS?");
  }
  QString file(const QString& name) const { return folder.file(name); }
  static QString quoted(const QString& path) { return '"' + path + '"'; }
  static QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  // An LA page holding an SPI NAND capture and its decoded row.
  LaSubWindow* DecodedPage() {
    SpiNandTestBus bus(20, 1);
    bus.Idle(100);
    for (int poll = 0; poll < 3; ++poll) {
      bus.Select();
      bus.Host(0x0F);
      bus.Host(0xC0);
      bus.Flash(poll == 2 ? 0x00 : 0x01);
      bus.Deselect(200);
    }
    bus.Finish();
    window->onAddLA_triggered();
    auto* la = qobject_cast<LaSubWindow*>(activePage());
    if (!la) return nullptr;
    WaveformArea* area = la->Waveform();
    area->SetDecoderCatalogue(ScanDecoderCatalogue(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64",
                                                   folder.file("DecodeEnv.zqr")));
    while (area->LabelCount() > 0) area->DeleteLabel(0);
    const QStringList names = {"CS#", "SCK", "SI/SO0", "SO/SO1", "WP/SO2", "HOLD#/SO3"};
    for (int i = 0; i < names.size(); ++i) area->AddChannelLabel(names[i], i);
    la->SampleRateHz = 100000000;
    area->onClearWaveform();
    area->ReallocateWfmList(false);
    {
      QWriteLocker lock(&area->DataStore()->lock);
      FillStore(*area->DataStore(), bus.capture, 10000);
    }
    area->OnCaptureStored();
    area->RecalcLayout(true);
    const int row = area->AddProtocolLabel("NAND", "SPI NAND");
    if (row < 0) return nullptr;
    auto armed = std::make_shared<bool>(true);
    WhenModalShown(
        [](QWidget* dialog) {
          dialog->findChild<QComboBox*>("m_cbVendor")->setCurrentText("Winbond");
          QTest::mouseClick(dialog->findChild<QPushButton*>("m_bnOK"), Qt::LeftButton);
        },
        armed, 3000);
    area->StartDecode(row);
    *armed = false;
    if (!QTest::qWaitFor([&] { return !area->IsDecodeRunning(); }, 60000)) return nullptr;
    return la;
  }

  std::unique_ptr<ZqVISA> server_;
  Reply last_;
  int replies_ = 0;
};

TEST_F(RemoteReportCommands, DecodeReportIsReadChosenAndSaved) {
  ASSERT_TRUE(QFileInfo::exists(qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64/ZqSPI_NAND64.so"));
  LaSubWindow* page = DecodedPage();
  ASSERT_NE(page, nullptr);
  QAbstractItemModel* model = page->ReportView()->Model();
  ASSERT_NE(model, nullptr);
  ASSERT_GE(model->rowCount(), 3);

  EXPECT_EQ(answer("*LA:DECODEREPORT:COUNT?"), "1");
  const QString name = page->Waveform()->GetDecodeDisplayNames().value(0);
  EXPECT_EQ(answer("*LA:DECODEREPORT:NAME?"), name);
  EXPECT_EQ(answer("*LA:DECODEREPORT:ROWCOUNT?"), QString::number(model->rowCount()));
  EXPECT_EQ(answer("*LA:DECODEREPORT:COLUMNCOUNT?"), QString::number(model->columnCount()));
  EXPECT_EQ(answer("*LA:CUSTOMIZEDREPORT:ROWCOUNT?"), QString::number(model->rowCount()));
  // Every cell as the table shows it.
  for (int r = 0; r < model->rowCount(); ++r)
    for (int c = 0; c < model->columnCount(); ++c)
      ASSERT_EQ(answer(QString("*LA:DECODEREPORT:DATA? %1 %2").arg(r).arg(c)),
                model->index(r, c).data().toString());
  EXPECT_EQ(answer("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? 1"), model->headerData(1, Qt::Horizontal).toString());
  struct Case {
    const char* command;
    uint status;
  };
  const Case refused[] = {
      {"*LA:DECODEREPORT:DATA? 3", 1013},
      {"*LA:DECODEREPORT:DATA? -1 0", 1013},
      {"*LA:DECODEREPORT:DATA? 0 99", 1013},
      {"*LA:CUSTOMIZEDREPORT:COLUMNHEADER?", 1013},
      {"*LA:DECODEREPORT:SELECT", 1015},
      {"*LA:DECODEREPORT:SELECT 1", 1014},  // the customized report's entry
      {"*LA:DECODEREPORT:SELECT -1", 1014},
      {"*LA:DECODEREPORT:SAVE r.txt -BEGIN CursorA -END 100", 1021},
      {"*LA:DECODEREPORT:SAVE \"\"", 1010},
      {"*LA:TRANSITIONREPORT:ROWCOUNT?", 1018},
  };
  for (const Case& c : refused) EXPECT_EQ(status(c.command), c.status) << c.command;
  // The menu offers the decoder and the customized report, which its own
  // dialog sets up.
  const QList<QAction*> entries = page->DecodeReportMenu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[1]->text(), "Customized Report...");

  // Saved whole as CSV: a header and the rows the table shows.
  const QString csv = file("decode report.csv");
  ASSERT_EQ(status("*LA:DECODEREPORT:SAVE " + quoted(csv)), 0u);
  EXPECT_EQ(savedStatus(page), "Report Save Finished");
  const QStringList saved = lines(csv);
  ASSERT_EQ(saved.size(), model->rowCount() + 1);
  for (int r = 0; r < model->rowCount(); ++r)
    EXPECT_TRUE(saved[r + 1].contains(model->index(r, 1).data().toString())) << saved[r + 1].toStdString();
  // Rows 1 to 2 without the header.
  const QString part = file("part.txt");
  ASSERT_EQ(status("*LA:DECODEREPORT:SAVE " + quoted(part) + " -BEGIN 1 -END 2 -NOHEADER"), 0u);
  EXPECT_EQ(savedStatus(page), "Report Save Finished");
  EXPECT_EQ(lines(part).size(), 2);
  // A file that cannot be written ends as a failed save.
  ASSERT_EQ(status("*LA:DECODEREPORT:SAVE " + quoted(file("no such folder/r.txt"))), 0u);
  EXPECT_EQ(savedStatus(page), "Report Save Failed");

  // Choosing the decoder's report again decodes and shows it.
  ASSERT_EQ(status("*LA:DECODEREPORT:SELECT 0"), 0u);
  ASSERT_TRUE(WaitFor([&] { return !page->IsBusy() && page->ReportView()->Model(); }, 60000));
  EXPECT_EQ(answer("*LA:DECODEREPORT:NAME?"), name);
}

TEST_F(RemoteReportCommands, TransitionReportFollowsTheNamedLabels) {
  window->onAddLA_triggered();
  auto* page = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(page, nullptr);
  WaveformArea* area = page->Waveform();
  ASSERT_GE(area->LabelCount(), 2);
  const QString first = QString::fromUtf8(area->Label(0)->name);
  const QString second = QString::fromUtf8(area->Label(1)->name);
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:CURSORPOSITION?"), 1018u);

  ASSERT_EQ(status("*LA:TRANSITIONREPORT:SELECT -all"), 0u);
  LaTransitionReport* report = page->TransitionReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(page->ReportView()->Model(), report);
  EXPECT_EQ(report->columnCount(), area->LabelCount() + 1);
  ASSERT_EQ(status("*LA:TRANSITIONREPORT:SELECT -ALL " + first), 0u);
  EXPECT_EQ(report->columnCount(), area->LabelCount() + 1);
  // The first word is passed over: only the second label is reported.
  ASSERT_EQ(status(QString("*LA:TRANSITIONREPORT:SELECT %1 %2").arg(first, second.toLower())), 0u);
  ASSERT_EQ(report->columnCount(), 2);
  EXPECT_EQ(answer("*LA:TRANSITIONREPORT:COLUMNHEADER? 1"), report->headerData(1, Qt::Horizontal).toString());
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:SELECT " + first + " NOSUCHLABEL"), 1020u);
  EXPECT_EQ(report->columnCount(), 2) << "a refused selection leaves the report";
  EXPECT_EQ(answer("*LA:TRANSITIONREPORT:COLUMNCOUNT?"), "2");
  ASSERT_GT(report->rowCount(), 1);
  EXPECT_EQ(answer("*LA:TRANSITIONREPORT:ROWCOUNT?"), QString::number(report->rowCount()));
  EXPECT_EQ(answer("*LA:TRANSITIONREPORT:DATA? 1 1"), report->index(1, 1).data().toString());
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:DATA? 1"), 1013u);
  // The report's row at a cursor, named with or without "Cursor".
  const QString atB = QString::number(report->FindRowNearestTime(area->Cursors(), 'B'));
  EXPECT_EQ(answer("*LA:TRANSITIONREPORT:CURSORPOSITION? CursorB"), atB);
  EXPECT_EQ(answer("*LA:TRANSITIONREPORT:CURSORPOSITION? b"), atB);
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:CURSORPOSITION?"), 14u);
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:CURSORPOSITION? 7"), 13u);
  EXPECT_EQ(status("*LA:TRANSITIONREPORT:CURSORPOSITION? Cursor"), 13u);
  // The decode commands see no decode report while this one is shown.
  EXPECT_EQ(status("*LA:DECODEREPORT:ROWCOUNT?"), 1007u);

  const QString path = file("transitions.txt");
  ASSERT_EQ(status("*LA:TRANSITIONREPORT:SAVE " + quoted(path) + " -BEGIN 0 -END 2"), 0u);
  EXPECT_EQ(savedStatus(page), "Report Save Finished");
  EXPECT_EQ(lines(path).size(), 4);  // the header and rows 0 to 2
}

TEST_F(RemoteReportCommands, MeasurementReportIsReadAndSaved) {
  window->onAddLA_triggered();
  auto* page = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:ROWCOUNT?"), 1019u);
  ASSERT_EQ(status("*LA:MEASUREMENTREPORT:REFRESH"), 0u);
  LaMeasReport* report = page->MeasReport();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !report->IsBusy(); }, 30000));
  EXPECT_EQ(answer("*LA:MEASUREMENTREPORT:ROWCOUNT?"), QString::number(report->rowCount()));
  EXPECT_EQ(answer("*LA:MEASUREMENTREPORT:COLUMNCOUNT?"), QString::number(report->columnCount()));
  EXPECT_EQ(answer("*LA:MEASUREMENTREPORT:COLUMNHEADER? 0"),
            report->headerData(0, Qt::Horizontal).toString());
  EXPECT_EQ(answer("*LA:MEASUREMENTREPORT:DATA? 0 0"), report->index(0, 0).data().toString());
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:DATA? 0 10"), 1013u);
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:COLUMNHEADER? 10"), 1013u);
  EXPECT_EQ(status("*LA:MEASUREMENTREPORT:SAVE"), 1010u);
  const QString path = file("measurements.csv");
  ASSERT_EQ(status("*LA:MEASUREMENTREPORT:SAVE " + quoted(path) + " -BEGIN 2 -END 5"), 0u);
  EXPECT_EQ(savedStatus(page), "Report Save Finished");
  EXPECT_FALSE(lines(path).isEmpty());
}

TEST_F(RemoteReportCommands, FetchListChoosesLabelsAndColumnsInOrder) {
  LaSubWindow* page = DecodedPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:APPLY"), 1029u);
  EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:LABELLIST?"), 1029u);
  EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:SELECT NAND"), 1029u);
  ASSERT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:PREPARE"), 0u);
  EXPECT_EQ(answer("*LA:CUSTOMIZEDREPORT:FETCH:LABELLIST?"), "CS#,SCK,SI/SO0,SO/SO1,WP/SO2,HOLD#/SO3,NAND");
  // The decoder's columns as the customized report offers them, its report's
  // among them.
  QAbstractItemModel* report = page->ReportView()->Model();
  ASSERT_NE(report, nullptr);
  const QStringList columns = answer("*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? NAND").split(',');
  ASSERT_GE(columns.size(), 2);
  EXPECT_TRUE(columns.contains(report->headerData(1, Qt::Horizontal).toString()))
      << columns.join(',').toStdString();
  EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? SCK"), 1033u);
  EXPECT_EQ(answer("*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST? nand"), "") << "labels are matched exactly";
  EXPECT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:COLUMNLIST?"), 1015u);

  const QString first = "\"NAND:" + columns[0] + "\"";
  const QString second = "\"NAND:" + columns[1] + "\"";
  ASSERT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:SELECT " + first + " " + second), 0u);
  const QList<CustRptColumn>& entries = page->FetchList()->entries;
  auto orderOf = [&](const QString& label, const QString& column) {
    for (const CustRptColumn& e : entries)
      if (e.LabelName() == label && e.ColumnName() == column) return e.order;
    return -2;
  };
  EXPECT_EQ(orderOf("NAND", columns[0]), 0);
  EXPECT_EQ(orderOf("NAND", columns[1]), 1);
  struct Case {
    QString command;
    uint status;
  };
  const Case refused[] = {
      {"*LA:CUSTOMIZEDREPORT:FETCH:SELECT " + first, 1032},
      {"*LA:CUSTOMIZEDREPORT:FETCH:SELECT \"nand:" + columns[0] + "\"", 1031},
      {"*LA:CUSTOMIZEDREPORT:FETCH:SELECT :Data", 1030},
      {"*LA:CUSTOMIZEDREPORT:FETCH:SELECT NAND:", 1030},
      {"*LA:CUSTOMIZEDREPORT:FETCH:SELECT", 1015},
      // The whole label is taken before the refused item stops the rest.
      {"*LA:CUSTOMIZEDREPORT:FETCH:SELECT SCK NOSUCH CS#", 1031},
  };
  for (const Case& c : refused) EXPECT_EQ(status(c.command), c.status) << c.command.toStdString();
  EXPECT_EQ(orderOf("NAND", columns[1]), 1);
  EXPECT_EQ(orderOf("SCK", "SCK"), 2);
  EXPECT_EQ(orderOf("CS#", "CS#"), -1);
  ASSERT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:CLEARSELECT"), 0u);
  EXPECT_EQ(orderOf("NAND", columns[0]), -1);
  ASSERT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:SELECT CS# " + first), 0u);
  EXPECT_EQ(orderOf("CS#", "CS#"), 0);
  EXPECT_EQ(orderOf("NAND", columns[0]), 1);

  // The choice becomes the customized report, in the order chosen.
  ASSERT_EQ(status("*LA:CUSTOMIZEDREPORT:FETCH:APPLY"), 0u);
  ASSERT_TRUE(
      WaitFor([&] { return !page->IsBusy() && page->ShownReportName() == "Customized Report"; }, 60000));
  EXPECT_EQ(answer("*LA:DECODEREPORT:NAME?"), "Customized Report...");
  const QString rows = answer("*LA:CUSTOMIZEDREPORT:ROWCOUNT?");
  EXPECT_GT(rows.toInt(), 0);
  EXPECT_EQ(answer("*LA:CUSTOMIZEDREPORT:COLUMNCOUNT?"), "3");
  EXPECT_TRUE(answer("*LA:CUSTOMIZEDREPORT:COLUMNHEADER? 2").endsWith(columns[0]));
}

TEST_F(RemoteReportCommands, ALoadedPageShowsTheReportOfItsDecoderRow) {
  LaSubWindow* page = DecodedPage();
  ASSERT_NE(page, nullptr);
  const int rows = page->ReportView()->Model()->rowCount();
  const QString path = file("decoded.KWF");
  QMdiSubWindow* sub = nullptr;
  for (QMdiSubWindow* s : window->mdiArea()->subWindowList())
    if (s->widget() == page) sub = s;
  ASSERT_TRUE(window->RunSaveJob(page, path, sub, QString()));
  ASSERT_EQ(status("*FILE:LOAD " + quoted(path)), 0u);
  auto* loaded = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded, page);
  ASSERT_TRUE(WaitFor([&] { return !loaded->IsBusy(); }, 60000));
  ASSERT_EQ(status("*LA:DECODEREPORT:SELECT 0"), 0u);
  // A decoder made while the file was read reports its decode like any other.
  ASSERT_TRUE(WaitFor([&] { return !loaded->IsBusy() && loaded->ReportView()->Model(); }, 60000));
  EXPECT_EQ(answer("*LA:DECODEREPORT:ROWCOUNT?"), QString::number(rows));
}

}  // namespace

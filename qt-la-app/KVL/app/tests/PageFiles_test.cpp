#include "app/tests/PageWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QReadLocker>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include "ModalDriver.h"
#include "app/PageFileJobs.h"
#include "core/LastEnvironmentFile.h"
#include "core/WorkDirectories.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileWriter.h"
#include "core/pagefile/zQDataStream.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/SaveAsSettingDlg.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"
#include "pa/page/PASubWindow.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page file's frame: header bytes, then compressed blocks (each a
// big-endian length and that many bytes of qCompress output) up to the
// exact end. Returns the number of blocks, -1 when the frame is broken.
int CountCompressedBlocks(const QByteArray& file) {
  int blocks = 0;
  qint64 at = 16;
  while (at < file.size()) {
    if (file.size() - at < 4) return -1;
    const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
    at += 4;
    if (length > quint64(file.size() - at)) return -1;
    if (zQDataStream::UncompressBlock(file.mid(int(at), int(length))).isEmpty()) return -1;
    at += length;
    ++blocks;
  }
  return at == file.size() ? blocks : -1;
}

// The page's capture as its waveform store holds it: time stamps and
// sample records.
QByteArray StoreImage(LaSubWindow* page) {
  WfmDataStore* store = page->Waveform()->DataStore();
  QReadLocker lock(&store->lock);
  QByteArray image;
  for (qint64 i = 0; i < store->Count(); ++i) {
    const quint64 t = store->TimeStampAt(i);
    image.append(reinterpret_cast<const char*>(&t), sizeof t);
    image.append(reinterpret_cast<const char*>(store->SampleAt(i)), store->recordBytes);
  }
  return image;
}

// An LA page whose body write fails halfway, as a full disk or a cancelled
// job does.
class FailingLaPage : public LaSubWindow {
 public:
  using LaSubWindow::LaSubWindow;
  bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                    std::atomic<bool>* stop) override {
    LaSubWindow::SaveToStream(stream, swap, whole, start, end, stop);
    return false;
  }
};

class PageFilesTest : public PageWindowTest {
 protected:
  QString path(const QString& name) const { return folder.file(name); }
  QMdiSubWindow* subOf(VirtualSubWindow* page) const {
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
      if (sub->widget() == page) return sub;
    return nullptr;
  }
};

TEST_F(PageFilesTest, SavedPageFileHasItsFrameAndReopensIntoOneMorePage) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  // Large enough to need more than one 10 MiB block.
  la->GenerateDemoCapture(12 * 1000 * 1000, 7);
  const QString file = path("capture.KWF");
  ASSERT_TRUE(window->RunSaveJob(la, file, subOf(la), QString()));
  EXPECT_EQ(la->FilePath(), file);
  EXPECT_FALSE(la->IsModified());
  EXPECT_FALSE(window->StartupBuilding);

  const QByteArray bytes = readAll(file);
  ASSERT_GT(bytes.size(), 16);
  EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0000000C16118B03"));
  EXPECT_EQ(qFromLittleEndian<qint64>(bytes.constData() + 8), bytes.size());
  EXPECT_GE(CountCompressedBlocks(bytes), 2);
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").isEmpty());

  bool loaded = false;
  window->LoadFile(file, window->PageCount(), &loaded);
  EXPECT_TRUE(loaded);
  ASSERT_EQ(window->PageCount(), 2);
  auto* reopened = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(reopened, nullptr);
  EXPECT_NE(reopened, la);
  EXPECT_GT(la->SampleCount(), 1000000);
  EXPECT_EQ(StoreImage(reopened), StoreImage(la));
  EXPECT_EQ(reopened->FilePath(), file);
  EXPECT_FALSE(reopened->IsModified());
  EXPECT_EQ(reopened->DemoModelCode, 222);
  EXPECT_LT(reopened->SlotNumber[0], VirtualSubWindow::kNoSlot);
  QStringList recent;
  window->ReadRecentFiles(recent);
  EXPECT_EQ(recent.value(0), file);

  // A copy cut by one byte is refused by its header; no page is added.
  QByteArray cut = bytes;
  cut.chop(1);
  const QString cutFile = path("cut.KWF");
  QFile out(cutFile);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(cut);
  out.close();
  loaded = true;
  const QStringList box = answerBox([&] { window->LoadFile(cutFile, window->PageCount(), &loaded); });
  EXPECT_EQ(box, (QStringList{QString::number(QMessageBox::Critical), window->windowTitle(),
                              "The file is not validated."}));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(window->PageCount(), 2);
  EXPECT_EQ(window->LoadError, 2);
  EXPECT_TRUE(reopened->Active);  // the page active before is active again
}

// A page opened at start is the active one, so switching away parks it like
// any other page.
TEST_F(PageFilesTest, PageOpenedAtStartIsActiveAndEnablesTheToolBar) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  la->GenerateDemoCapture(20000, 3);
  const QString file = path("start.KWF");
  ASSERT_TRUE(window->RunSaveJob(la, file, subOf(la), QString()));
  window.reset();

  window = std::make_unique<KVLMainWindow>(nullptr);
  window->StartupDelayMs = 0;
  window->WorkDirCheckPending = false;
  window->StartupFile = file;
  window->Start();
  ASSERT_EQ(window->PageCount(), 1);
  EXPECT_TRUE(window->PageAt(0)->Active);
  EXPECT_TRUE(window->findChild<QAction*>("actionSave")->isEnabled());
  EXPECT_TRUE(window->findChild<QAction*>("actionClose")->isEnabled());

  window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 2);
  EXPECT_FALSE(window->PageAt(0)->Active);
  EXPECT_TRUE(window->PageAt(1)->Active);
  // Back to the first page by its tab, as a user does.
  window->mdiArea()->setActiveSubWindow(subOf(window->PageAt(0)));
  EXPECT_TRUE(window->PageAt(0)->Active);
  EXPECT_FALSE(window->PageAt(1)->Active);
}

TEST_F(PageFilesTest, PaPageRoundTripsItsRecords) {
  window->onAddPA_triggered();
  auto* pa = qobject_cast<PASubWindow*>(window->PageAt(0));
  ASSERT_NE(pa, nullptr);
  for (int i = 2; i <= 5; ++i) pa->AddRecord(0, {QString::number(i), "10 ns", "Write", "0x5A"});
  pa->AddRecord(1, {"1", "0 ns", "Second list"});
  const QString file = path("bus.KWF");
  ASSERT_TRUE(window->RunSaveJob(pa, file, subOf(pa), QString()));

  bool loaded = false;
  window->LoadFile(file, window->PageCount(), &loaded);
  ASSERT_TRUE(loaded);
  auto* reopened = qobject_cast<PASubWindow*>(activePage());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->PageKind, 2);
  EXPECT_EQ(reopened->MainRecordCount(), 4);
  EXPECT_EQ(reopened->SecondRecordCount(), 1);
  EXPECT_EQ(reopened->ProtocolId, 600u);
}

TEST_F(PageFilesTest, FileJobsAreRefusedWhileAnotherRuns) {
  window->onAddLA_triggered();
  VirtualSubWindow* page = window->PageAt(0);
  const QString file = path("busy.KWF");
  window->StartupBuilding = true;
  EXPECT_FALSE(window->RunSaveJob(page, file, subOf(page), QString()));
  EXPECT_FALSE(QFile::exists(file));

  page->SetFilePath(file, 1);
  page->SetModified(true);
  const QStringList box = answerBox([&] { EXPECT_FALSE(window->onSave_triggered(subOf(page))); });
  EXPECT_EQ(box.value(2), "Another file operation is in progress. The file was not saved:\n" +
                              QDir::toNativeSeparators(file) + "\n\nPlease try again later.");
  EXPECT_FALSE(page->Saving);

  bool loaded = true;
  window->LoadFile(file, window->PageCount(), &loaded);
  EXPECT_TRUE(loaded);  // untouched: nothing was tried
  EXPECT_EQ(window->PageCount(), 1);
  window->StartupBuilding = false;
}

// A failed save keeps the previous file whole, and Save As that failed
// neither renames the page nor lists the target as a recent file.
TEST_F(PageFilesTest, FailedSavesKeepTheOldFileAndThePagesName) {
  auto* failing = new FailingLaPage(window.get());
  QMdiSubWindow* sub = window->mdiArea()->addSubWindow(failing);
  failing->GenerateDemoCapture(100000, 3);
  const QString file = path("good.KWF");
  {
    QFile good(file);
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write("previous good contents");
  }
  failing->SetFilePath(file, 1);
  failing->SetModified(true);
  EXPECT_FALSE(window->RunSaveJob(failing, file, sub, QString()));
  EXPECT_EQ(readAll(file), QByteArray("previous good contents"));
  EXPECT_TRUE(failing->IsModified());
  EXPECT_EQ(QDir(folder.path()).entryList({"good*"}, QDir::Files | QDir::Hidden), QStringList{"good.KWF"});

  const struct {
    const char* target;
    VirtualSubWindow* page;
  } cases[] = {
      {"missing-folder/as.KWF", nullptr},  // cannot be created
      {"as-failing.KWF", failing},         // body fails
  };
  window->onAddLA_triggered();
  for (const auto& c : cases) {
    VirtualSubWindow* page = c.page ? c.page : window->PageAt(1);
    const QString before = page->FilePath();
    SAVE_AS_OPTION option;
    option.path = path(c.target);
    option.type = SAVE_AS_OPTION::PageFile;
    window->SaveAsWithOption(page, option, 0);
    EXPECT_FALSE(window->FileJobOk) << c.target;
    EXPECT_EQ(page->FilePath(), before) << c.target;
    EXPECT_FALSE(QFile::exists(option.path)) << c.target;
    QStringList recent;
    window->ReadRecentFiles(recent);
    EXPECT_FALSE(recent.contains(option.path)) << c.target;
  }

  // The same Save As to a writable place renames the page.
  SAVE_AS_OPTION option;
  option.path = path("as-good.KWF");
  window->SaveAsWithOption(window->PageAt(1), option, 0);
  EXPECT_TRUE(window->FileJobOk);
  EXPECT_EQ(window->PageAt(1)->FilePath(), option.path);
  QStringList recent;
  window->ReadRecentFiles(recent);
  EXPECT_EQ(recent.value(0), option.path);
}

TEST_F(PageFilesTest, SettingsOnlySaveAsHasNoCapturedData) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  SAVE_AS_OPTION option;
  option.path = path("settings.KWF");
  option.flags = SAVE_AS_OPTION::kSettingsOnly;
  window->SaveAsWithOption(la, option, 0);
  ASSERT_TRUE(window->FileJobOk);
  EXPECT_EQ(la->FilePath(), option.path);

  bool loaded = false;
  window->LoadFile(option.path, window->PageCount(), &loaded);
  ASSERT_TRUE(loaded);
  auto* reopened = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SampleCount(), 0);
}

TEST_F(PageFilesTest, CorruptBodyIsReportedAndLeavesNoPage) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  // A valid header followed by a body the page does not recognise.
  const QString file = path("corrupt.KWF");
  ASSERT_TRUE(PageFileWriter::Write(file, PageFileJobs::HeaderOfPage(*la, 0), true, [](zQDataStream& stream) {
    stream << qint64(12345) << QByteArray("not a page body");
    return true;
  }));
  bool loaded = true;
  const QStringList box = answerBox([&] { window->LoadFile(file, window->PageCount(), &loaded); });
  EXPECT_EQ(box.value(2), "Unable to open the file due to data corruption.");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(window->LoadError, 6);
  EXPECT_EQ(window->PageCount(), 1);
}

}  // namespace

namespace {

// Two auto saves within one second differ only in the counter; a page that
// is not modified writes nothing.
TEST_F(PageFilesTest, AutoSaveNamesCarryTheCounter) {
  window->onAddLA_triggered();
  VirtualSubWindow* page = window->PageAt(0);
  QMdiSubWindow* sub = window->mdiArea()->subWindowList().first();
  const QString work = GetWorkingDirectory();
  auto saved = [&] { return QDir(work).entryList({"KW_*.KWF*"}, QDir::Files); };
  ASSERT_TRUE(saved().isEmpty());
  page->SetModified(true);
  window->onAutoSave_triggered(sub);
  page->SetModified(true);
  window->onAutoSave_triggered(sub);
  window->onAutoSave_triggered(sub);  // not modified: nothing written
  const QStringList names = saved();
  ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
  const QRegularExpression form(R"(^KW_\d{8}_\d{6}_(\d+)\.KWF$)");
  QStringList counters;
  for (const QString& name : names) {
    const auto match = form.match(name);
    EXPECT_TRUE(match.hasMatch()) << name.toStdString();
    counters << match.captured(1);
  }
  counters.sort();
  EXPECT_EQ(counters, (QStringList{"0", "1"}));
  EXPECT_EQ(page->AutoSaveCounter, 3);
  EXPECT_FALSE(window->StartupBuilding);
}

// After a resume the library is bound again and every page gets a device
// slot again.
TEST_F(PageFilesTest, ReconnectAfterResumeBindsThePagesAgain) {
  window->onAddLA_triggered();
  window->onAddPA_triggered();
  ASSERT_EQ(window->PageCount(), 2);
  EXPECT_TRUE(window->ReconnectAfterResume());
  for (int i = 0; i < 2; ++i) EXPECT_LT(window->PageAt(i)->SlotNumber[0], VirtualSubWindow::kNoSlot) << i;
  EXPECT_NE(window->PageAt(0)->SlotNumber[0], window->PageAt(1)->SlotNumber[0]);
  const QStringList calls = journal();
  EXPECT_TRUE(calls.contains("Close"));
  EXPECT_TRUE(calls.contains("Init 1"));
}

}  // namespace

// The capture exports of Save As: written files count as success, failed
// ones as failure with a message; neither renames the page or marks it saved.
TEST_F(PageFilesTest, SaveAsExportsReportTheirResult) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  la->GenerateDemoCapture(20000, 3);
  const QString before = la->FilePath();
  const struct {
    qint32 type;
    const char* name;
  } kinds[] = {{SAVE_AS_OPTION::TransText, "t.csv"}, {SAVE_AS_OPTION::SampleText, "s.csv"},
               {SAVE_AS_OPTION::MatlabFile, "m.m"},  {SAVE_AS_OPTION::BinFile, "b.bin"},
               {SAVE_AS_OPTION::VcdFile, "w.vcd"},   {SAVE_AS_OPTION::TrBin32, "tr.bin"}};
  for (const auto& k : kinds) {
    SAVE_AS_OPTION option;
    option.path = path(k.name);
    option.type = k.type;
    option.flags = 3;
    window->SaveAsWithOption(la, option, 0);
    EXPECT_TRUE(window->FileJobOk) << k.name;
    EXPECT_GT(QFileInfo(option.path).size(), 0) << k.name;
    EXPECT_EQ(la->FilePath(), before) << k.name;
  }
  EXPECT_TRUE(QFile(path("w.vcd")).open(QIODevice::ReadOnly));

  // A folder that does not exist: failure, said in a message box.
  bool warned = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      warned = box->text().contains("w.vcd");
      box->close();
    }
  });
  closer.start(20);
  SAVE_AS_OPTION bad;
  bad.path = path("missing/w.vcd");
  bad.type = SAVE_AS_OPTION::VcdFile;
  window->SaveAsWithOption(la, bad, 0);
  closer.stop();
  EXPECT_FALSE(window->FileJobOk);
  EXPECT_TRUE(warned);
  EXPECT_FALSE(la->LastFileError().isEmpty());
}

// File > Save As goes through the Save Waveform dialog: the chosen format
// reaches its operation and the extension is completed.
TEST_F(PageFilesTest, SaveWaveformDialogReachesTheChosenOperation) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  la->GenerateDemoCapture(5000, 3);
  const qint64 records = la->SampleCount();
  auto saveAs = [&](int format, const QString& name, int flags = -1) {
    bool shown = false;
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<SaveAsSettingDlg*>(modal);
      if (!dialog) {
        modal->close();
        return;
      }
      shown = true;
      dialog->findChild<QComboBox*>("cbFileType")->setCurrentIndex(format);
      dialog->findChild<QComboBox*>("cbFileDir")->setEditText(path(name));
      if (flags >= 0) dialog->findChild<QCheckBox*>("ckSaveSettingOnly")->setChecked(flags & 0x10);
      QTest::mouseClick(dialog->findChild<QPushButton*>("bnOK"), Qt::LeftButton);
    });
    window->onSaveAs_triggered();
    return shown;
  };
  // Timestamp binaries: one 64-bit time and the chosen data width per record.
  const struct {
    int format;
    int bytes;
  } widths[] = {{7, 2}, {8, 4}, {9, 8}, {10, 16}};
  for (const auto& w : widths) {
    const QString name = QString("tr%1").arg(w.format);
    ASSERT_TRUE(saveAs(w.format, name));
    EXPECT_TRUE(window->FileJobOk) << w.format;
    const qint64 size = QFileInfo(path(name + ".bin")).size();
    ASSERT_GT(size, 0) << w.format;
    EXPECT_EQ(size % (8 + w.bytes), 0) << w.format;
    EXPECT_LE(size / (8 + w.bytes), records) << w.format;
  }
  // Page file with the settings only: no captured data.
  ASSERT_TRUE(saveAs(0, "settings", 0x10));
  ASSERT_TRUE(window->FileJobOk);
  bool loaded = false;
  window->LoadFile(path("settings.KWF"), window->PageCount(), &loaded);
  ASSERT_TRUE(loaded);
  auto* reopened = qobject_cast<LaSubWindow*>(activePage());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SampleCount(), 0);

  // Page file and report: the page file is written; a page showing no
  // report says so in the save error box ("Data model is empty").
  window->mdiArea()->setActiveSubWindow(subOf(la));
  QString boxText;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxText = box->text();
      box->close();
    }
  });
  closer.start(20);
  ASSERT_TRUE(saveAs(5, "withreport"));
  closer.stop();
  EXPECT_TRUE(window->FileJobOk);
  EXPECT_GT(QFileInfo(path("withreport.KWF")).size(), 0);
  EXPECT_FALSE(QFileInfo::exists(path("withreport.TXT")));
  EXPECT_EQ(boxText, "Data model is empty");
}

// A page whose save or export is still writing refuses to close.
TEST_F(PageFilesTest, PageWithAFileJobRunningRefusesToClose) {
  window->onAddLA_triggered();
  auto* la = qobject_cast<LaSubWindow*>(window->PageAt(0));
  ASSERT_NE(la, nullptr);
  la->Saving = true;
  subOf(la)->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->PageCount(), 1);
  la->Saving = false;
  la->SetModified(false);
  subOf(la)->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->PageCount() == 0; }, 5000));
}

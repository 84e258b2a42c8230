#include "la/page/LaSubWindow.h"

#include "core/DisplayFonts.h"
#include "core/EnvSettings.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/settings/LaCursorMeas.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include "pages/PageHost.h"

#include <gtest/gtest.h>

namespace {

// The page check runs on the page's timer; tests run it directly.
class CheckedPage : public LaSubWindow {
 public:
  using LaSubWindow::OnCheckTimer;
};

TEST(LaSubWindowOperations, WindowTitleNamesTheFileAndMarksChanges) {
  struct Case {
    const char* path;
    bool modified;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"D:/data/run1.KWF", true, "Logic Analyzer-run1.KWF*"},
      {"D:/data/run1.KWF", false, "Logic Analyzer-run1.KWF"},
      {"C:\\captures\\deep\\bus.KWF", false, "Logic Analyzer-bus.KWF"},
      {"/home/u/a\\b.KWF", false, "Logic Analyzer-b.KWF"},  // a back-slash splits as well
      {"untitled3.KWF", true, "Logic Analyzer-untitled3.KWF*"},
      {"/home/u/dir/", false, "Logic Analyzer-"},  // empty last part kept
  };
  for (const Case& c : cases) {
    LaSubWindow page;
    page.SetFilePath(c.path, 1);
    page.SetModified(c.modified);
    EXPECT_EQ(page.WindowTitle(), QString(c.title)) << c.path;
  }
}

TEST(LaSubWindowOperations, SampleRatesComeFromTheCaptureController) {
  LaSubWindow page;
  page.SampleRateHz = 100000000;
  // The page's own controller answers, not the page's demonstration rate.
  XRN_LaCapture* capture = page.Capture();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(page.GetSampleRate(), qint64(capture->GetDataSampleRate()));
  EXPECT_EQ(page.GetMinSampleRate(), 10000);

  capture->setSampleRate(400000000);
  struct Case {
    bool timeStamp;
    int storage;
    qint64 rate, peak, min;
  };
  for (const Case& c :
       std::vector<Case>{{false, 1, 400000000, 400000000, 10000},
                         {true, 1, 400000000, 400000000, 10000000},
                         {false, 2, 400000000, 400000000, 10000000}}) {  // logging stamps its samples
    capture->SetTimeStampMode(c.timeStamp);
    capture->SetStorageMode(c.storage);
    EXPECT_EQ(page.GetSampleRate(), c.rate) << c.timeStamp << c.storage;
    EXPECT_EQ(page.GetPeakSampleRate(), c.peak) << c.timeStamp << c.storage;
    EXPECT_EQ(page.GetMinSampleRate(), c.min) << c.timeStamp << c.storage;
  }
}

TEST(LaSubWindowOperations, MappedListsExactlyWhenMemoryFallsShort) {
  struct Case {
    int count;
    qint64 availableKiB;
    bool mapped;
  };
  LaSubWindow page;
  const qint64 perRecord = page.Waveform()->DataStore()->recordBytes + 8;
  // 1 MiB worth of records: need 1 MiB.
  const int oneMiB = int((qint64(1) << 20) / perRecord) + 1;
  // Near the int limit the need is counted in 64 bits, not wrapped negative.
  const int huge = 2000000000;
  const qint64 hugeMiB = (qint64(huge) * perRecord) >> 20;
  const std::vector<Case> cases = {
      {oneMiB, 1024, false},     // 1 MiB available, 1 MiB needed
      {oneMiB, 1023, true},      // below 1 MiB available
      {oneMiB * 2, 1024, true},  // 2 MiB needed
      {0, 0, false},             // nothing needed
      {-5, 0, false},            // a negative count needs nothing
      {huge, hugeMiB * 1024, false},
      {huge, hugeMiB * 1024 - 1024, true},
  };
  for (const Case& c : cases) {
    page.AvailableMemoryKiB = [&] { return c.availableKiB; };
    page.ReallocateWfmMemory(c.count);
    EXPECT_EQ(page.Waveform()->MappedLists(), c.mapped) << c.count << " " << c.availableKiB;
  }
}

TEST(LaSubWindowOperations, PageCheckComparesSettingsWithTheBaseline) {
  CheckedPage page;
  page.SetModified(false);
  QSignalSpy changed(&page, &LaSubWindow::sig_DataChange);
  // The first check takes the baseline.
  page.OnCheckTimer();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(page.IsModified());
  // The same settings again: still unchanged.
  page.OnCheckTimer();
  EXPECT_EQ(changed.count(), 0);
  // A changed capture setting marks the page.
  page.Capture()->SetTimeLimit(true, 1500);
  page.OnCheckTimer();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(page.IsModified());
  // While modified the snapshot is dropped; after a save the next check
  // compares against the settings of that save, not the old ones.
  page.OnCheckTimer();
  page.SetModified(false);
  page.RebaselineSettings();
  page.OnCheckTimer();
  page.OnCheckTimer();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(page.IsModified());
  page.Capture()->SetConfigValues(3, 4);
  page.OnCheckTimer();
  EXPECT_EQ(changed.count(), 2);
}

TEST(LaSubWindowOperations, ContentOperationsReachTheWaveformArea) {
  LaSubWindow page;
  page.GenerateDemoCapture(4000, 7);
  ASSERT_GT(page.Waveform()->DataStore()->Count(), 0);
  EXPECT_FALSE(page.IsBusy());
  page.SetContentEnabled(false);
  EXPECT_FALSE(page.Waveform()->isEnabled());
  EXPECT_TRUE(page.ToolBar()->isEnabled());  // the area only
  page.SetContentEnabled(true);
  EXPECT_TRUE(page.Waveform()->isEnabled());
  page.ClearWaveform();
  EXPECT_EQ(page.Waveform()->DataStore()->Count(), 0);
  EXPECT_EQ(page.EstimateVCDFileSize(1, 2), 0);
}

// A main window that keeps the file job's progress.
class ProgressHost : public QWidget, public PageHost {
 public:
  ProgressHost() { setAccessibleName("KVLMainWindow"); }
  bool IsCurrentPageBusy() override { return false; }
  bool IsClosing() const override { return false; }
  bool SavePageBeforeClose(QMdiSubWindow*) override { return true; }
  void NotifySubWinClose() override {}
  void ReleaseUnusedDevice(VirtualSubWindow*, int) override {}
  void UpdateAvailableMemory() override {}
  int FileJobProgress() const override { return progress; }
  void SetFileJobProgress(int value) override { progress = value; }
  int progress = 0;
};

TEST(LaSubWindowOperations, ProgressGoesToTheMainWindowAndEventsRun) {
  ProgressHost host;
  auto* page = new LaSubWindow(&host);
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  page->SetProgress(4200);
  EXPECT_EQ(host.progress, 4200);
  EXPECT_EQ(page->GetProgress(), 4200);
  EXPECT_TRUE(ran);  // pending GUI events were processed once
  // Without a main window the value has nowhere to go and nothing breaks.
  LaSubWindow alone;
  alone.SetProgress(10);
  EXPECT_EQ(alone.GetProgress(), 0);
}

// After the font dialog the report takes the report-window font at once and
// the waveform area redraws everything (its columns paint in the display
// fonts); other pages' codes change nothing.
TEST(LaSubWindowOperations, FontChangeCodeRefontsTheReportAndRedrawsTheArea) {
  QList<QFont> fonts;
  for (int e = 0; e < DisplayFontCount; ++e) fonts.append(DefaultDisplayFont(e));
  fonts[5] = QFont("Liberation Mono", 15, QFont::Bold);
  StoreDisplayFontCache(fonts);
  LaSubWindow page;
  page.resize(800, 600);
  page.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(page.ReportView()->tableView()->font().pointSize(), 15);
  fonts[5] = QFont("Liberation Mono", 11);
  StoreDisplayFontCache(fonts);
  page.ApplyEnvSettings({424242});
  EXPECT_EQ(page.ReportView()->tableView()->font().pointSize(), 15);
  page.ApplyEnvSettings({DisplayFontChangeCode});
  EXPECT_EQ(page.ReportView()->tableView()->font().pointSize(), 11);
  EXPECT_FALSE(page.ReportView()->tableView()->font().bold());
  EXPECT_TRUE(page.findChild<WaveformArea*>()->RedrawAllPending());
  ClearDisplayFontCache();
}

TEST(LaSubWindowOperations, TheCursorMeasurementFollowsItsOption) {
  WriteEnvSetting(LaCursorMeas::kUnitCountOption, 3);
  LaSubWindow page;
  ASSERT_NE(page.CursorMeasurement(), nullptr);
  EXPECT_EQ(page.CursorMeasurement()->ShownUnitCount(), 3);
  WriteEnvSetting(LaCursorMeas::kUnitCountOption, 5);
  page.ApplyEnvSettings({LaCursorMeas::kUnitCountOption});
  EXPECT_EQ(page.CursorMeasurement()->ShownUnitCount(), 5);
  WriteEnvSetting(LaCursorMeas::kUnitCountOption, 3);
}

}  // namespace

// What the waveform area and the capture controller ask of the page comes
// from its capture settings and its analyzer's information, not from fixed
// answers.
TEST(LaSubWindowOperations, PageAnswersFromItsCaptureSettingsAndDeviceFacts) {
  LaSubWindow page;
  LaCapturePage& asCapture = page;
  EXPECT_FALSE(page.IsStateMode());
  page.Capture()->setClockMode(1);  // an external clock: a State capture
  EXPECT_TRUE(page.IsStateMode());
  page.Capture()->setClockMode(0);

  // No analyzer answers: the maximum rate is the fallback, not the current rate.
  EXPECT_EQ(page.MaxSampleRate(), 2400000000);
  EXPECT_EQ(page.TriggerType(), page.Capture()->TriggerRecord().triggerType());

  struct Case {
    int model;
    bool record72;
  } cases[] = {{220, true}, {-273, true}, {225, true}, {278, true}, {230, false}, {100, false}};
  for (const Case& c : cases) EXPECT_EQ(asCapture.IsRecord72Model(c.model), c.record72) << c.model;
  EXPECT_FALSE(asCapture.RecordLengthList(200000000, 2).isEmpty());
}

#include "pa/records/PASearch.h"

#include "pa/records/PASearchUI.h"
#include "pa/records/tests/PAReportFixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using PAReportFixture::Table;
using PAReportFixture::WaitUntil;

// What the search announced, from whichever thread it did.
struct Recorder {
  std::mutex mutex;
  std::vector<int> found;
  std::vector<int> messages;
  int itemsUI = 0;
  int findingUI = 0;
  int closed = 0;

  void Attach(PASearch* s) {
    QObject::connect(
        s, &PASearch::sig_FoundRec, s, [this](int r) { Add(found, r); }, Qt::DirectConnection);
    QObject::connect(
        s, &PASearch::sig_ShowFindMsg, s, [this](int m) { Add(messages, m); }, Qt::DirectConnection);
    QObject::connect(
        s, &PASearch::sig_ShowFindItemsUI, s, [this] { Bump(itemsUI); }, Qt::DirectConnection);
    QObject::connect(
        s, &PASearch::sig_ShowFindingUI, s, [this] { Bump(findingUI); }, Qt::DirectConnection);
    QObject::connect(
        s, &PASearch::sig_Close, s, [this] { Bump(closed); }, Qt::DirectConnection);
  }
  void Add(std::vector<int>& v, int x) {
    std::lock_guard<std::mutex> lock(mutex);
    v.push_back(x);
  }
  void Bump(int& n) {
    std::lock_guard<std::mutex> lock(mutex);
    ++n;
  }
  int ItemsUI() {
    std::lock_guard<std::mutex> lock(mutex);
    return itemsUI;
  }
  std::vector<int> Found() {
    std::lock_guard<std::mutex> lock(mutex);
    return found;
  }
  std::vector<int> Messages() {
    std::lock_guard<std::mutex> lock(mutex);
    return messages;
  }
  void ClearFound() {
    std::lock_guard<std::mutex> lock(mutex);
    found.clear();
  }
};

// A search worker on a thread of its own.
struct SearchRun {
  SearchRun() {
    recorder.Attach(&search);
    thread = std::thread([this] { search.process(); });
    EXPECT_TRUE(WaitUntil([this] { return search.IsRunning(); }));
  }
  ~SearchRun() {
    search.Stop();
    thread.join();
  }
  // Starts a search and waits until its scan has ended.
  void Run(Table& t, const QString& text, int column, bool filtered = false) {
    const int before = recorder.ItemsUI();
    search.Start(t.model.get(), t.filter.get(), &t.list, text, column, filtered);
    ASSERT_TRUE(WaitUntil([&] { return recorder.ItemsUI() > before; })) << text.toStdString();
  }

  PASearch search;
  Recorder recorder;
  std::thread thread;
};

// Twenty rows: 41 in the Value column at row 5, inside the Text column at
// row 8, as a data byte at row 12; no other row shows 41.
void AppendRows(Table& t, int n = 20) {
  for (int r = 0; r < n; ++r) {
    PAReportRecord row;
    row.timeStamp = quint64(r) * 1000;
    row.flags = 15;
    row.cells[0] = quint64(r == 5 ? 0x41 : r % 0x40);
    row.cells[1] = r == 8 ? QStringLiteral("x41y") : QStringLiteral("row");
    row.cells[2] = r == 12 ? QByteArray("\x01\x41", 2) : QByteArray("\x01\x00", 2);
    t.list.append(row);
  }
  t.model->doUpdateUI();
}

TEST(PASearch, FindsTheTextInAnyColumnOrInOne) {
  Table t;
  AppendRows(t);
  SearchRun run;
  run.Run(t, "41", 0);
  EXPECT_EQ(run.search.FoundCount(), 3);
  ASSERT_FALSE(run.recorder.Found().empty());
  EXPECT_EQ(run.recorder.Found().front(), -5);
  std::vector<int> rows;
  for (int k = 0, r = 0; run.search.FoundRowAt(k, &r); ++k) rows.push_back(r);
  EXPECT_EQ(rows, (std::vector<int>{5, 8, 12}));
  EXPECT_FALSE(run.search.FoundRowAt(-1, nullptr));
  QString message;
  EXPECT_EQ(run.search.FindMessage(&message), 1);
  EXPECT_EQ(message, "'41' 3 Packets found");
  // The table model marks the hits.
  const QList<char> flags = run.search.HitFlags();
  EXPECT_EQ(flags.size(), 13);
  EXPECT_EQ(flags.count(1), 3);

  struct Case {
    const char* text;
    int column;
    int result;
    const char* message;
    int count;
  } const cases[] = {
      {"41", 2, 1, "'41' 1 Packet  found", 1},          {"41", 1, 1, "'41' 1 Packet  found", 1},
      {"X41Y", 0, 1, "'X41Y' 1 Packet  found", 1},      {"41", 3, 1, "'41' 1 Packet  found", 1},
      {"zzz", 0, 2, "Search text 'zzz' not found!", 0},
  };
  for (const auto& c : cases) {
    run.Run(t, c.text, c.column);
    QString out;
    EXPECT_EQ(run.search.FindMessage(&out), c.result) << c.text << " " << c.column;
    EXPECT_EQ(out, c.message);
    EXPECT_EQ(run.search.FoundCount(), c.count);
  }
}

// An empty text after a search with hits runs one empty pass, which finds
// nothing and refreshes the page's display; no message then.
TEST(PASearch, EmptyTextAfterHitsRunsOneEmptyPass) {
  Table t;
  AppendRows(t);
  SearchRun run;
  run.Run(t, "41", 0);
  run.Run(t, "", 0);
  EXPECT_EQ(run.search.FoundCount(), 0);
  EXPECT_TRUE(run.search.HitFlags().isEmpty());
  QString out = "kept";
  EXPECT_EQ(run.search.FindMessage(&out), 0);
  EXPECT_EQ(out, "kept");
  // Without earlier hits an empty text scans nothing at all.
  EXPECT_FALSE(run.search.Start(t.model.get(), t.filter.get(), &t.list, "", 0, false));
}

TEST(PASearch, StepsFromHitToHit) {
  Table t;
  AppendRows(t);
  SearchRun run;
  EXPECT_FALSE(run.search.FindNext(0));  // no hits yet
  run.Run(t, "41", 0);
  struct Case {
    bool next;
    int from;
    bool result;
    int announced;  // -1: nothing
  } const cases[] = {
      {true, -1, true, 5},  {true, 5, true, 8},   {true, 8, true, 12},  {true, 12, false, -1},
      {true, 30, true, 5},  {false, -1, true, 8}, {false, 12, true, 8}, {false, 5, true, 12},
      {false, 0, true, 12}, {true, 4, true, 5},
  };
  for (const auto& c : cases) {
    run.recorder.ClearFound();
    const bool result = c.next ? run.search.FindNext(c.from) : run.search.FindPrev(c.from);
    EXPECT_EQ(result, c.result) << c.next << " " << c.from;
    const std::vector<int> found = run.recorder.Found();
    if (c.announced < 0)
      EXPECT_TRUE(found.empty()) << c.from;
    else
      EXPECT_EQ(found, std::vector<int>{c.announced}) << c.next << " " << c.from;
  }
}

TEST(PASearch, AbortAnnouncesOnceAndStopsStepping) {
  Table t;
  AppendRows(t);
  SearchRun run;
  run.Run(t, "41", 0);
  EXPECT_TRUE(run.search.Abort());
  EXPECT_TRUE(run.search.Abort());
  const std::vector<int> messages = run.recorder.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), 1), 1);
  EXPECT_FALSE(run.search.FindNext(-1));
  EXPECT_FALSE(run.search.FindPrev(-1));
  run.search.ClearAbort();
  EXPECT_TRUE(run.search.FindNext(-1));
}

// Filtered, the search runs over the shown rows and answers table rows;
// a hit whose report row is no longer shown is passed over.
TEST(PASearch, FilteredSearchCoversShownRowsOnly) {
  Table t;
  AppendRows(t);
  t.filter->StartHideItems();
  ASSERT_TRUE(t.WaitForWorker());
  t.filter->invalidate();
  SearchRun run;
  run.Run(t, "41", 0, true);
  EXPECT_EQ(run.search.FoundCount(), 2);  // row 5 is hidden
  EXPECT_EQ(run.recorder.Found().front(), -4);
  run.recorder.ClearFound();
  EXPECT_TRUE(run.search.FindNext(4));
  EXPECT_EQ(run.recorder.Found(), std::vector<int>{6});
  t.filter->StopHideItems();
  run.recorder.ClearFound();
  EXPECT_FALSE(run.search.FindNext(-1));
  EXPECT_FALSE(run.search.FindPrev(-1));
  EXPECT_TRUE(run.recorder.Found().empty());
}

// A list searched without a search's hooks covers the rows it had when
// the search began.
TEST(PASearch, UnhookedListSearchesItsRows) {
  zQListFileExt<PAReportRecord> list;
  PAReportRecord row;
  for (int i = 0; i < 3000; ++i) {
    row.cells[1] = i == 2500 ? QStringLiteral("needle") : QStringLiteral("hay");
    list.append(row);
  }
  PAReportRecord pattern;
  pattern.cells[0] = QStringLiteral("needle");
  EXPECT_EQ(list.indexOf(pattern, 0), 2500);
  EXPECT_EQ(list.indexOf(pattern, 2501), -1);
}

// During a capture rows arrive while the hide-items worker and the search
// both run; the search extends itself over the new rows and finds each hit
// once. (Also run under ThreadSanitizer.)
TEST(PASearch, KeepsPaceWithACapture) {
  Table t;
  t.filter->StartHideItems();
  SearchRun run;
  PASearchUI ui(&run.search);
  std::thread uiThread([&ui] { ui.UpdateUI(); });
  run.search.Start(t.model.get(), t.filter.get(), &t.list, "41", 2, false);
  constexpr int kRows = 6000;
  std::atomic<bool> done{false};
  std::thread appender([&] {
    PAReportRecord row;
    for (int r = 0; r < kRows; ++r) {
      row.timeStamp = quint64(r);
      row.cells[1] = r % 10 == 3 ? QStringLiteral("a41") : QStringLiteral("b");
      t.list.append(row);
    }
    done = true;
  });
  const bool caughtUp = WaitUntil([&] {
    t.model->doUpdateUI();
    t.filter->UpdateRecordSize();
    run.search.Wake();
    return done && run.search.FoundCount() == kRows / 10 && !run.search.IsPending();
  });
  appender.join();
  EXPECT_TRUE(caughtUp) << run.search.FoundCount();
  std::vector<int> rows;
  for (int k = 0, r = 0; run.search.FoundRowAt(k, &r); ++k) rows.push_back(r);
  ASSERT_EQ(rows.size(), size_t(kRows / 10));
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k], int(k) * 10 + 3);
  EXPECT_TRUE(t.WaitForWorker());
  EXPECT_EQ(t.filter->HideShownCount(), kRows / 2);
  ASSERT_TRUE(WaitUntil([&] { return ui.IsRunning(); }));
  ui.Wake(true);
  uiThread.join();
  EXPECT_FALSE(ui.IsRunning());
}

}  // namespace

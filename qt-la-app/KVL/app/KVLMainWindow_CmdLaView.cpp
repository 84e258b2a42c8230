// Remote commands on the view of the current LA page: time scale and
// position, stored views, cursors and their searches, and the division of
// the page between waveform and report.
#include <QSplitter>
#include <cmath>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "core/ValueParse.h"
#include "la/page/LaSubWindow.h"
#include "la/settings/LaCursorMove.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "remote/RemoteParameters.h"

namespace {

// "-SCALE" bit 0, "-POS" bit 1; 0 when neither is given.
int ViewBits(const QStringList& iaPara) {
  int bits = 0;
  for (const QString& p : iaPara) {
    if (p.compare("-SCALE", Qt::CaseInsensitive) == 0) bits |= 1;
    if (p.compare("-POS", Qt::CaseInsensitive) == 0) bits |= 2;
  }
  return bits;
}

// A search time as whole picoseconds; false for what no search can use.
bool SearchTime(const QString& text, qint64* ps) {
  double value = 0;
  if (!ParseTimeWithUnit(text, &value) || value < 0 || value > 9.2e18) return false;
  *ps = qint64(std::llround(value));
  return true;
}

// Sets one part of the page's splitter and gives the other what is left.
int SplitPage(KVLMainWindow* window, const QStringList& iaPara, int part) {
  LaSubWindow* page = RemoteLaPage(window);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 1015;
  const int n = ParseDecimal(iaPara.first(), nullptr);
  if (n < 0) return 1015;
  auto* splitter = page->findChild<QSplitter*>("spPageSplitter");
  if (!splitter || splitter->count() < 2) return 1002;
  QList<int> sizes = splitter->sizes();
  const int other = 1 - part;
  sizes[other] += sizes[part] - n;
  sizes[part] = n;
  splitter->setSizes(sizes);
  return 0;
}

}  // namespace

int KVLMainWindow::CmdLaWaveformScale(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  double ps = 0;
  if (iaPara.isEmpty() || !ParseTimeText(iaPara.first(), &ps) || !(ps > 0) || ps > 9.2e18) return 1015;
  // A step the view cannot show is left as it is.
  page->Waveform()->SetTimePerDiv(quint64(ps));
  return 0;
}

int KVLMainWindow::CmdLaWaveformMoveto(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  const int cursor = iaPara.isEmpty() ? -1 : CursorIndexFromName(iaPara.first());
  if (cursor < 0) return 1015;
  page->Waveform()->GotoCursor(cursor);
  return 0;
}

int KVLMainWindow::CmdLaWaveformStore(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  const int bits = ViewBits(iaPara);
  if (bits == 0) return 1015;
  page->Waveform()->SaveViewState(bits);
  return 0;
}

int KVLMainWindow::CmdLaWaveformRestore(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  const int bits = ViewBits(iaPara);
  if (bits == 0) return 1015;
  // A view never stored stays as it is; that is no failure.
  page->Waveform()->RestoreViewState(bits);
  return 0;
}

int KVLMainWindow::CmdLaCursorDelete(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 1015;
  if (iaPara.first() == "-ALL") {
    page->Waveform()->onDelCursor(-1);
    return 0;
  }
  const int cursor = CursorIndexFromName(iaPara.first());
  if (cursor < 0) return 1015;
  page->Waveform()->onDelCursor(cursor);
  return 0;
}

int KVLMainWindow::CmdLaCursorSearchSetByedge(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.size() < 3) return 1015;
  static const int edges[] = {0, 1, 2, 2};
  static const char* const words[] = {"RISE", "FALL", "EITHER", "ALL"};
  const int edge = LookupKeyword(iaPara.at(2), edges, words, 4);
  if (edge < 0) return 1015;
  QString countText = iaPara.at(1);
  if (countText.startsWith('x', Qt::CaseInsensitive)) countText.remove(0, 1);
  bool ok = false;
  const int count = countText.toInt(&ok, 10);
  if (!ok || count < 1 || count > 4096 || (count & (count - 1)) != 0) return 1015;
  return page->ToolBar()->CursorMoveWidget()->SetEdgeSearch(iaPara.at(0), count, edge) ? 0 : 1022;
}

int KVLMainWindow::CmdLaCursorSearchSetBytime(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  qint64 ps = 0;
  if (iaPara.isEmpty() || !SearchTime(iaPara.first(), &ps)) return 1015;
  page->ToolBar()->CursorMoveWidget()->SetTimeSearch(ps);
  return 0;
}

int KVLMainWindow::CmdLaCursorSearchSetByvaluematch(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.size() < 2) return 1015;
  return page->ToolBar()->CursorMoveWidget()->SetValueMatchSearch(iaPara.at(0), iaPara.at(1)) ? 0 : 1015;
}

int KVLMainWindow::CmdLaCursorSearchSetSearchpulsewidth(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.size() < 4) return 1015;
  static const int levels[] = {0, 1, 2, 2};
  static const char* const levelWords[] = {"HIGH", "LOW", "ALL", "EITHER"};
  const int level = LookupKeyword(iaPara.at(1), levels, levelWords, 4);
  if (level < 0) return 1015;
  static const int conditions[] = {0, 1, 2, 3, 4, 5, 6, 7};
  static const char* const conditionWords[] = {"G", "L", "GE", "LE", "E", "NE", "INRANGE", "OUTRANGE"};
  const int condition = LookupKeyword(iaPara.at(2), conditions, conditionWords, 8);
  if (condition < 0) return 1015;
  qint64 t1 = 0;
  qint64 t2 = 0;
  if (!SearchTime(iaPara.at(3), &t1)) return 1015;
  if ((condition == 6 || condition == 7) && !SearchTime(iaPara.value(4), &t2)) return 1015;
  return page->ToolBar()->CursorMoveWidget()->SetPulseWidthSearch(iaPara.at(0), level, condition, t1, t2)
             ? 0
             : 9998;
}

int KVLMainWindow::CmdLaCursorSearchStart(const QStringList& iaPara, QString&) {
  LaSubWindow* page = RemoteLaPage(this);
  if (!page) return 1002;
  if (iaPara.size() < 2) return 1015;
  static const int directions[] = {1, 0};
  static const char* const words[] = {"LEFT", "RIGHT"};
  const int direction = LookupKeyword(iaPara.at(0), directions, words, 2);
  if (direction < 0) return 1015;
  const int cursor = CursorIndexFromName(iaPara.at(1));
  if (cursor < 0) return 1015;
  int count = 1;
  bool highlight = true;
  if (iaPara.size() >= 4) {
    for (int i = 2; i < iaPara.size(); ++i) {
      if (iaPara.at(i).compare("MULTIPLE", Qt::CaseInsensitive) == 0) {
        // "MULTIPLE" as the last word moves one cursor.
        const int n = i + 1 < iaPara.size() ? ParseDecimal(iaPara.at(++i), nullptr) : 1;
        count = n > 0 ? n : 1;
      } else if (iaPara.at(i).compare("NOHIGHLIGHT", Qt::CaseInsensitive) == 0) {
        highlight = false;
      }
    }
  }
  // The command moves cursors up to Z and no further: a move that would
  // need a cursor past Z is refused before the search starts.
  if (cursor + count > 25) return 9998;
  WaveformArea* area = page->Waveform();
  const bool kept = area->HighlightFound();
  area->SetHighlightFound(highlight);
  const bool started = page->ToolBar()->CursorMoveWidget()->StartSearch(direction, cursor, count);
  area->SetHighlightFound(kept);
  if (!started) return 9998;
  return area->GetCursorMoveResult() ? 0 : 1023;
}

int KVLMainWindow::CmdLaWindowsizeWaveformsize(const QStringList& iaPara, QString&) {
  return SplitPage(this, iaPara, 0);
}

int KVLMainWindow::CmdLaWindowsizeReportsize(const QStringList& iaPara, QString&) {
  return SplitPage(this, iaPara, 1);
}

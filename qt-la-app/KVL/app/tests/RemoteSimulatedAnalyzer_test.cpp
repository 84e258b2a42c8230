// Remote commands that reach the device run library: "*IDN?" on a page that
// drives the simulated analyzer and a demonstration device, and the logger
// file queries through the library's logger reader.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <cstdlib>
#include <ctime>

#include "SimulatedAnalyzerSession.h"
#include "TempDir.h"
#include "app/KVLMainWindow.h"
#include "la/page/LaSubWindow.h"

namespace {

TEST(RemoteSimulatedAnalyzerTest, IdentityOfAnAnalyzerAndADemoDeviceInOrder) {
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  SimulatedAnalyzerSession sim;
  ASSERT_TRUE(sim.Start());
  KVLMainWindow window(nullptr);
  auto* page = new LaSubWindow;
  page->SlotCount = 2;
  page->SlotNumber[0] = int(sim.Slot());
  page->SlotNumber[1] = VirtualSubWindow::kNoSlot;
  QMdiSubWindow* sub = window.mdiArea()->addSubWindow(page);
  sub->show();
  window.mdiArea()->setActiveSubWindow(sub);

  QString answer;
  ASSERT_EQ(window.CmdIdnQuery({}, answer), 1);
  const QRegularExpressionMatch m = QRegularExpression(
                                        "^Model: ([^,;]+), Serial No\\.: ([^,;]+); "
                                        "Model: Demo, Serial No\\.: Demo;$")
                                        .match(answer);
  ASSERT_TRUE(m.hasMatch()) << answer.toStdString();
  EXPECT_NE(m.captured(1), "Demo");
  EXPECT_TRUE(m.captured(2).startsWith("SIM")) << answer.toStdString();

  // A page without a device answers an empty text.
  page->SlotCount = 0;
  ASSERT_EQ(window.CmdIdnQuery({}, answer), 1);
  EXPECT_EQ(answer, "");
  page->SlotCount = 1;
  sub->close();
}

// A logger file as the run library writes it: the 146-byte header (its
// format word 6151 or 6150 at byte 36, end and start time at 40 and 48, the
// section count at 90), the data, then one 32-byte record per section (end
// time, start time, bytes, offset).
// Little-endian bytes of v at b[at .. at + n).
void PutLittleEndian(QByteArray& b, int at, quint64 v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray LoggerFile(quint16 format, qint64 start, qint64 end,
                      const QList<QPair<qint64, qint64>>& sections) {
  QByteArray header(146, '\0');
  PutLittleEndian(header, 0, 146, 4);
  const QByteArray text("Telvo LA Logger File V02\n");
  header.replace(4, text.size(), text);
  PutLittleEndian(header, 36, format, 2);
  PutLittleEndian(header, 40, quint64(end), 8);
  PutLittleEndian(header, 48, quint64(start), 8);
  const QByteArray data(64 * sections.size(), 'd');
  PutLittleEndian(header, 68, quint64(data.size()), 8);
  PutLittleEndian(header, 90, quint64(sections.size()), 4);
  QByteArray table;
  for (int i = 0; i < sections.size(); ++i) {
    QByteArray record(32, '\0');
    PutLittleEndian(record, 0, quint64(sections[i].second), 8);
    PutLittleEndian(record, 8, quint64(sections[i].first), 8);
    PutLittleEndian(record, 16, 64, 8);
    PutLittleEndian(record, 24, quint64(146 + 64 * i), 8);
    table += record;
  }
  return header + data + table;
}

TEST(RemoteSimulatedAnalyzerTest, LoggerFileQueriesReadTheHeaderAndSections) {
  if (SimulatedAnalyzerSession::TransportTakenEarlier())
    GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
  // Local time eight hours ahead of UTC, so that a time shown in UTC shows.
  qputenv("TZ", "UTC-08:00");
  ::tzset();
  SimulatedAnalyzerSession sim;
  ASSERT_TRUE(sim.Start(false));
  KVLMainWindow window(nullptr);
  TempDir dir;
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.file(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return dir.file(name);
  };
  // 2021-03-04 05:06:07 UTC to 06:00:00 UTC, sections one hour apart.
  const qint64 start = 1614834367;
  const qint64 end = 1614837600;
  const QString current =
      write("current.LOG", LoggerFile(6151, start, end, {{start, start + 100}, {end - 50, end}}));
  const QString older = write("older.LOG", LoggerFile(6150, start, end, {{start, end}}));
  const QString other = write("other.LOG", LoggerFile(6152, start, end, {{start, end}}));

  struct Case {
    int (KVLMainWindow::*handler)(const QStringList&, QString&);
    QStringList parameters;
    int result;
    QString answer;
  } cases[] = {
      {&KVLMainWindow::CmdFileLoadlogStarttimeQuery, {current}, 1, "2021-03-04 13:06:07"},
      {&KVLMainWindow::CmdFileLoadlogEndtimeQuery, {current}, 1, "2021-03-04 14:00:00"},
      {&KVLMainWindow::CmdFileLoadlogSplitcntQuery, {current}, 1, "2"},
      {&KVLMainWindow::CmdFileLoadlogStarttimeQuery, {"-INDEX", "1", current}, 1, "2021-03-04 13:59:10"},
      {&KVLMainWindow::CmdFileLoadlogEndtimeQuery, {current, "-index", "0"}, 1, "2021-03-04 13:07:47"},
      {&KVLMainWindow::CmdFileLoadlogEndtimeQuery, {current, "-INDEX", "2"}, 1015, ""},
      {&KVLMainWindow::CmdFileLoadlogEndtimeQuery, {current, "-INDEX", "x"}, 1015, ""},
      {&KVLMainWindow::CmdFileLoadlogStarttimeQuery, {older}, 1, "2021-03-04 13:06:07"},
      {&KVLMainWindow::CmdFileLoadlogStarttimeQuery, {other}, 1010, ""},
      {&KVLMainWindow::CmdFileLoadlogSplitcntQuery, {dir.file("none.LOG")}, 1010, ""},
      {&KVLMainWindow::CmdFileLoadlogStarttimeQuery, {}, 1015, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters.join(' ').toStdString());
    QString answer;
    EXPECT_EQ((window.*c.handler)(c.parameters, answer), c.result);
    EXPECT_EQ(answer, c.answer);
  }
  qunsetenv("TZ");
  ::tzset();
}

}  // namespace

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISA.h"
#include "remote/ZqVISAPrivate.h"

namespace {

class ZqVISACoreTest : public ::testing::Test {
 protected:
  void SetUp() override { server_.SetCommandTable(RemoteCommandTable, RemoteCommandCount); }

  uint32_t submit(const char* text) {
    uint32_t job = 0;
    EXPECT_EQ(core()->SubmitCommand(job, text), 0u);
    return job;
  }
  ZqVISAPrivate* core() { return server_.d(); }
  QString lastCommandLogCell(int column) {
    QStandardItemModel* m = core()->CommandModel();
    return m->item(m->rowCount() - 1, column)->text();
  }

  ZqVISA server_{"Telvo_QRX_core_test"};
};

TEST_F(ZqVISACoreTest, ReadReplyCopiesWhatFitsAndReportsFailures) {
  char buffer[16];
  int64_t length = -1;

  // A non-positive buffer length is refused before any wait.
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(core()->ReadReply(1, buffer, 0, &length), 9u);
  EXPECT_EQ(core()->ReadReply(1, buffer, -5, &length), 9u);
  EXPECT_LT(timer.elapsed(), 1000);

  uint32_t job = submit("*IDN?");
  server_.storeResponse(job, 1, 0, "Telvo,QRX,12");
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(core()->ReadReply(job, buffer, 5, &length), 0u);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(QByteArray(buffer, 6), "Telvo#");  // no terminator

  job = submit("*LA:CAPTURE:START");
  server_.storeResponse(job, 0, 0, {});
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(core()->ReadReply(job, buffer, 16, &length), 0u);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buffer[0], '\0');

  job = submit("*LA:DECODEREPORT:NAME?");
  server_.storeResponse(job, 2, 1002, {});
  std::memset(buffer, '#', sizeof buffer);
  length = -1;
  EXPECT_EQ(core()->ReadReply(job, buffer, 16, &length), 1002u);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(core()->WaitStatus(), 1002u);

  // Two submissions before the read: the second reply is the one read.
  const uint32_t first = submit("*STB?");
  const uint32_t second = submit("*IDN?");
  server_.storeResponse(first, 1, 0, "first");
  server_.storeResponse(second, 1, 0, "second");
  EXPECT_EQ(core()->ReadReply(second, buffer, 16, &length), 0u);
  EXPECT_EQ(QByteArray(buffer, int(length)), "second");
}

TEST_F(ZqVISACoreTest, MissingRepliesTimeOut) {
  submit("*IDN?");
  char buffer[8];
  int64_t length = 0;
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(core()->ReadReply(0, buffer, 8, &length), 7u);
  EXPECT_GE(timer.elapsed(), 2900);
  timer.restart();
  EXPECT_EQ(core()->RequestJSON(0, 3, 8, buffer, &length), 15u);
  EXPECT_GE(timer.elapsed(), 2900);
}

TEST_F(ZqVISACoreTest, LogsShowEveryJobAndItsReturn) {
  uint32_t job = submit("*PA:REPORT:DATA? 0 1");
  EXPECT_EQ(core()->InputModel()->item(0, 1)->text(),
            QString("ViWrite(%1, \"*PA:REPORT:DATA? 0 1\")").arg(job));
  server_.storeResponse(job, 129, 0, "bytes");
  EXPECT_EQ(lastCommandLogCell(1), "*PA:REPORT:DATA? 0 1");
  EXPECT_EQ(lastCommandLogCell(2), "Large Data");

  job = submit("*LA:DECODEREPORT:NAME?");
  server_.storeResponse(job, 2, 1005, {});
  EXPECT_EQ(lastCommandLogCell(2), "Error Code: 1005");
  const int row = core()->CommandModel()->rowCount() - 1;
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(core()->CommandModel()->item(row, column)->foreground().color(), QColor(Qt::red));

  job = submit("*IDN?");
  server_.storeResponse(job, 1, 0, "Telvo \xC3\xA9");
  EXPECT_EQ(lastCommandLogCell(2), QString::fromUtf8("Telvo \xC3\xA9"));
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)")
                  .match(lastCommandLogCell(0))
                  .hasMatch());

  server_.storeJSONResponse(0, 2, 9995, "", {});
  EXPECT_EQ(lastCommandLogCell(1), "JSON configuration: Unknown");
  server_.storeJSONResponse(0, 0, 0, "Trigger", {});
  EXPECT_EQ(lastCommandLogCell(1), "JSON configuration: Trigger");

  // The oldest rows go once a log holds more than 10000.
  for (int i = 0; i < ZqVISAPrivate::MaxLogRows; ++i) submit("*STB?");
  EXPECT_EQ(core()->InputModel()->rowCount(), ZqVISAPrivate::MaxLogRows);
  EXPECT_TRUE(core()->InputModel()->item(0, 1)->text().endsWith("\"*STB?\")"));
}

// Unanswered jobs keep their ids; ids stay in 0..32767 and unique, and even
// with every id taken a submission does not hang.
TEST_F(ZqVISACoreTest, JobIdsAreUniqueAmongPendingJobs) {
  std::set<uint32_t> ids;
  for (int i = 0; i < 2000; ++i) {
    const uint32_t id = submit("*STB?");
    EXPECT_LT(id, 32768u);
    EXPECT_TRUE(ids.insert(id).second) << id;
  }
  for (uint32_t i = 0; i < ZqVISAPrivate::JobIdCount; ++i) submit("*STB?");
  EXPECT_LT(submit("*STB?"), 32768u);
}

// An RPC-style client on its own thread: the command is queued to the GUI
// thread, the client blocks until the answer is stored there.
TEST_F(ZqVISACoreTest, ClientThreadWaitsForTheGuiThreadsAnswer) {
  QObject window;
  QObject::connect(&server_, &ZqVISA::receivedCommand, &window,
                   [this](uint job, uint function, uint, const QStringList& parameters, const QStringList&) {
                     server_.storeResponse(
                         job, 1, 0, QByteArray::number(function, 16) + " " + parameters.join(',').toUtf8());
                   });
  std::atomic<bool> done{false};
  uint32_t status = 99;
  QByteArray answer;
  std::thread client([&] {
    uint32_t job = 0;
    core()->SubmitCommand(job, "*WINDOW:SIZE 800 600");
    char buffer[64];
    int64_t length = 0;
    status = core()->ReadReply(job, buffer, sizeof buffer, &length);
    answer = QByteArray(buffer, int(length));
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  client.join();
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(answer, "100e 800,600");
  QCoreApplication::processEvents();  // the client thread's log rows arrive
  EXPECT_TRUE(
      core()->InputModel()->item(core()->InputModel()->rowCount() - 1, 1)->text().startsWith("ViRead("));
}

// A reply stored after its reader gave up stays with its job: the next
// command's reader gets the next command's reply, not the late one.
TEST_F(ZqVISACoreTest, ALateReplyIsNotTakenForTheNextCommands) {
  char buffer[16];
  int64_t length = 0;
  const uint32_t slow = submit("*LA:CAPTURE:STATUS?");
  EXPECT_EQ(core()->ReadReply(slow, buffer, sizeof buffer, &length), 7u);
  const uint32_t next = submit("*STB?");
  server_.storeResponse(slow, 1, 0, "Capturing");
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(core()->ReadReply(next, buffer, sizeof buffer, &length), 7u) << "the late reply was read";
  server_.storeResponse(next, 1, 0, "1");
  EXPECT_EQ(core()->ReadReply(next, buffer, sizeof buffer, &length), 0u);
  EXPECT_EQ(QByteArray(buffer, int(length)), "1");
  // The late reply is still there for its own job.
  EXPECT_EQ(core()->ReadReply(slow, buffer, sizeof buffer, &length), 0u);
  EXPECT_EQ(QByteArray(buffer, int(length)), "Capturing");
  EXPECT_EQ(core()->WaitStatus(), 0u);
}

// Two library clients on their own threads, answered in the reverse order
// of their commands: each reads its own reply, and the status of the newest
// job is what WaitStatus returns.
TEST_F(ZqVISACoreTest, ClientsAnsweredOutOfOrderEachReadTheirOwnReply) {
  QObject window;
  QList<uint> jobs;
  QMap<uint, QString> texts;
  QObject::connect(&server_, &ZqVISA::receivedCommand, &window,
                   [&](uint job, uint, uint, const QStringList& parameters, const QStringList&) {
                     jobs << job;
                     texts[job] = parameters.value(0);
                   });
  struct Client {
    QByteArray command;
    uint32_t status = 99;
    QByteArray answer;
    std::atomic<bool> done{false};
  } clients[2];
  clients[0].command = "*WINDOW:SIZE first";
  clients[1].command = "*WINDOW:SIZE second";
  std::vector<std::thread> threads;
  for (Client& c : clients) {
    threads.emplace_back([this, &c] {
      uint32_t job = 0;
      core()->SubmitCommand(job, c.command);
      char buffer[32];
      int64_t length = 0;
      c.status = core()->ReadReply(job, buffer, sizeof buffer, &length);
      if (c.status == 0) c.answer = QByteArray(buffer, int(length));
      c.done = true;
    });
  }
  QElapsedTimer timer;
  timer.start();
  while (jobs.size() < 2 && timer.elapsed() < 2500) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(jobs.size(), 2);
  server_.storeResponse(jobs[1], 1, 0, texts[jobs[1]].toUtf8());
  server_.storeResponse(jobs[0], 1, 0, texts[jobs[0]].toUtf8());
  for (std::thread& t : threads) t.join();
  QCoreApplication::processEvents();
  for (Client& c : clients) {
    EXPECT_EQ(c.status, 0u);
    EXPECT_EQ(c.answer, c.command.mid(c.command.indexOf(' ') + 1));
  }
}

// A JSON request is answered by its own reply, never by one stored before
// it for the same id.
TEST_F(ZqVISACoreTest, AJsonRequestWaitsForItsOwnReply) {
  QObject window;
  QObject::connect(&server_, &ZqVISA::requestJSONFile, &window, [this](uint job, int type, qint64) {
    server_.storeJSONResponse(job, 0, 0, "Trigger", QByteArray::number(type));
  });
  server_.storeJSONResponse(5, 2, 9995, "", {});
  char buffer[8];
  int64_t length = 0;
  EXPECT_EQ(core()->RequestJSON(5, 3, sizeof buffer, buffer, &length), 0u);
  EXPECT_EQ(QByteArray(buffer, int(length)), "3");
}

}  // namespace

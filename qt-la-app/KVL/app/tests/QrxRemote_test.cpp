#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include "TempDir.h"
#include "remote/ZqVISAFrame.h"

// The built QRX, started offscreen with the stand-in device library and the
// test autopilot, takes a command on its local socket and answers it.
namespace {

TEST(QrxRemoteTest, AnswersACommandOverTheLocalSocket) {
  TempDir dir;
  const QString bin = dir.file("bin");
  const QString tmp = dir.file("tmp");
  const QString runtime = dir.file("runtime");
  for (const QString& d : {bin, tmp, runtime, dir.file("home"), dir.file("work")}) QDir().mkpath(d);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(QFile::copy(QRX_PROGRAM_FILE, bin + "/QRX"));
  ASSERT_TRUE(QFile::copy(QRX_STANDIN_DEVICELIB_FILE, bin + "/libZqLARunWL64.so"));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", dir.file("home"));
  env.insert("XDG_CONFIG_HOME", dir.file("home") + "/.config");
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("TMPDIR", tmp);
  env.insert("LD_PRELOAD", QRX_AUTOPILOT_FILE);
  env.insert("QRX_AUTOPILOT_REPORT", dir.file("report.txt"));
  env.insert("QRX_AUTOPILOT_CLOSE_MS", "1000");
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0:detect_leaks=0");
  QProcess qrx;
  qrx.setProcessEnvironment(env);
  qrx.setWorkingDirectory(dir.file("work"));
  qrx.start(bin + "/QRX", QStringList());
  ASSERT_TRUE(qrx.waitForStarted());

  // The socket lies in the program's temporary folder, private to the user.
  const QString socketPath = tmp + "/Telvo_QRX";
  QLocalSocket client;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 30000) {
    client.connectToServer(socketPath);
    if (client.waitForConnected(500)) break;
    QThread::msleep(50);
  }
  ASSERT_EQ(client.state(), QLocalSocket::ConnectedState) << "QRX did not open its local socket";
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(socketPath).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);

  // "*IDN?" with no page open, byte for byte as a client program sends it;
  // the answer is one status frame: failed, 1002 (no page).
  client.write(QByteArray::fromHex("0000000005c748290000000000003e270000000a002a00490044004e003f"));
  client.flush();
  const QByteArray expected = QByteArray::fromHex("0000000005c748290000000003b4c96e00000002000003ea");
  QByteArray reply;
  waited.restart();
  while (reply.size() < expected.size() && waited.elapsed() < 30000)
    if (client.waitForReadyRead(200)) reply += client.readAll();
  EXPECT_EQ(reply.toHex(), expected.toHex());

  // The program still shuts down normally with a client connected.
  ASSERT_TRUE(qrx.waitForFinished(60000));
  EXPECT_EQ(qrx.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(qrx.exitCode(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpServer>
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

// A client program written with Python's standard library drives the built
// QRX on the simulated analyzer, first over the local socket, then over TCP:
// a new LA page, the sample rate, a capture watched until it has finished,
// the capture saved as a waveform file and pictures, and the file opened
// again with the same samples.
TEST(QrxRemoteTest, APythonClientCapturesSavesAndReopensOverBothTransports) {
  const QString client =
      QString::fromLocal8Bit(qgetenv("QRX_SOURCE_DIR")) + "/qt-la-app/KVL/remote/tests/qrx_remote_client.py";
  ASSERT_TRUE(QFileInfo::exists(client)) << client.toStdString();
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "local socket");
    TempDir dir;
    const QString home = dir.file("home");
    const QString tmp = dir.file("tmp");
    const QString runtime = dir.file("runtime");
    const QString out = dir.file("out");
    for (const QString& d : {home + "/Documents/Telvo/QRX", tmp, runtime, out, dir.file("work")})
      QDir().mkpath(d);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A working directory of its own, so that the first start asks nothing.
    QFile options(home + "/Documents/Telvo/QRX/EnvSettings.zqr");
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(QString("[Working Directory]\n%1/;\n").arg(dir.file("work")).toUtf8());
    options.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TMPDIR", tmp);
    env.insert("ZQ_SIMULATED_ANALYZERS", "1");
    env.insert("ZQ_SLEEP_SCALE", "0");
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    QStringList arguments;
    QStringList clientArguments{client, "--out", out, "--wait", "120"};
    if (tcp) {
      QTcpServer probe;
      ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
      const quint16 port = probe.serverPort();
      probe.close();
      arguments << "--host"
                << "tcp"
                << "--port" << QString::number(port);
      clientArguments << "--tcp" << QString("127.0.0.1:%1").arg(port);
    } else {
      clientArguments << "--local" << tmp + "/Telvo_QRX";
    }
    QProcess qrx;
    qrx.setProcessEnvironment(env);
    qrx.setWorkingDirectory(dir.file("work"));
    qrx.setProcessChannelMode(QProcess::MergedChannels);
    qrx.start(QRX_PROGRAM_FILE, arguments);
    ASSERT_TRUE(qrx.waitForStarted());

    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start("python3", clientArguments);
    ASSERT_TRUE(python.waitForStarted());
    const bool finished = python.waitForFinished(300000);
    const QByteArray log = python.readAll();
    EXPECT_TRUE(finished);
    EXPECT_EQ(python.exitCode(), 0) << log.toStdString() << "\nQRX:\n" << qrx.readAll().toStdString();
    EXPECT_TRUE(log.contains("samples equal")) << log.toStdString();
    EXPECT_FALSE(QImage(out + "/waveform.png").isNull());
    if (!finished) python.kill();
    // The client holds the only connection; the local socket is there only
    // without TCP.
    EXPECT_EQ(QFileInfo::exists(tmp + "/Telvo_QRX"), !tcp);

    qrx.terminate();
    if (!qrx.waitForFinished(20000)) {
      qrx.kill();
      qrx.waitForFinished(5000);
    }
  }
}

// "--host grpc": the built QRX serves a gRPC client from its own folder's
// libZqRPC64.so on the loopback address and records that address; with
// the port taken it falls back to the local socket.
TEST(QrxRemoteTest, ServesGrpcOnTheLoopbackAddressOrFallsBackToTheLocalSocket) {
  for (const bool portTaken : {false, true}) {
    SCOPED_TRACE(portTaken ? "port taken" : "port free");
    TempDir dir;
    const QString home = dir.file("home");
    const QString tmp = dir.file("tmp");
    const QString runtime = dir.file("runtime");
    for (const QString& d : {home + "/Documents/Telvo/QRX", tmp, runtime, dir.file("work")}) QDir().mkpath(d);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile options(home + "/Documents/Telvo/QRX/EnvSettings.zqr");
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(QString("[Working Directory]\n%1/;\n").arg(dir.file("work")).toUtf8());
    options.close();
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    const quint16 port = holder.serverPort();
    if (!portTaken) holder.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TMPDIR", tmp);
    env.insert("ZQ_SIMULATED_ANALYZERS", "1");
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    QProcess qrx;
    qrx.setProcessEnvironment(env);
    qrx.setWorkingDirectory(dir.file("work"));
    qrx.setProcessChannelMode(QProcess::MergedChannels);
    qrx.start(QRX_PROGRAM_FILE, {"--host", "GRPC", "--port", QString::number(port)});
    ASSERT_TRUE(qrx.waitForStarted());

    if (portTaken) {
      QElapsedTimer waited;
      waited.start();
      while (!QFileInfo::exists(tmp + "/Telvo_QRX") && waited.elapsed() < 60000) QThread::msleep(50);
      EXPECT_TRUE(QFileInfo::exists(tmp + "/Telvo_QRX")) << "no local socket after the failed gRPC start";
    } else {
      QProcess python;
      QProcessEnvironment pyenv = QProcessEnvironment::systemEnvironment();
      pyenv.insert("PYTHONPATH", QRX_RPC_PYTHON_DIR);
      python.setProcessEnvironment(pyenv);
      python.start("/usr/bin/python3", {QString::fromLocal8Bit(qgetenv("QRX_SOURCE_DIR")) +
                                            "/qt-la-app/KVL/remote/tests/zqvisa_grpc_client.py",
                                        QString::number(port), "query", "*IDN?"});
      ASSERT_TRUE(python.waitForFinished(90000));
      EXPECT_EQ(python.readAllStandardOutput().trimmed(), "1002")
          << python.readAllStandardError().toStdString();
      EXPECT_FALSE(QFileInfo::exists(tmp + "/Telvo_QRX"));
      QFile settings(home + "/Documents/Telvo/QRX/UserEnv_LA.zqr");
      ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
      const QByteArray text = settings.readAll().replace("\r", "");
      EXPECT_TRUE(text.contains("[LA_ZQVISA_HOST]\ngRPC;")) << text.toStdString();
      EXPECT_TRUE(text.contains("[LA_ZQVISA_IP]\n127.0.0.1;")) << text.toStdString();
    }
    qrx.terminate();
    if (!qrx.waitForFinished(20000)) {
      qrx.kill();
      qrx.waitForFinished(5000);
    }
  }
}

}  // namespace

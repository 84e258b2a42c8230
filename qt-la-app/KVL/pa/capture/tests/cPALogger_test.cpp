#include "pa/capture/cPALogger.h"

#include "core/WorkDirectories.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "WaitFor.h"

namespace {

QString Text(cPALogger& w, const char* name) {
  if (auto* l = w.findChild<QLabel*>(QLatin1String(name))) return l->text();
  if (auto* e = w.findChild<QTextEdit*>(QLatin1String(name))) return e->toPlainText();
  return QStringLiteral("<missing>");
}

TEST(cPALogger, WindowShowsDashesInTheFirstSecondThenSizeAndRate) {
  cPALogger logger;
  logger.SetProtocolName(QStringLiteral("eMMC.5.1"));
  logger.SetProtocolId(600);
  EXPECT_EQ(logger.ProtocolShortName(), QStringLiteral("eMMC"));
  EXPECT_EQ(logger.windowTitle(), QStringLiteral("Protocol Logger"));
  QSignalSpy stopped(&logger, &cPALogger::sig_LoggerStop);
  logger.MakeLogFileName(false);
  bool checked = false;
  WhenModalShown([&](QWidget*) {
    EXPECT_EQ(Text(logger, "m_ProtocolName"), QStringLiteral("eMMC.5.1"));
    EXPECT_EQ(Text(logger, "m_FileSize"), QStringLiteral("---"));
    logger.SetWrittenBytes(2048 * 1024);
    logger.UpdateUI();
    EXPECT_EQ(Text(logger, "m_FileSize"), QStringLiteral("2,048 K Bytes"));
    EXPECT_EQ(Text(logger, "m_Throughput"), QStringLiteral("---")) << "no rate in the first second";
    EXPECT_EQ(Text(logger, "m_DiskStatus"), QStringLiteral("--"));
    EXPECT_TRUE(Text(logger, "m_Filename").endsWith(QLatin1String(".LOG")));
    // The window's own timer shows the rate once a second has passed.
    EXPECT_TRUE(WaitFor([&] { return Text(logger, "m_Throughput").endsWith(QLatin1String(" KB/S")); }, 5000));
    EXPECT_TRUE(Text(logger, "m_ElapsedTime").startsWith(QLatin1String("00:00:0")));
    const QString disk = Text(logger, "m_DiskStatus");
    EXPECT_TRUE(disk.isEmpty() || disk.contains(QLatin1String(" GB free of "))) << disk.toStdString();
    EXPECT_GT(logger.Header().Get32(PALoggerHeader::kRateAt), 0u);
    checked = true;
    QTest::mouseClick(logger.findChild<QPushButton*>(QStringLiteral("m_btnStop")), Qt::LeftButton);
  });
  logger.On_Run(true);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(logger.isVisible());
  ASSERT_EQ(stopped.count(), 1);
  EXPECT_FALSE(stopped[0][0].toBool());
  EXPECT_EQ(logger.Header().GetI64(PALoggerHeader::kBytesAt), 2048 * 1024) << "the stop stamps the header";
}

TEST(cPALogger, SplitsNamesAndHeader) {
  cPALogger logger;
  logger.SetProtocolName(QStringLiteral("SD"));
  EXPECT_EQ(logger.ProtocolShortName(), QStringLiteral("SD")) << "a name without a dot is used whole";
  logger.SetProtocolId(0x21005AA);
  logger.SetUserBlock(QByteArray(40, 'u'));
  EXPECT_EQ(logger.HeaderSize(), 40 + 148);

  struct Case {
    qint32 split;
    quint64 bytes;
    bool due;
  };
  const Case cases[] = {{0, 1ull << 40, false},
                        {10, (11ull << 20) - 1, false},
                        {10, 11ull << 20, true},
                        {100, 100ull << 20, false},
                        {100, 101ull << 20, true}};
  for (const Case& c : cases) {
    logger.SetSplitSize(c.split);
    logger.SetWrittenBytes(c.bytes);
    EXPECT_EQ(logger.SplitDue(), c.due) << c.split << " " << c.bytes;
  }

  // Two files begun within one second never share a name.
  logger.SetSplitSize(0);
  const QString first = logger.MakeLogFileName(false);
  EXPECT_TRUE(first.startsWith(GetWorkingDirectory() + QStringLiteral("LogSD_")));
  EXPECT_TRUE(first.endsWith(QLatin1String(".tmp")));
  QFile a(first);
  ASSERT_TRUE(a.open(QIODevice::WriteOnly));
  a.close();
  const QString second = logger.MakeLogFileName(false);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second.endsWith(QLatin1String("_1.tmp"))) << second.toStdString();
  QFile::remove(first);

  logger.SetSplitSize(10);
  const QString split0 = logger.MakeLogFileName(true);
  EXPECT_TRUE(split0.endsWith(QLatin1String("_0.LOG"))) << split0.toStdString();
  logger.SetWrittenBytes(12345);
  const QString finished = logger.FinishFileName();
  EXPECT_EQ(finished, split0);
  const PALoggerHeader h = logger.Header();
  EXPECT_EQ(h.Get32(PALoggerHeader::kSplitAt), 1u);
  EXPECT_EQ(h.GetI64(PALoggerHeader::kBytesAt), 12345);
  EXPECT_EQ(h.Get32(PALoggerHeader::kProtocolIdAt), 0x21005AAu);
  EXPECT_EQ(logger.WrittenBytes(), 0u) << "the next file starts empty";
  EXPECT_TRUE(logger.MakeLogFileName(true).endsWith(QLatin1String("_1.LOG")));

  char bytes[40 + 148];
  logger.FillHeader(bytes);
  EXPECT_EQ(QByteArray(bytes, 40), QByteArray(40, 'u'));
  EXPECT_EQ(QByteArray(bytes + 40 + 4, 22), QByteArray("Telvo Logger File V02\n"));
  PALoggerHeader other = h;
  other.SetU16(PALoggerHeader::kTagAt, 5894);
  EXPECT_FALSE(logger.LoadHeader(other.bytes));
  other.SetU16(PALoggerHeader::kTagAt, 5895);
  other.SetU32(PALoggerHeader::kSplitAt, 7);
  EXPECT_TRUE(logger.LoadHeader(other.bytes));
  EXPECT_EQ(logger.SplitNumber(), 7u);
}

TEST(cPALogger, FullAtMarkIsTakenOnceAfterTheDeviceBecameFull) {
  cPALogger logger;
  logger.SetWrittenBytes(100);
  EXPECT_EQ(logger.FullAtMark(), -1);
  logger.SetDeviceFull(true);
  logger.SetWrittenBytes(200);
  logger.SetWrittenBytes(300);
  EXPECT_EQ(logger.FullAtMark(), 200);
}

}  // namespace

// Binding of the device run library: the real library beside the program,
// the fallback alone, and neither.
#include "device/DeviceLibrary.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QTextStream>
#include <cstring>

#include "TempDir.h"
#include "ZqLARunEntryList.h"
#include "core/UserNotice.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceApi.h"

namespace {

QString binFolder() {
  const QByteArray bin = qgetenv("QRX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : QString::fromLocal8Bit(bin);
}

class DeviceLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_unique<cSystemLog>(dir.file("startup.log"));
    SystemLogInstance = log.get();
  }
  void TearDown() override {
    CloseDeviceLibrary();
    SystemLogInstance = nullptr;
    SetDeviceLibraryFolder(QString());
    qunsetenv("QRX_STANDIN_JOURNAL");
  }
  QString logText() const {
    QFile file(dir.file("startup.log"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
  }
  QString journal() const {
    QFile file(dir.file("journal.txt"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
  }

  TempDir dir;
  std::unique_ptr<cSystemLog> log;
};

// The real library binds every name it exports, in the fixed order, and
// its own log lines reach the start-up log.
TEST_F(DeviceLibraryTest, RealLibraryBindsAllNamesAndLogsThroughTheCallback) {
  SetDeviceLibraryFolder(binFolder());
  ASSERT_TRUE(InitDeviceLibrary());
  for (int i = 0; i < DeviceApi::kEntryCount; ++i) {
    const char* name = DeviceApi::kEntryNames[i];
    const bool absent = !std::strcmp(name, "laLogIsCorrupted") || !std::strcmp(name, "laLogRepair") ||
                        !std::strcmp(name, "laLogRepairErrMsg");
    EXPECT_EQ(DeviceApi::Entry(i) == nullptr, absent) << name;
  }
  int32_t code = 0;
  double progress = 0;
  EXPECT_EQ(DeviceApi::laLogRepair("x", "y", &code, &progress), false);
  EXPECT_EQ(DeviceApi::laLogIsCorrupted("x", &code), false);
  EXPECT_TRUE(DeviceApi::CheckID(0x220012C)) << "the stand-in pack is open";
  EXPECT_FALSE(DeviceApi::CheckID(0xDEADBEEF));

  const QString text = logText();
  const QStringList steps = {"Loading device driver library",
                             "Device driver library loaded",
                             "LA driver: 0 device(s) ready, running offline",
                             "Preparing device manager",
                             "Applying viewer mode setting",
                             "Scanning for connected devices"};
  int at = 0;
  for (const QString& step : steps) {
    const int found = text.indexOf(step, at);
    EXPECT_GE(found, 0) << step.toStdString();
    if (found >= 0) at = found;
  }
  EXPECT_EQ(RealDeviceCount(), 0);
  const int total = QueryDeviceAndDemoCount();
  EXPECT_EQ(DemoModelCount(), 6) << "the family-1 model table";
  EXPECT_EQ(total, 6);

  // The default demonstration page: model 222 on the first free slot.
  uint32_t slot = kNoDeviceSlot;
  ASSERT_TRUE(ConnectDeviceSlot(&slot, -1, 222, 1));
  EXPECT_EQ(slot, 0u);
  EXPECT_TRUE(logText().contains("Demo mode connected"));
  EXPECT_TRUE(logText().contains("Demo mode started for model 222"));
  // The demonstration controller has no device to close; the slot is freed all the same.
  EXPECT_FALSE(DisconnectDeviceSlot(int(slot), false));
  EXPECT_FALSE(DeviceSlotInUse[slot]);

  // A second init does nothing; close unbinds every entry.
  EXPECT_TRUE(InitDeviceLibrary());
  CloseDeviceLibrary();
  for (int i = 0; i < DeviceApi::kEntryCount; ++i) EXPECT_EQ(DeviceApi::Entry(i), nullptr);
  EXPECT_TRUE(DeviceApi::CheckID(1)) << "a missing CheckID lets every id pass";
  EXPECT_EQ(DeviceApi::laRead(0, nullptr, 0), 0) << "unbound read fails rather than crashes";
  ASSERT_TRUE(InitDeviceLibrary()) << "binds afresh";
  EXPECT_TRUE(DeviceApi::CheckID(300));
}

// Only the fallback library: the program starts without Init and Close;
// closing calls paClose alone.
TEST_F(DeviceLibraryTest, FallbackAloneGetsNoInitOrClose) {
  ASSERT_TRUE(QFile::copy(binFolder() + "/../tests/standin_devicelib/libZqLARunWL64.so",
                          dir.file("libZqLARunW64.so")));
  qputenv("QRX_STANDIN_JOURNAL", dir.file("journal.txt").toLocal8Bit());
  SetDeviceLibraryFolder(dir.path());
  ASSERT_TRUE(InitDeviceLibrary());
  EXPECT_EQ(DeviceApi::table.Init, nullptr);
  EXPECT_EQ(DeviceApi::table.Close, nullptr);
  EXPECT_NE(DeviceApi::table.paInit, nullptr);
  CloseDeviceLibrary();
  const QStringList calls = journal().split('\n');
  EXPECT_FALSE(calls.contains("Init 1"));
  EXPECT_FALSE(calls.contains("Close"));
  EXPECT_TRUE(calls.contains("paClose"));
}

// Neither library: one critical notice naming the fallback, and false;
// without a handler the notice lands in the start-up log.
TEST_F(DeviceLibraryTest, NeitherLibraryGivesOneCriticalNoticeNamingTheFallback) {
  SetDeviceLibraryFolder(dir.path());
  const QString expected =
      "The Program can't start because libZqLARunW64.so is missing from your computer. Try reinstalling "
      "the program to fix this problem.";
  QStringList notices;
  SetUserNoticeHandler([&](UserNoticeKind kind, const QString& title, const QString& text) {
    EXPECT_EQ(kind, UserNoticeKind::Critical);
    EXPECT_EQ(title, "QRX");
    notices << text;
  });
  EXPECT_FALSE(InitDeviceLibrary());
  SetUserNoticeHandler({});
  EXPECT_EQ(notices, QStringList{expected});

  EXPECT_FALSE(InitDeviceLibrary());
  EXPECT_TRUE(logText().contains("QRX: " + expected)) << logText().toStdString();
}

// The run library exports what its entry list declares: every bound name
// but the ones only other libraries have, and the old names no host binds.
// A name added to the list without its definition in the library fails here.
TEST_F(DeviceLibraryTest, RunLibraryExportsEveryListedName) {
  QLibrary library(binFolder() + "/libZqLARunWL64.so");
  ASSERT_TRUE(library.load()) << library.errorString().toStdString();
  struct Listed {
    const char* name;
    bool exported;
  };
  const Listed listed[] = {
#define LISTED_BOUND(kind, result, name, parameters, arguments, missing) \
  {#name, std::strcmp(#kind, "HostOnly") != 0},
      ZQLARUN_BOUND_ENTRIES(LISTED_BOUND)
#undef LISTED_BOUND
#define LISTED_UNBOUND(result, name, parameters) {#name, true},
          ZQLARUN_UNBOUND_EXPORTS(LISTED_UNBOUND)
#undef LISTED_UNBOUND
  };
  for (const Listed& entry : listed)
    EXPECT_EQ(library.resolve(entry.name) != nullptr, entry.exported) << entry.name;
  library.unload();
}

}  // namespace

#include "SimulatedAnalyzerSession.h"

#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace {

// Whether an earlier test of this process loaded the USB manager, which
// then keeps the transport that test chose.
bool UsbManagerLoaded() {
  void* handle = ::dlopen("libZqUSBMng64.so", RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  ::dlclose(handle);
  return true;
}

// A session loaded the USB manager first in this process.
bool sessionChoseTransport = false;

}  // namespace

SimulatedAnalyzerSession::SimulatedAnalyzerSession() : slot_(kNoDeviceSlot) {
  SetVariable("ZQ_SIMULATED_ANALYZERS", "1");
  SetVariable("ZQ_SLEEP_SCALE", "0");
}

SimulatedAnalyzerSession::~SimulatedAnalyzerSession() {
  if (slot_ != kNoDeviceSlot) DisconnectDeviceSlot(int(slot_), true);
  if (loaded_) CloseDeviceLibrary();
  SetDeviceLibraryFolder(QString());
  for (const QByteArray& name : variables_) qunsetenv(name.constData());
}

void SimulatedAnalyzerSession::SetVariable(const char* name, const QByteArray& value) {
  qputenv(name, value);
  if (!variables_.contains(name)) variables_ << name;
}

QString SimulatedAnalyzerSession::BinFolder() {
  const QByteArray bin = qgetenv("QRX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : QString::fromLocal8Bit(bin);
}

bool SimulatedAnalyzerSession::TransportTakenEarlier() {
  return UsbManagerLoaded() && !sessionChoseTransport;
}

const char* SimulatedAnalyzerSession::TransportTakenEarlierReason() {
  return "an earlier test of this program loaded the device libraries without the simulated analyzer, and "
         "the process keeps that transport; run this test alone (ctest does)";
}

::testing::AssertionResult SimulatedAnalyzerSession::Start(bool connect) {
  if (TransportTakenEarlier()) return ::testing::AssertionFailure() << TransportTakenEarlierReason();
  if (!UsbManagerLoaded()) sessionChoseTransport = true;
  SetDeviceLibraryFolder(BinFolder());
  if (!InitDeviceLibrary()) return ::testing::AssertionFailure() << "the run library does not load";
  loaded_ = true;
  const int devices = QueryDeviceCount();
  if (devices < 1) {
    return ::testing::AssertionFailure() << "the run library counts no simulated analyzer";
  }
  if (connect && !ConnectDeviceSlot(&slot_, 0, 0, DeviceFamily)) {
    return ::testing::AssertionFailure() << "the run library does not connect the simulated analyzer";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SimulatedAnalyzerSession::CanCapture() const {
  if (slot_ == kNoDeviceSlot) return ::testing::AssertionFailure() << "no analyzer connected";
  if (!DeviceApi::laRun(int32_t(slot_)) || !DeviceApi::laStop(int32_t(slot_))) {
    return ::testing::AssertionFailure() << "the run library does not run an LA capture (laRun, laStop)";
  }
  return ::testing::AssertionSuccess();
}

bool SimulatedAnalyzerSession::AnalyzerCapturing() const {
  int32_t status = 0;
  return slot_ != kNoDeviceSlot && DeviceApi::table.laGetStatus &&
         DeviceApi::table.laGetStatus(int32_t(slot_), &status) && status != 0;
}

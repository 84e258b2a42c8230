// A host that never calls Close: it lets go of the run library only when
// its static objects are destroyed at exit, while a capture still runs against the simulated analyzer. The
// library must stop its threads and release the transport by itself, and the process exit cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PollUntil.h"
#include "RunLibraryExports.h"

namespace {

// Destroyed at exit in reverse order: the library goes first, the capture
// buffer it may still be filling after it.
constexpr const char* kLogFolder = "QRX_UNLOAD_HOST_LOG_FOLDER";

std::vector<uint32_t> g_captureBuffer;
std::unique_ptr<RunLibraryExports> g_library;

enum class Running { Capture, Logger };

void hostThatExitsWithoutClose(Running running) {
  ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
  ::setenv("ZQ_SIM_MODEL", "403", 1);
  ::setenv("ZQ_SIM_MSO_BLOCKS", running == Running::Capture ? "0" : "4096", 1);
  ::setenv("ZQ_SLEEP_SCALE", "0", 1);
  ::setenv("ZQ_IPC_NAMESPACE", ("unload" + std::to_string(::getpid())).c_str(), 1);
  g_library = std::make_unique<RunLibraryExports>();
  g_library->unloadOnly = true;
  RunLibraryExports& lib = *g_library;
  if (!lib.handle || !lib.Init(4) || !lib.paConnectDev(0, 0, 4) || !lib.paEnableDL_FW(true) ||
      !lib.paSelectProtocol(0, 2730))
    std::_Exit(2);
  if (running == Running::Capture) {
    // A capture that does not end by itself: the stream runs until stopped.
    g_captureBuffer.assign(8u << 18, 0);
    if (lib.paReadThread(0, g_captureBuffer.data(), g_captureBuffer.size() * 4, false, 50) == 0)
      std::_Exit(3);
    uint64_t kept = 0;
    if (!PollUntil([&] { return lib.paReadThreadStatus(0, &kept) >= 0 && kept > 0; })) std::_Exit(4);
  } else {
    // A logger draining a long stream (128 MiB at most) into the folder
    // the test removes afterwards.
    char path[260] = {};
    const std::string folder = std::string(std::getenv(kLogFolder)) + "/";
    if (!lib.laLogInit(0) || !lib.laLogStart(0, folder.c_str(), nullptr, 0, path, sizeof path, 0))
      std::_Exit(5);
    uint8_t header[146];
    if (!PollUntil([&] { return lib.laLogGetInfo(0, header) == 1; })) std::_Exit(6);
  }
  std::exit(0);
}

}  // namespace

TEST(UnloadHost, ExitingWithoutCloseWhileACaptureRunsExitsCleanly) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  EXPECT_EXIT(hostThatExitsWithoutClose(Running::Capture), ::testing::ExitedWithCode(0), "");
}

TEST(UnloadHost, ExitingWithoutCloseWhileALoggerRunsExitsCleanly) {
  // The host runs the test again in a process of its own, which inherits
  // the folder this process made.
  const bool owner = std::getenv(kLogFolder) == nullptr;
  if (owner) {
    const std::string folder = ::testing::TempDir() + "unload-host-" + std::to_string(::getpid());
    std::filesystem::create_directory(folder);
    ::setenv(kLogFolder, folder.c_str(), 1);
  }
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  EXPECT_EXIT(hostThatExitsWithoutClose(Running::Logger), ::testing::ExitedWithCode(0), "");
  if (owner) {
    std::filesystem::remove_all(std::getenv(kLogFolder));
    ::unsetenv(kLogFolder);
  }
}

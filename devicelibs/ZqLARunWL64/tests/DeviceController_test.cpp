// The device controller against the simulated analyzer, through the
// library's exports loaded by path as QRX loads them. The USB transport is
// chosen once per process from the environment, so every scenario runs in
// a fresh process of its own (a death test in the re-executing style) with
// its own analyzers, shared-table namespace, simulator log and fault file.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "IpcNamespaces.h"
#include "zqplatform/Process.h"

namespace {

std::string binFolder() {
  const char* bin = std::getenv("QRX_BIN_DIR");
  return bin ? bin : zqplatform::executableDirectory() + "/../bin";
}

std::mutex logMutex;
std::vector<std::string> libraryLog;
void collectLog(uint32_t, const char* text, uint32_t) {
  std::lock_guard<std::mutex> lock(logMutex);
  libraryLog.emplace_back(text ? text : "");
}

// Failures of a scenario go to standard error, which the parent shows.
int failures = 0;
void check(bool ok, const char* format, ...) __attribute__((format(printf, 2, 3)));
void check(bool ok, const char* format, ...) {
  if (ok) return;
  ++failures;
  va_list args;
  va_start(args, format);
  std::fprintf(stderr, "FAILED: ");
  std::vfprintf(stderr, format, args);
  std::fprintf(stderr, "\n");
  va_end(args);
}

// One process's analyzers and the run library bound to them.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct Session {
  explicit Session(const Environment& environment = Environment(), int32_t family = 1) {
    folder = "/tmp/devctrl-test-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    simLog = folder + "/sim.log";
    faultFile = folder + "/faults";
    std::remove(simLog.c_str());
    std::remove(faultFile.c_str());
    ::setenv("ZQ_SIMULATED_ANALYZERS", "1", 1);
    ::setenv("ZQ_SLEEP_SCALE", "0", 1);
    ::setenv("ZQ_IPC_NAMESPACE", ("devctrl-" + std::to_string(::getpid())).c_str(), 1);
    ::setenv("ZQ_SIM_LOG", simLog.c_str(), 1);
    ::setenv("ZQ_SIM_FAULTS_FILE", faultFile.c_str(), 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    handle = ::dlopen((binFolder() + "/libZqLARunWL64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      check(false, "cannot load the run library: %s", ::dlerror());
      std::exit(1);
    }
    bind("Init", Init);
    bind("Close", Close);
    bind("paSetSystemLogCallback", paSetSystemLogCallback);
    bind("paDevQueryCnt", paDevQueryCnt);
    bind("paConnectDev", paConnectDev);
    bind("paDisConnectDev", paDisConnectDev);
    bind("paIsConnectDev", paIsConnectDev);
    bind("paGetInfo", paGetInfo);
    bind("paSetInfo", paSetInfo);
    bind("paSendCmd", paSendCmd);
    bind("paSelectProtocol", paSelectProtocol);
    bind("paSetLAThresholdEx", paSetLAThresholdEx);

    bind("laReadEEPAnalogCabInfo", laReadEEPAnalogCabInfo);
    bind("laReadEEPMS3KCabInfo", laReadEEPMS3KCabInfo);
    paSetSystemLogCallback(&collectLog);
    if (!Init(family)) {
      check(false, "Init(%d) failed", family);
      std::exit(1);
    }
  }
  ~Session() {
    Close();
    paSetSystemLogCallback(nullptr);
    std::remove(simLog.c_str());
    std::remove(faultFile.c_str());
    ::rmdir(folder.c_str());
  }
  template <typename T>
  void bind(const char* name, T& entry) {
    entry = reinterpret_cast<T>(::dlsym(handle, name));
    if (!entry) {
      check(false, "missing export %s", name);
      std::exit(1);
    }
  }

  std::vector<std::string> simLines(const std::string& part) const {
    std::ifstream in(simLog);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
  }
  bool logged(const std::string& part) const {
    std::lock_guard<std::mutex> lock(logMutex);
    for (const auto& line : libraryLog)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  void fault(const std::string& knobs) const { std::ofstream(faultFile) << knobs << "\n"; }

  std::string folder, simLog, faultFile;
  void* handle = nullptr;
  bool (*Init)(int32_t) = nullptr;
  bool (*Close)() = nullptr;
  void (*paSetSystemLogCallback)(void (*)(uint32_t, const char*, uint32_t)) = nullptr;
  int32_t (*paDevQueryCnt)() = nullptr;
  bool (*paConnectDev)(int32_t, int32_t, int32_t) = nullptr;
  bool (*paDisConnectDev)(int32_t, bool) = nullptr;
  int32_t (*paIsConnectDev)(int32_t) = nullptr;
  bool (*paGetInfo)(int32_t, int32_t, void*) = nullptr;
  bool (*paSetInfo)(int32_t, int32_t, void*) = nullptr;
  bool (*paSendCmd)(int32_t, int32_t, void*, int32_t) = nullptr;
  bool (*paSelectProtocol)(int32_t, uint32_t) = nullptr;
  bool (*paSetLAThresholdEx)(int32_t, int32_t, uint32_t) = nullptr;

  bool (*laReadEEPAnalogCabInfo)(int32_t, void*, int32_t) = nullptr;
  bool (*laReadEEPMS3KCabInfo)(int32_t, void*, int32_t) = nullptr;
};

int32_t intItem(Session& s, int item, int32_t input = 0) {
  uint8_t buffer[32] = {};
  std::memcpy(buffer, &input, 4);
  if (!s.paGetInfo(0, item, buffer)) return -999;
  int32_t v;
  std::memcpy(&v, buffer, 4);
  return v;
}

uint16_t podKind(const uint8_t* record, int port) {
  return uint16_t(record[2 * port] | record[2 * port + 1] << 8);
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs a scenario in a fresh process; it passes when no check failed.
void inFreshProcess(const std::function<void()>& scenario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        scenario();
        std::fflush(stderr);
        // _Exit skips the clean-up at exit, so the scenario's shared device
        // table goes here.
        RemoveIpcNamespacesOfThisProcess();
        std::_Exit(failures == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(DeviceController, ConnectsWakesProgramsPodThresholdsAndDisconnects) {
  inFreshProcess([] {
    Session s;
    check(s.paDevQueryCnt() == 1, "one analyzer expected, %d found", s.paDevQueryCnt());
    check(s.paIsConnectDev(0) == -2, "a free slot answers -2");
    check(s.paConnectDev(0, 0, 1), "connect");
    check(s.paIsConnectDev(0) == 0, "connected device answers 0, got %d", s.paIsConnectDev(0));
    check(!s.simLines("FPGA running").empty(), "waking the device loads its default FPGA image");

    uint8_t pods[264] = {};
    check(s.paGetInfo(0, 14, pods), "POD information");
    for (int port = 0; port < 4; ++port) {
      check(podKind(pods, port) == 2, "port %d holds an LA POD (kind %u)", port, podKind(pods, port));
      check(std::strcmp(reinterpret_cast<char*>(pods + 8 + 16 * port), "LA POD") == 0, "port %d name", port);
    }
    const size_t podReads = s.simLines("POD memory read").size();
    check(podReads >= 4, "each POD's identity was read (%zu reads)", podReads);
    uint8_t cached[264] = {};
    check(s.paGetInfo(0, 30, cached) && std::memcmp(cached, pods, sizeof pods) == 0, "item 30 is the cache");
    check(s.simLines("POD memory read").size() == podReads, "item 30 asks the device nothing");

    // A block of two kilobytes or more goes behind a zero block of its size
    // less one kilobyte.
    std::vector<uint8_t> trigger(1500, 0x11);
    check(s.paSendCmd(0, 1, trigger.data(), int32_t(trigger.size())), "a trigger block");
    const std::vector<std::string> blocks = s.simLines(" block ");
    check(blocks.size() >= 2 &&
              blocks[blocks.size() - 2].find("zero block of 1024 bytes") != std::string::npos &&
              blocks.back().find("command block type 1 of 2048 bytes") != std::string::npos,
          "zero block, then the 2048-byte block");

    // All four groups of a port at one level go out as one DAC command.
    for (uint32_t group = 0; group < 16; ++group) s.paSetLAThresholdEx(0, 1600, group);
    const size_t before = s.simLines("expander write").size();
    check(s.paSendCmd(0, 6, nullptr, 0), "threshold command");
    const std::vector<std::string> dacs = s.simLines("expander write");
    check(dacs.size() == before + 4, "one DAC write per port, %zu written", dacs.size() - before);
    for (size_t i = before; i < dacs.size(); ++i)
      check(dacs[i].find("of 3 bytes to expander") != std::string::npos &&
                dacs[i].find("register 24: 0F 2") != std::string::npos,
            "merged three-byte DAC write: %s", dacs[i].c_str());

    check(s.paDisConnectDev(0, false), "disconnect");
    check(s.paIsConnectDev(0) == -2, "the slot is free after disconnecting");
  });
}

TEST(DeviceController, PodNamesMustMatchExactly) {
  struct Case {
    const char* pods;
    uint16_t kind;
    const char* name;
  };
  const Case cases[] = {
      {"UFS POD,-,-,-", 12, "UFS POD"},
      {"LA POD ,-,-,-", 0, "LA POD "},
      {"la pod,-,-,-", 0, "la pod"},
      {"-,-,-,-", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pods);
    inFreshProcess([&c] {
      Session s(Environment{{"ZQ_SIM_PODS", c.pods}});
      check(s.paConnectDev(0, 0, 1), "connect");
      uint8_t pods[264] = {};
      check(s.paGetInfo(0, 14, pods), "POD information");
      check(podKind(pods, 0) == c.kind, "kind %u, expected %u", podKind(pods, 0), c.kind);
      check(std::strcmp(reinterpret_cast<char*>(pods + 8), c.name) == 0, "name '%s'", pods + 8);
      for (int port = 1; port < 4; ++port) check(podKind(pods, port) == 0, "port %d is empty", port);
    });
  }
}

TEST(DeviceController, InformationItemsReportModelFirmwareAndSettings) {
  inFreshProcess([] {
    Session s;
    check(s.paConnectDev(0, 0, 1), "connect");
    struct IntCase {
      int item;
      int32_t input;
      int32_t expected;
    };
    // Model 222 (TLA-2164W): family 1, flags 1, memory 4096, a wide model.
    const IntCase ints[] = {
        {18, 0, 222}, {8, 0, 4096},       {13, 0, 1},    {7, 0, 32},      {6, 0, 4},
        {19, 0, 288}, {10, 500, 16},      {10, 2000, 4}, {10, 4000, -16}, {10, 123, 123},
        {26, 0, 1},   {11, 0, 0x3E80020}, {31, 0, 0},
    };
    for (const IntCase& c : ints) {
      const int32_t got = intItem(s, c.item, c.input);
      check(got == c.expected, "item %d (input %d): %d, expected %d", c.item, c.input, got, c.expected);
    }
    // The catalogue of the protocol-analyzer connection: the model's
    // protocol firmware by name, without its LA modes.
    const int32_t count = intItem(s, 1);
    struct Option {
      const char* name;
      uint32_t id;
    };
    const Option options[] = {
        {"HID over I2C", 660}, {"I2C", 600}, {"I3C", 820}, {"PMBus", 710}, {"SMBus", 750}};
    check(count == 5, "the catalogue lists the five protocols (%d)", count);
    uint8_t entry[24] = {};
    for (int i = 0; i < count && i < 5; ++i) {
      std::memset(entry, 0, sizeof entry);
      std::memcpy(entry, &i, 4);
      check(s.paGetInfo(0, 2, entry), "catalogue entry %d", i);
      uint32_t id;
      std::memcpy(&id, entry + 20, 4);
      const char* name = reinterpret_cast<const char*>(entry + 4);
      check(std::strcmp(name, options[i].name) == 0 && id == options[i].id,
            "entry %d: '%s' %u, expected '%s' %u", i, name, id, options[i].name, options[i].id);
    }
    std::memcpy(entry, &count, 4);
    check(!s.paGetInfo(0, 2, entry), "index = count is outside the list");
    char serial[64] = {};
    check(s.paGetInfo(0, 4, serial) && std::strcmp(serial, "SIM222-0") == 0, "serial text '%s'", serial);
    uint8_t big[1024];
    for (int item : {0, 5, 35, -1}) check(!s.paGetInfo(0, item, big), "item %d is not answered", item);
    uint8_t descriptor[132] = {};
    int32_t kind = 2;
    std::memcpy(descriptor, &kind, 4);
    check(s.paGetInfo(0, 15, descriptor), "descriptor of kind 2");
    for (int e = 0; e < 4; ++e) {
      int32_t words[5];
      std::memcpy(words, descriptor + 32 * e, sizeof words);
      check(words[1] == 1 && words[2] == 8 && words[3] == 8 * e && words[4] == (e % 2 ? 5 : 4),
            "kind 2 entry %d: %d/%d/%d/%d", e, words[1], words[2], words[3], words[4]);
    }

    int32_t fan = 7;
    check(s.paSetInfo(0, 4114, &fan), "fan control");
    check(s.paSetInfo(0, 4115, &fan), "read limit");
    check(!s.paSetInfo(0, 4113, &fan), "MSO register write needs firmware 21");
    check(!s.paSetInfo(0, 1, &fan), "other items are refused");

    // The analog calibration read never writes past the caller's buffer.
    uint8_t small[64 + 16];
    std::memset(small, 0xA5, sizeof small);
    check(s.laReadEEPAnalogCabInfo(0, small, 64), "calibration into a small buffer");
    bool cleared = true, untouched = true;
    for (int i = 0; i < 64; ++i) cleared = cleared && small[i] == 0;
    for (int i = 64; i < 80; ++i) untouched = untouched && small[i] == 0xA5;
    check(cleared && untouched, "a 64-byte buffer is cleared and nothing beyond it is written");
    uint8_t full[512];
    check(s.laReadEEPAnalogCabInfo(0, full, sizeof full), "calibration into a full buffer");
    std::vector<uint8_t> table(6144);
    check(!s.laReadEEPMS3KCabInfo(0, table.data(), 6143), "the table needs 6144 bytes");
    check(s.laReadEEPMS3KCabInfo(0, table.data(), 6144), "calibration table");
  });
}

// Item 34 fetches a fresh information block only once a read queue runs;
// item 33 is the packet analyzers' alone.
TEST(DeviceController, ForcedInformationFetchNeedsARunningReadQueue) {
  inFreshProcess([] {
    Session s;
    check(s.paConnectDev(0, 0, 1), "connect");
    uint8_t block[1024] = {};
    check(!s.paGetInfo(0, 34, block), "no read queue yet");
    check(!s.paGetInfo(0, 33, block), "no packet status word on an LA analyzer");
  });
}

TEST(DeviceController, FirmwareChangeDownloadsOnceAndRefusesACorruptImage) {
  inFreshProcess([] {
    const std::string corrupt = "/tmp/devctrl-corrupt-" + std::to_string(::getpid()) + ".bin";
    const std::string list = "/tmp/devctrl-patch-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(corrupt) << std::string(4096, 'x');
    std::ofstream(list) << "0x2200130, " << corrupt << "\n";
    ::chmod(list.c_str(), 0600);
    ::setenv("QRX_FW_PATCH_LIST", list.c_str(), 1);
    ::setenv("QRX_FW_PATCH_LOG", (list + ".log").c_str(), 1);
    {
      Session s;
      check(s.paConnectDev(0, 0, 1), "connect");
      const size_t loads = s.simLines("FPGA running").size();
      check(s.paSelectProtocol(0, 301), "firmware 301");
      check(s.simLines("FPGA running").size() == loads + 1, "firmware 301 was downloaded");
      check(s.paSelectProtocol(0, 301), "firmware 301 again");
      check(s.simLines("FPGA running").size() == loads + 1, "the same image is not sent twice");
      check(!s.paSelectProtocol(0, 0x7777), "an id outside the pack is refused");

      // Firmware 304 is overridden by a broken image: five attempts, then refusal.
      check(!s.paSelectProtocol(0, 304), "a corrupt image is refused");
      check(s.logged("Failed to download FPGA firmware 304 (attempt 5 of 5)"), "the retries are reported");
      check(!s.logged("(attempt 6 of"), "no sixth attempt");
      check(!s.simLines("FPGA refused").empty(), "the device refused the image");
      check(s.paSelectProtocol(0, 301), "a good image loads again afterwards");
    }
    std::remove(corrupt.c_str());
    std::remove(list.c_str());
    std::remove((list + ".log").c_str());
  });
}

// A protocol-analyzer page selects a protocol by its plain id; the wide
// model loads its own image of it, and a model without protocol firmware
// offers no option at all.
TEST(DeviceController, ProtocolFirmwareIsSelectedByItsIdAndOnlyWhereOffered) {
  inFreshProcess([] {
    {
      Session s;
      check(s.paConnectDev(0, 0, 1), "connect");
      for (uint32_t id : {600u, 660u, 710u, 750u, 820u}) {
        const size_t loads = s.simLines("FPGA running").size();
        check(s.paSelectProtocol(0, id), "protocol %u selected", id);
        check(s.simLines("FPGA running").size() == loads + 1, "the image of protocol %u was downloaded", id);
      }
      check(!s.paSelectProtocol(0, 990), "a protocol the model does not offer is refused");
      check(s.paSelectProtocol(0, 300), "the LA mode still loads");
    }
  });
}

TEST(DeviceController, AModelWithoutProtocolFirmwareOffersNoProtocol) {
  inFreshProcess([] {
    {
      Session s(Environment{{"ZQ_SIM_MODEL", "220"}});
      check(s.paConnectDev(0, 0, 1), "connect model 220");
      int32_t count = -1;
      check(s.paGetInfo(0, 1, &count) && count == 0, "model 220 offers no protocol (%d options)", count);
      check(s.paSelectProtocol(0, 300), "its LA mode loads");
    }
  });
}

TEST(DeviceController, AnUnpluggedDeviceFailsEveryOperationQuickly) {
  inFreshProcess([] {
    Session s;
    check(s.paConnectDev(0, 0, 1), "connect");
    s.fault("unplug");
    const auto start = std::chrono::steady_clock::now();
    check(s.paIsConnectDev(0) == -4, "a pulled cable answers -4, got %d", s.paIsConnectDev(0));
    check(!s.paSelectProtocol(0, 302), "no firmware change without a device");
    uint8_t pods[264];
    check(!s.paGetInfo(0, 14, pods), "no POD information without a device");
    check(!s.paSendCmd(0, 6, nullptr, 0), "no thresholds without a device");
    check(!s.paSendCmd(0, 1, nullptr, 0), "no settings without a device");
    char serial[64];
    s.paGetInfo(0, 4, serial);
    uint8_t cal[512];
    check(!s.laReadEEPMS3KCabInfo(0, std::vector<uint8_t>(6144).data(), 6144), "no calibration table");
    s.laReadEEPAnalogCabInfo(0, cal, sizeof cal);
    // A failed reconnect reports the device as not connected.
    check(!s.paConnectDev(0, 0, 1), "reconnecting fails");
    check(s.paIsConnectDev(0) == -5, "after a failed reconnect the device is not connected (%d)",
          s.paIsConnectDev(0));
    check(seconds(start) < 20.0, "all of it within 20 s (%.1f s)", seconds(start));
  });
}

TEST(DeviceController, ASilentDeviceStillTakesCommands) {
  inFreshProcess([] {
    Session s(Environment{{"ZQ_SIM_FAULTS", "stall"}});
    const auto start = std::chrono::steady_clock::now();
    check(s.paConnectDev(0, 0, 1), "connect needs no read from the data endpoint");
    check(s.paSelectProtocol(0, 301), "nor does a firmware change of this family");
    uint8_t pods[264];
    check(s.paGetInfo(0, 14, pods) && podKind(pods, 0) == 2, "POD identities come from the expanders");
    check(s.paSendCmd(0, 6, nullptr, 0), "thresholds");
    check(seconds(start) < 20.0, "within 20 s (%.1f s)", seconds(start));
  });
}

TEST(DeviceController, HighRateFirmwareIsVerifiedAndASilentDeviceEndsTheWait) {
  inFreshProcess([] {
    // Model 302 (family 3) checks its high-rate images (7300 and up)
    // through one capture block after the download.
    Session s(Environment{{"ZQ_SIM_MODEL", "302"}}, 3);
    check(s.paConnectDev(0, 0, 1), "connect");
    check(s.paSelectProtocol(0, 7300), "a verified high-rate image");
    check(!s.logged("did not start"), "verified at the first attempt");

    s.fault("stall");
    const auto start = std::chrono::steady_clock::now();
    check(!s.paSelectProtocol(0, 7301), "a device that never answers fails the change");
    check(s.logged("FPGA firmware 7301 did not start (attempt 1 of 5): no answer from the device"),
          "the silence is reported");
    check(!s.logged("7301 did not start (attempt 2"), "and not tried again");
    check(seconds(start) < 10.0, "within 10 s (%.1f s)", seconds(start));
  });
}

// The stand-in packs written beside the program at build time, opened
// through the built reader library as the run library opens them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "packs/DemoCapture.h"
#include "packs/StandInFirmware.h"
#include "zqplatform/Process.h"

namespace {

struct ReaderLibrary {
  ReaderLibrary() {
    const char* bin = std::getenv("QRX_BIN_DIR");
    const std::string folder = bin ? bin : zqplatform::executableDirectory() + "/../bin";
    handle = ::dlopen((folder + "/libZqDataMng64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  ~ReaderLibrary() {
    if (handle) ::dlclose(handle);
  }
  template <typename T>
  T get(const char* name) const {
    return reinterpret_cast<T>(::dlsym(handle, name));
  }
  void* handle;
};

TEST(StandInPacks, EveryImageAndDemonstrationCaptureReadsBackOriginal) {
  ReaderLibrary lib;
  ASSERT_NE(lib.handle, nullptr) << ::dlerror();
  auto init = lib.get<int (*)(const char*)>("FW_Init");
  auto close = lib.get<int (*)()>("FW_Close");
  auto count = lib.get<int (*)()>("FW_GetModeNum");
  auto uniqueId = lib.get<uint32_t (*)(int)>("FW_GetUniqueID");
  auto index = lib.get<int (*)(uint32_t)>("FW_GetIndex");
  auto type = lib.get<int (*)(int)>("FW_GetType");
  auto codeSize = lib.get<int (*)(int)>("FW_GetCodeSize");
  auto code = lib.get<int (*)(int, uint8_t*)>("FW_GetCode");
  auto demoSize = lib.get<int (*)(int)>("FW_GetDemoSize");
  auto demoData = lib.get<int (*)(int, uint8_t*)>("FW_GetDemoData");
  const std::vector<uint8_t> demo = standin::demoCapture();

  for (const char* pack :
       {"QwFwPack.bin", "LAFwPack.bin", "VnFwPack.bin", "MSFwPack.bin", "MS3FwPack.bin", "PXFwPack.bin"}) {
    SCOPED_TRACE(pack);
    // Relative: found in the library's folder, since the test program's
    // own folder has no packs.
    ASSERT_EQ(init(pack), 1);
    ASSERT_GT(count(), 0);
    for (int i = 0; i < count(); ++i) {
      const uint32_t id = uniqueId(i);
      EXPECT_EQ(index(id), i);
      std::vector<uint8_t> image(size_t(codeSize(i)));
      ASSERT_EQ(code(i, image.data()), int(image.size()));
      EXPECT_TRUE(standin::isFirmwareImage(image.data(), image.size(), id, uint8_t(type(i))))
          << std::hex << id;
      if (type(i) == 3) {
        EXPECT_EQ(demoSize(i), 0);
        continue;
      }
      std::vector<uint8_t> capture(size_t(demoSize(i)));
      ASSERT_EQ(demoData(i, capture.data()), int(demo.size()));
      EXPECT_EQ(capture, demo);
    }
    EXPECT_EQ(close(), 1);
  }

  // The default demonstration LA page: model 222, protocol 300.
  ASSERT_EQ(init("QwFwPack.bin"), 1);
  EXPECT_GE(index(0x220012C), 0);
  EXPECT_GE(index(300), 0);
  close();
}

}  // namespace

#include "cFwInfoCollect.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "FwPackLayout.h"
#include "TempDir.h"
#include "packs/DemoCapture.h"
#include "packs/FwPackWriter.h"
#include "packs/StandInFirmware.h"

namespace {

FwPackWriter::Entry entry(uint32_t id, const std::string& name, uint8_t type,
                          std::vector<uint8_t> demo = {}) {
  FwPackWriter::Entry e;
  e.uniqueId = id;
  e.name = name;
  e.type = type;
  e.image = standin::firmwareImage(id, type);
  e.demo = std::move(demo);
  return e;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PackTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir.file(name).toStdString(); }

  // A reader whose override list and log live in the test's folder.
  std::unique_ptr<cFwInfoCollect> makeReader() const {
    return std::make_unique<cFwInfoCollect>(
        fwpack::cipherSettings(),
        std::make_unique<FwOverrideList>(path("FWPatchList.txt"), path("FWPatchLog.txt")));
  }

  FwPackWriter sampleWriter() const {
    FwPackWriter writer;
    writer.add(entry(300, "LA-300", 2, standin::demoCapture(4096)));
    writer.add(entry(0x220012C, "LA-220012C", 2, standin::demoCapture(8192)));
    writer.add(entry(10, "SYS-10", 3));
    writer.add(entry(0x12345, "SIXTEEN-CHARS-XY", 1));
    return writer;
  }

  TempDir dir;
};

// Every entry of a written pack reads back with its id, index, name, type,
// image and demonstration data, in both formats.
TEST_F(PackTest, EveryEntryReadsBackInBothFormats) {
  const FwPackWriter writer = sampleWriter();
  ASSERT_TRUE(writer.writeCurrent(path("current.bin")));
  ASSERT_TRUE(writer.writeLegacy(path("v1004.bin"), 1004));
  for (const char* file : {"current.bin", "v1004.bin"}) {
    SCOPED_TRACE(file);
    auto reader = makeReader();
    ASSERT_EQ(reader->Init(path(file).c_str()), 1);
    ASSERT_EQ(reader->GetModeNum(), 4);
    for (int i = 0; i < 4; ++i) {
      const FwPackWriter::Entry& e = writer.entries()[size_t(i)];
      EXPECT_EQ(reader->GetUniqueID(i), e.uniqueId);
      EXPECT_EQ(reader->GetIndex(e.uniqueId), i);
      EXPECT_EQ(reader->GetType(i), e.type);
      char name[17] = {};
      EXPECT_EQ(reader->GetName(i, name), int(e.name.size()));
      EXPECT_EQ(std::string(name, strnlen(name, 16)), e.name);
      const int size = reader->GetCodeSize(i);
      ASSERT_EQ(size, int(e.image.size()));
      std::vector<uint8_t> image(size_t(size) + 16, 0xEE);
      EXPECT_EQ(reader->GetCode(i, image.data()), size);
      EXPECT_TRUE(std::equal(e.image.begin(), e.image.end(), image.begin()));
      EXPECT_EQ(image[size_t(size)], 0xEE) << "written past the reported size";
      ASSERT_EQ(reader->GetDemoSize(i), int(e.demo.size()));
      std::vector<uint8_t> demo(e.demo.size());
      EXPECT_EQ(reader->GetDemoData(i, demo.data()), int(e.demo.size()));
      EXPECT_EQ(demo, e.demo);
    }
    EXPECT_EQ(reader->GetIndex(0xDEAD), -1);
    EXPECT_EQ(reader->GetUniqueID(4), 0u);
    EXPECT_EQ(reader->GetCodeSize(-1), 0);
    char full[260];
    EXPECT_EQ(reader->GetFWFileFullPath(full), 1);
    EXPECT_EQ(std::string(full), path(file));
  }
}

// The older format's extra fields: chain-scrambled names of versions 1002
// and 1003, rate lists, channel modes and the trigger list.
TEST_F(PackTest, OlderFormatFields) {
  FwPackWriter writer;
  auto first = entry(200, "XW200", 1);
  first.triggerMasks[0] = 0x5;
  first.triggerMasks[3] = 0x1000;
  first.normalRates = {100000000, 200000000};
  first.normalChModes = "16CH";
  first.triggerRates = {50000000};
  first.triggerChModes = "8CH";
  writer.add(first);
  writer.add(entry(201, "XW201-LONGNAME", 2));
  ASSERT_TRUE(writer.writeLegacy(path("v1003.bin"), 1003));
  auto reader = makeReader();
  ASSERT_EQ(reader->Init(path("v1003.bin").c_str()), 1);
  char name[17] = {};
  EXPECT_EQ(reader->GetName(1, name), 14);
  EXPECT_STREQ(name, "XW201-LONGNAME");
  const char* triggers[16] = {};
  ASSERT_EQ(reader->GetTrigListSize(0), 3);
  ASSERT_EQ(reader->GetTrigList(0, triggers), 3);
  EXPECT_STREQ(triggers[0], "Edge");
  EXPECT_STREQ(triggers[1], "I2C");
  EXPECT_STREQ(triggers[2], "SendData");
  uint32_t rates[32] = {};
  EXPECT_EQ(reader->GetNomalFreqSize(0), 2);
  EXPECT_EQ(reader->GetNomalFreq(0, rates), 2);
  EXPECT_EQ(rates[1], 200000000u);
  EXPECT_EQ(reader->GetTrFreq(0, rates), 1);
  char modes[33] = {};
  EXPECT_EQ(reader->GetNomalChMode(0, modes), 4);
  EXPECT_STREQ(modes, "16CH");
  EXPECT_EQ(reader->GetTrChModeSize(0), 3);
  EXPECT_EQ(reader->GetTrigListSize(1), 0);
}

// Format 2000 carries no rate lists or trigger lists.
TEST_F(PackTest, CurrentFormatHasNoOlderFields) {
  ASSERT_TRUE(sampleWriter().writeCurrent(path("current.bin")));
  auto reader = makeReader();
  ASSERT_EQ(reader->Init(path("current.bin").c_str()), 1);
  uint32_t rates[32];
  const char* triggers[16];
  EXPECT_EQ(reader->GetNomalFreq(0, rates), 0);
  EXPECT_EQ(reader->GetTrigList(0, triggers), 0);
}

// Damaged or foreign packs are refused with 0 and leave the reader closed.
TEST_F(PackTest, BadPacksAreRefused) {
  ASSERT_TRUE(sampleWriter().writeCurrent(path("good.bin")));
  const std::vector<uint8_t> good = readFile(path("good.bin"));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"format 2001", [](std::vector<uint8_t>& b) { fwpack::writeU32(&b[4], 2001); }},
      {"format 1001", [](std::vector<uint8_t>& b) { fwpack::writeU32(&b[4], 1001); }},
      {"entry table cut short", [](std::vector<uint8_t>& b) { b.resize(64 + 256 * 2 + 100); }},
      {"entry count beyond the file", [](std::vector<uint8_t>& b) { fwpack::writeU32(&b[12], 0x7FFFFFFF); }},
      {"header only", [](std::vector<uint8_t>& b) { b.resize(6); }},
      {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    writeBytes(path("bad.bin"), bytes);
    auto reader = makeReader();
    EXPECT_EQ(reader->Init(path("bad.bin").c_str()), 0);
    EXPECT_FALSE(reader->isOpen());
    EXPECT_EQ(reader->GetModeNum(), 0);
  }

  FwPackWriter legacy = sampleWriter();
  ASSERT_TRUE(legacy.writeLegacy(path("old.bin"), 1500));
  std::vector<uint8_t> old = readFile(path("old.bin"));
  fwpack::writeU32(&old[416 + fwpack::legacy::kCheckValue], 4000);
  writeBytes(path("old-bad.bin"), old);
  auto reader = makeReader();
  EXPECT_EQ(reader->Init(path("old-bad.bin").c_str()), 0);
  EXPECT_EQ(reader->Init(path("missing.bin").c_str()), 0);
}

// A pack whose data area was damaged after it was opened: lookups still
// work, the damaged image reads as 0 bytes, nothing overflows.
TEST_F(PackTest, DamagedImageReadsAsNothing) {
  ASSERT_TRUE(sampleWriter().writeCurrent(path("pack.bin")));
  auto reader = makeReader();
  ASSERT_EQ(reader->Init(path("pack.bin").c_str()), 1);
  std::vector<uint8_t> bytes = readFile(path("pack.bin"));
  bytes.resize(64 + 256 * 4 + 10);  // the table stays, the images are gone
  writeBytes(path("pack.bin"), bytes);
  const int last = reader->GetModeNum() - 1;
  std::vector<uint8_t> image(size_t(reader->GetCodeSize(last)));
  EXPECT_EQ(reader->GetCode(last, image.data()), 0);
  EXPECT_EQ(reader->GetIndex(0x12345), last);
}

// Packs with bytes flipped anywhere (header, entry table, data): the
// reader opens or refuses them, and never writes past the sizes it reports.
TEST_F(PackTest, CorruptedPacksNeverOverrunTheCallersBuffers) {
  FwPackWriter writer = sampleWriter();
  ASSERT_TRUE(writer.writeCurrent(path("current.bin")));
  ASSERT_TRUE(writer.writeLegacy(path("legacy.bin"), 1004));
  constexpr uint8_t kGuard = 0xA5;
  constexpr int kLargest = 1 << 24;  // corrupt sizes above this are not allocated by the test
  for (const char* file : {"current.bin", "legacy.bin"}) {
    const std::vector<uint8_t> good = readFile(path(file));
    uint32_t random = 12345;
    auto next = [&random]() { return random = random * 1103515245u + 12345u; };
    for (int round = 0; round < 150; ++round) {
      std::vector<uint8_t> bytes = good;
      const bool inHeader = round % 3 == 0;
      for (int flip = 0; flip < 4; ++flip) {
        const size_t limit = inHeader ? std::min<size_t>(bytes.size(), 64 + 256 * 4 + 420) : bytes.size();
        bytes[next() % limit] ^= uint8_t(1 + next() % 255);
      }
      writeBytes(path("corrupt.bin"), bytes);
      auto reader = makeReader();
      if (reader->Init(path("corrupt.bin").c_str()) != 1) continue;
      for (int i = 0; i < std::min(reader->GetModeNum(), 64); ++i) {
        char name[16 + 1];
        name[16] = char(kGuard);
        reader->GetName(i, name);
        EXPECT_EQ(uint8_t(name[16]), kGuard);
        const int codeSize = reader->GetCodeSize(i);
        if (codeSize >= 0 && codeSize <= kLargest) {
          std::vector<uint8_t> image(size_t(codeSize) + 1, kGuard);
          EXPECT_LE(reader->GetCode(i, image.data()), codeSize);
          EXPECT_EQ(image.back(), kGuard);
        }
        const int demoSize = reader->GetDemoSize(i);
        if (demoSize >= 0 && demoSize <= kLargest) {
          std::vector<uint8_t> demo(size_t(demoSize) + 1, kGuard);
          EXPECT_LE(reader->GetDemoData(i, demo.data()), demoSize);
          EXPECT_EQ(demo.back(), kGuard);
        }
      }
    }
  }
}

// Open, refuse a second open, close, and answer 0 on a closed pack.
TEST_F(PackTest, Lifecycle) {
  ASSERT_TRUE(sampleWriter().writeCurrent(path("a.bin")));
  auto reader = makeReader();
  ASSERT_EQ(reader->Init(path("a.bin").c_str()), 1);
  EXPECT_EQ(reader->Init(path("a.bin").c_str()), 0);
  EXPECT_EQ(reader->GetModeNum(), 4);
  EXPECT_EQ(reader->Close(), 1);
  EXPECT_EQ(reader->GetModeNum(), 0);
  EXPECT_EQ(reader->GetCodeSize(0), 0);
  EXPECT_EQ(reader->GetIndex(300), 0);
  EXPECT_EQ(reader->Init(path("a.bin").c_str()), 1);
}

// A relative name is looked up beside the program and this library, never
// in the current directory.
TEST_F(PackTest, RelativeNamesIgnoreTheCurrentDirectory) {
  ASSERT_TRUE(sampleWriter().writeCurrent(path("OnlyInCwd.bin")));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  auto reader = makeReader();
  EXPECT_EQ(reader->Init("OnlyInCwd.bin"), 0);
  QDir::setCurrent(previous);
}

// The cipher values are settings: a pack made with another key reads only
// when the reader is given that key.
TEST_F(PackTest, CipherKeyIsASetting) {
  fwpack::CipherSettings other = fwpack::cipherSettings();
  other.key[0] ^= 0xFF;
  FwPackWriter writer(other);
  writer.add(entry(300, "LA-300", 2));
  ASSERT_TRUE(writer.writeCurrent(path("other.bin")));

  cFwInfoCollect defaultReader(fwpack::cipherSettings(), nullptr);
  ASSERT_EQ(defaultReader.Init(path("other.bin").c_str()), 1);
  EXPECT_EQ(defaultReader.GetIndex(300), -1);

  cFwInfoCollect keyedReader(other, nullptr);
  ASSERT_EQ(keyedReader.Init(path("other.bin").c_str()), 1);
  EXPECT_EQ(keyedReader.GetIndex(300), 0);
}

TEST(FwPackSettings, EnvironmentOverridesAndMalformedValuesAreIgnored) {
  const fwpack::CipherSettings defaults = fwpack::cipherSettings();
  ::setenv("QRX_FWPACK_KEY", "000102030405060708090a0b0c0d0e0f", 1);
  ::setenv("QRX_FWPACK_IV", "not hex", 1);
  ::setenv("QRX_FWPACK_NAME_MASK", "3c", 1);
  const fwpack::CipherSettings s = fwpack::cipherSettings();
  ::unsetenv("QRX_FWPACK_KEY");
  ::unsetenv("QRX_FWPACK_IV");
  ::unsetenv("QRX_FWPACK_NAME_MASK");
  EXPECT_EQ(s.key[0], 0x00);
  EXPECT_EQ(s.key[15], 0x0F);
  EXPECT_EQ(s.counter, defaults.counter);
  EXPECT_EQ(s.nameMask, 0x3C);
}

}  // namespace

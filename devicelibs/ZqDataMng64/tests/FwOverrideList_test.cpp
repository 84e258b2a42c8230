#include "FwOverrideList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "cFwInfoCollect.h"
#include "packs/FwPackWriter.h"
#include "packs/StandInFirmware.h"

namespace {

class OverrideTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir.file(name).toStdString(); }
  std::string listPath() const { return path("FWPatchList.txt"); }
  std::string logPath() const { return path("FWPatchLog.txt"); }

  void writeText(const std::string& file, const std::string& text, mode_t mode = 0600) const {
    std::ofstream(file, std::ios::trunc) << text;
    ::chmod(file.c_str(), mode);
  }
  std::vector<std::string> logLines() const {
    std::ifstream in(logPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A format-2000 pack of two entries; the reader uses the test's list.
  std::unique_ptr<cFwInfoCollect> openPack() const {
    FwPackWriter writer;
    for (uint32_t id : {0x12345u, 300u}) {
      FwPackWriter::Entry e;
      e.uniqueId = id;
      e.name = "E" + std::to_string(id);
      e.type = 2;
      e.image = standin::firmwareImage(id, 2);
      writer.add(e);
    }
    EXPECT_TRUE(writer.writeCurrent(path("pack.bin")));
    auto reader = std::make_unique<cFwInfoCollect>(fwpack::cipherSettings(),
                                                   std::make_unique<FwOverrideList>(listPath(), logPath()));
    EXPECT_EQ(reader->Init(path("pack.bin").c_str()), 1);
    return reader;
  }

  TempDir dir;
};

// The list format: C-notation ids, trimmed fields, extra fields ignored,
// lines with one field skipped, the first line for an id wins.
TEST_F(OverrideTest, ListLinesAreParsedAsTheFormatSays) {
  writeText(listPath(),
            "  0x12345 ,  /tmp/a.bin  , ignored\n"
            "300,/tmp/b.bin\n"
            "0777,/tmp/octal.bin\n"
            "4660\n"
            "notanumber,/tmp/zero.bin\n"
            "300,/tmp/second.bin\n");
  FwOverrideList list(listPath(), logPath());
  uint32_t size = 0;
  list.GetExternalFwSize(1, &size);
  const auto& entries = list.entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries.at(0x12345), "/tmp/a.bin");
  EXPECT_EQ(entries.at(300), "/tmp/b.bin");
  EXPECT_EQ(entries.at(0777), "/tmp/octal.bin");
  EXPECT_EQ(entries.at(0), "/tmp/zero.bin");
  EXPECT_EQ(entries.count(4660), 0u);
}

// A listed file replaces the pack's image for its id, through size and
// code, and each lookup is logged.
TEST_F(OverrideTest, ListedFileReplacesTheImageAndIsLogged) {
  auto reader = openPack();
  writeText(path("new.bin"), "replacement image bytes");
  writeText(listPath(), "0x12345, " + path("new.bin") + "\n");

  EXPECT_EQ(reader->GetCodeSize(0), 23);
  std::vector<uint8_t> image(23);
  EXPECT_EQ(reader->GetCode(0, image.data()), 23);
  EXPECT_EQ(std::string(image.begin(), image.end()), "replacement image bytes");

  // Entry 1 (id 300) is not listed: the pack's own image, and a log line.
  const int size = reader->GetCodeSize(1);
  std::vector<uint8_t> own(size_t(size), 0);
  EXPECT_EQ(reader->GetCode(1, own.data()), size);
  EXPECT_TRUE(standin::isFirmwareImage(own.data(), own.size(), 300, 2));

  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("[LOG] cFwInfoCollect::GetExternalFwSize - File path " + path("new.bin") +
                          " with size: 23"),
            std::string::npos);
  EXPECT_NE(
      lines[1].find("[LOG] cFwInfoCollect::GetExternalFw - UID: 74565, File " + path("new.bin") + " loaded."),
      std::string::npos);
  EXPECT_NE(lines[2].find("UID: 300 not found in config."), std::string::npos);
  EXPECT_EQ(lines[0][2], '/');  // "dd/mm/yyyy hh:mm:ss "
  EXPECT_EQ(lines[0][19], ' ');
}

// Missing list: no override and no log at all. Listed file missing: the
// size lookup logs why the pack's image is used.
TEST_F(OverrideTest, MissingListOrFile) {
  auto reader = openPack();
  EXPECT_GT(reader->GetCodeSize(0), 0);
  EXPECT_TRUE(logLines().empty());

  writeText(listPath(), "0x12345," + path("gone.bin") + "\n");
  const int size = reader->GetCodeSize(0);
  std::vector<uint8_t> image(static_cast<size_t>(size));
  EXPECT_EQ(reader->GetCode(0, image.data()), size);
  EXPECT_TRUE(standin::isFirmwareImage(image.data(), image.size(), 0x12345, 2));
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("UID: 74565, File path " + path("gone.bin") + " not found."), std::string::npos);
}

// An override that grows between the size query and the read must not
// overflow the caller's buffer, whose size came from the first call.
TEST_F(OverrideTest, FileGrowingAfterTheSizeQueryIsRefused) {
  auto reader = openPack();
  writeText(path("new.bin"), "1234");
  writeText(listPath(), "0x12345," + path("new.bin") + "\n");
  ASSERT_EQ(reader->GetCodeSize(0), 4);
  writeText(path("new.bin"), std::string(100000, 'x'));
  std::vector<uint8_t> buffer(4 + 8, 0xEE);
  EXPECT_EQ(reader->GetCode(0, buffer.data()), 0);
  for (size_t i = 4; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE);
}

// The pack's own image is larger than the override that was reported: the
// read is refused rather than written past the buffer.
TEST_F(OverrideTest, PackImageLargerThanTheReportedSizeIsRefused) {
  auto reader = openPack();
  writeText(path("new.bin"), "1234");
  writeText(listPath(), "0x12345," + path("new.bin") + "\n");
  ASSERT_EQ(reader->GetCodeSize(0), 4);
  ::unlink(path("new.bin").c_str());
  std::vector<uint8_t> buffer(4 + 8, 0xEE);
  EXPECT_EQ(reader->GetCode(0, buffer.data()), 0);
  for (size_t i = 4; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE);
}

// The list decides what goes into an FPGA: a list that others can write,
// or that another user owns, is refused (and the refusal logged).
TEST_F(OverrideTest, ListOthersCanWriteIsRefused) {
  auto reader = openPack();
  writeText(path("new.bin"), "replacement");
  writeText(listPath(), "0x12345," + path("new.bin") + "\n", 0666);
  const int size = reader->GetCodeSize(0);
  EXPECT_NE(size, 11);
  ASSERT_FALSE(logLines().empty());
  EXPECT_NE(logLines()[0].find("refused"), std::string::npos);

  if (::geteuid() == 0) {
    writeText(listPath(), "0x12345," + path("new.bin") + "\n", 0600);
    ASSERT_EQ(::chown(listPath().c_str(), 4242, 4242), 0);
    EXPECT_NE(reader->GetCodeSize(0), 11);
  }
}

}  // namespace

#include "DiagnosticLog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

TEST(DiagnosticLog, OnlyPlainSerialNumbersNameADumpFolder) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {
      {"SIM222-0", true},
      {"QL2K-00123", true},
      {"a.b", true},
      {"", false},
      {"..", false},
      {".", false},
      {"../up", false},
      {"a/b", false},
      {"a\\b", false},
      {"x..y", false},
      {"tab\there", false},
      {"bell\a", false},
      {"0123456789012345678901234567890", true},
      {"01234567890123456789012345678901", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zqpkt::isSafeDumpName(c.name), c.safe) << '"' << c.name << '"';
}

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each run is a fresh process, as the log and dump state are read once per
// process.
template <typename Body>
void inChildProcess(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    std::exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::vector<std::string> dumpLines(const std::string& log) {
  std::vector<std::string> lines;
  std::stringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("] dump: ");
    if (at != std::string::npos) lines.push_back(line.substr(at + 2));
  }
  return lines;
}

}  // namespace

TEST(DiagnosticLog, DumpsAppendAcrossRunsAndMergeAxisBursts) {
  TempDir temp;
  const std::string log = temp.file("log.txt").toStdString();
  const std::string dumps = temp.file("dumps").toStdString();
  const std::vector<uint8_t> piece(100, 0x42);
  auto run = [&] {
    ::setenv("ZQPKT_LOGFILE", log.c_str(), 1);
    ::setenv("ZQPKT_DUMPDIR", dumps.c_str(), 1);
    zqpkt::DumpRaw("SN1", zqpkt::kDumpRead, 0, piece.data(), 10);
    for (int i = 0; i < 3; ++i) zqpkt::DumpRaw("SN1", zqpkt::kDumpAxisRx, 0x81, piece.data(), piece.size());
    zqpkt::DumpRaw("../SN1", zqpkt::kDumpRead, 0, piece.data(), 10);
    zqpkt::DumpRaw("SN1", zqpkt::kDumpWrite, 0, piece.data(), 20);
  };
  inChildProcess(run);
  inChildProcess(run);

  EXPECT_EQ(readAll(dumps + "/SN1/read.bin").size(), 20u);
  EXPECT_EQ(readAll(dumps + "/SN1/axis81.rx.bin").size(), 600u);
  EXPECT_EQ(readAll(dumps + "/SN1/write.bin").size(), 40u);
  EXPECT_NE(::access(temp.file("SN1").toStdString().c_str(), F_OK), 0);

  const std::vector<std::string> lines = dumpLines(readAll(log));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "dump: SN1 read.bin offset=0 len=10");
  EXPECT_EQ(lines.back(), "dump: SN1 write.bin offset=20 len=20") << "the second run appends";
  // The three axis pieces of one run are one line when they fall in one
  // millisecond; however split, their lengths add up to 300 per run.
  size_t axisTotal = 0;
  for (const std::string& line : lines)
    if (line.find("axis81.rx.bin") != std::string::npos)
      axisTotal += std::stoul(line.substr(line.find("len=") + 4));
  EXPECT_EQ(axisTotal, 600u);
  EXPECT_LE(lines.size(), 10u);
}

// Cutting logger recordings into page files, over a stand-in for the
// device library's logger functions and a stand-in page: file names, the
// section table and alignment checks, cancel, and a cut that fails
// (disk full) ending the loop with its message instead of passing.
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/logger/LoggerConversion.h"
#include "core/logger/LoggerConvertPage.h"
#include "core/logger/LoggerFileAccess.h"
#include "core/pagefile/zQDataStream.h"

namespace {

struct FakeSection {
  quint64 start = 0, size = 0, offset = 0;
};

class FakeAccess : public LoggerFileAccess {
 public:
  quint16 version = 6150;
  qint32 model = 222;
  std::vector<FakeSection> sections;
  QByteArray user;
  bool libraryAligns = false;
  std::function<quint64(int)> cut = [](int) { return quint64(4096); };
  std::vector<int> cuts;
  bool open = false;

  void MakeSections(int n, quint64 size = 4096) {
    sections.clear();
    for (int i = 0; i < n; ++i) sections.push_back({quint64(1000 + i), size, quint64(i) * size});
  }
  bool Init() override { return true; }
  bool ReadFile(const char* path) override {
    open = path != nullptr;
    return true;
  }
  int ReadHeader(void* buffer, int size) override {
    if (size < 146) return 0;
    auto* b = static_cast<uchar*>(buffer);
    std::memset(b, 0, 146);
    qToLittleEndian<quint32>(146, b);
    qToLittleEndian<quint16>(version, b + 36);
    qToLittleEndian<qint32>(7, b + 56);
    qToLittleEndian<qint32>(model, b + 60);
    qToLittleEndian<quint32>(quint32(sections.size()), b + 90);
    qToLittleEndian<quint32>(quint32(user.size()), b + 142);
    return 146;
  }
  int ReadUserParam(void* buffer, int length) override {
    const int n = qMin(length, user.size());
    std::memcpy(buffer, user.constData(), size_t(n));
    return n;
  }
  bool SplitFileInfo(const char*, int section, void* record) override {
    auto* r = static_cast<uchar*>(record);
    std::memset(r, 0, 32);
    if (section < 0 || section >= int(sections.size())) return false;
    qToLittleEndian<quint64>(sections[size_t(section)].start, r + 8);
    qToLittleEndian<quint64>(sections[size_t(section)].size, r + 16);
    qToLittleEndian<quint64>(sections[size_t(section)].offset, r + 24);
    return true;
  }
  bool SplitFileRead(const char*, int, void*, int) override { return true; }
  bool SetSplitBaseSize(int) override { return libraryAligns; }
  quint64 SplitFile(const char*, const char* target, int section) override {
    cuts.push_back(section);
    QFile f(QString::fromUtf8(target));
    f.open(QIODevice::WriteOnly);
    f.write("section");
    return cut(section);
  }
  bool Close() override { return true; }
};

class FakePage : public LoggerConvertPage {
 public:
  int storageMode = 2;
  int splitBase = 0;
  std::vector<qint64> loadedStarts;
  QStringList saved;
  bool loadWhole = true;
  std::function<void()> onSave;
  qint32 protocol = 0, model = 0;

  void PrepareForLogger(qint32 p, qint32 m) override {
    protocol = p;
    model = m;
  }
  bool LoadSettingsFromStream(zQDataStream* s) override {
    qint32 marker = 0;
    *s >> marker;
    return marker == 0x5EED;
  }
  int StorageMode() const override { return storageMode; }
  int LoggerSplitBaseSize(qint32) const override { return splitBase; }
  bool LoadLoggerSection(const QString&, bool, const QByteArray&, qint64, qint64 start) override {
    loadedStarts.push_back(start);
    return loadWhole;
  }
  bool SavePageFile(const QString& path, std::atomic<bool>*) override {
    if (onSave) onSave();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    saved << QFileInfo(path).fileName();
    return true;
  }
};

QByteArray UserBlock() {
  QByteArray b;
  zQDataStream out(&b, QIODevice::WriteOnly);
  out << qint32(0x5EED) << qint32(1) << QByteArray("settings");
  out.Close();
  return b;
}

class LoggerConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    access.user = UserBlock();
    job.loggerPath = dir.filePath("base.LOG");
    job.targetFolder = dir.path();
    job.workFile = dir.filePath("work.tmp");
  }
  QString Run() { return LoggerConversion::ConvertLoggerFile(access, page, job, shared, &allLoaded, &error); }
  QTemporaryDir dir;
  FakeAccess access;
  FakePage page;
  LoggerConversion::Job job;
  LoggerConversion::Shared shared;
  bool allLoaded = false;
  int error = -1;
};

TEST_F(LoggerConvert, EverySectionBecomesANumberedPageFile) {
  struct Case {
    int sections;
    QStringList files;
  };
  const Case cases[] = {
      {3, {"base.KWF", "base_1.KWF", "base_2.KWF"}},
      {12,
       {"base.KWF", "base_01.KWF", "base_02.KWF", "base_03.KWF", "base_04.KWF", "base_05.KWF", "base_06.KWF",
        "base_07.KWF", "base_08.KWF", "base_09.KWF", "base_10.KWF", "base_11.KWF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    page.saved.clear();
    access.MakeSections(c.sections);
    EXPECT_EQ(Run(), dir.filePath("base.KWF"));
    EXPECT_EQ(page.saved, c.files);
    EXPECT_EQ(shared.filesWritten.load(), c.sections);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(allLoaded);
    EXPECT_FALSE(QFile::exists(job.workFile));
  }
  EXPECT_EQ(page.model, 222);
  EXPECT_EQ(page.protocol, 7);
  // 6150 keeps the low 32 bits of each start time, in milliseconds.
  EXPECT_EQ(page.loadedStarts.front(), 1000 * 1000);
}

TEST_F(LoggerConvert, ChosenSectionsAndTheResultSectionsName) {
  access.MakeSections(9);
  const QList<int> chosen{2, 5};
  job.sections = &chosen;
  job.resultSection = 5;
  EXPECT_EQ(Run(), dir.filePath("base_5.KWF"));
  EXPECT_EQ(page.saved, (QStringList{"base_2.KWF", "base_5.KWF"}));
  EXPECT_EQ(access.cuts, (std::vector<int>{2, 5}));
  page.loadWhole = false;
  Run();
  EXPECT_FALSE(allLoaded);
}

TEST_F(LoggerConvert, LargeSectionsNoLongerEndTheLoop) {
  access.MakeSections(3);
  access.cut = [](int) { return quint64(3145728000ull); };
  EXPECT_EQ(Run(), dir.filePath("base.KWF"));
  EXPECT_EQ(page.saved.size(), 3);
}

TEST_F(LoggerConvert, ADiskFullAnswerEndsTheLoopWithItsMessage) {
  for (quint64 answer : {quint64(0), quint64(0xFFFFFFFFull), ~quint64(0)}) {
    SCOPED_TRACE(answer);
    page.saved.clear();
    access.cuts.clear();
    access.MakeSections(4);
    access.cut = [answer](int s) { return s == 1 ? answer : quint64(4096); };
    EXPECT_EQ(Run(), QString());
    EXPECT_EQ(error, LoggerConversion::kCutFailed);
    EXPECT_EQ(page.saved, QStringList{"base.KWF"});
    EXPECT_EQ(access.cuts, (std::vector<int>{0, 1}));
    EXPECT_FALSE(LoggerConversion::LoggerConvertErrorText(error).isEmpty());
  }
}

TEST_F(LoggerConvert, TheSectionTableIsCheckedFirst) {
  struct Case {
    const char* what;
    std::function<void(FakeAccess&, FakePage&)> setup;
    int error;
  };
  const Case cases[] = {
      {"a gap after section 1", [](FakeAccess& a, FakePage&) { a.sections[2].offset += 512; }, 2},
      {"a gap in storage mode 4",
       [](FakeAccess& a, FakePage& p) { a.sections[2].offset += 512, p.storageMode = 4; }, 0},
      {"a gap in a 6151 file",
       [](FakeAccess& a, FakePage&) { a.sections[2].offset += 512, a.version = 6151; }, 0},
      {"a section of size 0", [](FakeAccess& a, FakePage&) { a.sections[1].size = 0; }, 2},
      {"section 0 not at 0", [](FakeAccess& a, FakePage&) { a.sections[0].offset = 8; }, 2},
      {"unaligned sections", [](FakeAccess&, FakePage& p) { p.splitBase = 1000; }, 1},
      {"aligned sections", [](FakeAccess&, FakePage& p) { p.splitBase = 1024; }, 0},
      {"the library aligns", [](FakeAccess& a, FakePage& p) { p.splitBase = 1000, a.libraryAligns = true; },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    access = FakeAccess();
    access.user = UserBlock();
    access.MakeSections(3);
    page = FakePage();
    c.setup(access, page);
    const QString result = Run();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(result.isEmpty(), c.error != 0);
    EXPECT_EQ(page.saved.isEmpty(), c.error != 0);
  }
}

TEST_F(LoggerConvert, UnreadableFilesComeBackUnchanged) {
  access.MakeSections(3);
  access.version = 6152;
  EXPECT_EQ(Run(), job.loggerPath);
  EXPECT_TRUE(page.saved.isEmpty());
  EXPECT_EQ(error, 0);
  EXPECT_EQ(LoggerConversion::ReadLoggerSectionCount(access, job.loggerPath), 0);
  access.version = 6151;
  EXPECT_EQ(LoggerConversion::ReadLoggerSectionCount(access, job.loggerPath), 3);
  access.MakeSections(0);
  EXPECT_EQ(Run(), job.loggerPath);
}

TEST_F(LoggerConvert, CancelBetweenSectionsKeepsTheFilesWritten) {
  access.MakeSections(4);
  page.onSave = [this] {
    if (page.saved.size() == 1) shared.cancel = true;
  };
  EXPECT_EQ(Run(), QString());
  EXPECT_EQ(page.saved, (QStringList{"base.KWF", "base_1.KWF"}));
  EXPECT_TRUE(QFile::exists(dir.filePath("base.KWF")));
  EXPECT_EQ(error, 0);
}

TEST(LoggerConvertTexts, ErrorTextsAndNumberedNames) {
  EXPECT_EQ(LoggerConversion::LoggerConvertErrorText(1),
            "This Logger file cannot be converted.\r\nPlease update the software to the latest version.");
  EXPECT_EQ(LoggerConversion::LoggerConvertErrorText(2),
            "This Logger file cannot be converted.\r\nThe section table at the end of the file is damaged.");
  EXPECT_TRUE(LoggerConversion::LoggerConvertErrorText(3).isEmpty());
  EXPECT_EQ(LoggerConversion::NumberedFileName("b", 0, 12), "b");
  EXPECT_EQ(LoggerConversion::NumberedFileName("b", 3, 12), "b_03");
  EXPECT_EQ(LoggerConversion::NumberedFileName("b", 3, 9), "b_3");
  EXPECT_EQ(LoggerConversion::NumberedFileName("b", 7, 100), "b_007");
}

}  // namespace

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtParam.h"
#include "ExtParamCache.h"
#include "TempDir.h"

namespace {

// The host's side: it keeps the block and takes every new one.
struct Host {
  std::string block;
  PluginExtParam descriptor = {};
  int accepted = 0;

  Host() {
    descriptor.writeBack = [](void* context, const char* data, int32_t length) {
      auto* host = static_cast<Host*>(context);
      host->block.assign(data, size_t(length));
      host->Publish();
      return ++host->accepted;
    };
    descriptor.context = this;
    Publish();
  }
  void Publish() {
    descriptor.block = block.empty() ? nullptr : block.data();
    descriptor.length = int32_t(block.size());
  }
  void SetPayload(const std::string& payload, uint16_t version = 1) {
    block.assign(payload.size() + 16, '\0');
    ExtParamBuildBlock(payload.data(), int32_t(payload.size()), 1, block.data(), int32_t(block.size()));
    block[4] = char(version);
    Publish();
  }
  std::string Payload() const { return block.size() > 16 ? block.substr(16) : std::string(); }
};

class ExtParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", QFile::encodeName(temp.path()).constData(), 1);
  }
  void TearDown() override {
    extparam::RemoveOwnFiles();
    if (saved_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", saved_.c_str(), 1);
  }
  std::string WriteFile(const char* name, const std::string& content) {
    const std::string path = QFile::encodeName(work.file(name)).toStdString();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(content.data(), qint64(content.size()));
    return path;
  }
  std::string Root() const {
    return QFile::encodeName(temp.path()).toStdString() + "/TelvoExtParam-" + std::to_string(geteuid());
  }
  TempDir temp;
  TempDir work;
  std::string saved_;
};

TEST_F(ExtParamTest, BlockChecks) {
  Host host;
  EXPECT_EQ(ExtParamStatus(nullptr), kExtParamNoDescriptor);
  EXPECT_EQ(ExtParamStatus(&host.descriptor), kExtParamEmpty);
  host.SetPayload("");
  EXPECT_EQ(ExtParamCheckBlock(host.block.data(), 16, nullptr, nullptr, nullptr), kExtParamValid);
  EXPECT_EQ(ExtParamStatus(&host.descriptor), kExtParamBadJson) << "an empty document is no JSON";
  host.SetPayload("{}", 2);
  host.block[12] ^= 1;  // the CRC is wrong as well: the version is checked first
  EXPECT_EQ(ExtParamStatus(&host.descriptor), kExtParamBadVersion);
  host.SetPayload("{}");
  host.block[17] = ']';
  EXPECT_EQ(ExtParamStatus(&host.descriptor), kExtParamBadCrc);
  host.SetPayload("{}");
  host.block.push_back(' ');
  host.Publish();
  EXPECT_EQ(ExtParamStatus(&host.descriptor), kExtParamBadLength);
  host.block = "ZQEX0000000000000000";
  host.Publish();
  EXPECT_EQ(ExtParamStatus(&host.descriptor), kExtParamBadTag);
  char small[10];
  EXPECT_EQ(ExtParamBuildBlock("abc", 3, 1, small, sizeof small), -1);
}

// Every cut and every flipped byte of a valid block is refused with a code,
// never read past its end (run under AddressSanitizer too).
TEST_F(ExtParamTest, TruncatedAndCorruptedBlocksAreRefused) {
  Host host;
  host.SetPayload("{\"files\":{\"item\":{\"enc\":\"base64\",\"data\":\"AAEC\"}}}");
  const std::string valid = host.block;
  for (size_t length = 0; length < valid.size(); ++length) {
    SCOPED_TRACE(length);
    std::string cut(valid.data(), length);  // its own allocation: ASan sees overreads
    host.block = cut;
    host.Publish();
    const int32_t status = ExtParamStatus(&host.descriptor);
    EXPECT_TRUE(length == 0 ? status == kExtParamEmpty
                            : status == kExtParamBadTag || status == kExtParamBadLength);
    char out[256];
    if (length > 0) {
      EXPECT_FALSE(ExtParamAccess(&host.descriptor, "item", nullptr, out, sizeof out));
    }
  }
  for (size_t at = 0; at < valid.size(); ++at) {
    SCOPED_TRACE(at);
    host.block = valid;
    host.block[at] = char(host.block[at] ^ 0x20);
    host.Publish();
    EXPECT_NE(ExtParamStatus(&host.descriptor), kExtParamValid);
    std::string content;
    bool found = false;
    EXPECT_NE(ExtParamFindItem(&host.descriptor, "item", &content, &found), 0);
    EXPECT_FALSE(found);
  }
}

TEST_F(ExtParamTest, StoreAccessCompareRoundTrip) {
  Host host;
  host.SetPayload("{\"files\":\"not an object\",\"keep\":1}");
  const std::string bytes("rap\0table\xFF", 10);
  const std::string source = WriteFile("eUSB2_RAP.cfg", bytes);
  EXPECT_EQ(ExtParamStoreFile(&host.descriptor, "eUSB2_RAP.cfg", source.c_str()), 1);
  EXPECT_EQ(ExtParamStoreFile(&host.descriptor, "eUSB2_RAP.cfg", source.c_str()), 2);
  const std::string payload = host.Payload();
  EXPECT_EQ(payload.find("eUSB2_RAP.cfg"), payload.rfind("eUSB2_RAP.cfg")) << "one member: " << payload;
  EXPECT_EQ(payload.find("not an object"), std::string::npos);
  EXPECT_NE(payload.find("\"keep\":1"), std::string::npos);
  EXPECT_EQ(payload.find(' '), std::string::npos) << "compact";

  EXPECT_EQ(ExtParamCompareFile(&host.descriptor, "eUSB2_RAP.cfg", source.c_str()), 1);
  const std::string other = WriteFile("other", "different");
  EXPECT_EQ(ExtParamCompareFile(&host.descriptor, "eUSB2_RAP.cfg", other.c_str()), 3);
  EXPECT_EQ(ExtParamCompareFile(&host.descriptor, "eUSB2_RAP.cfg", "/no/such/file"), 2);
  EXPECT_EQ(ExtParamCompareFile(&host.descriptor, "missing", source.c_str()), 0);

  // The default path does not exist: the file is put there, and the decoder
  // gets the read copy, named by the block's CRC.
  const std::string missing = QFile::encodeName(work.file("sub/restored.cfg")).toStdString();
  char out[512];
  ASSERT_TRUE(ExtParamAccess(&host.descriptor, "eUSB2_RAP.cfg", missing.c_str(), out, sizeof out));
  const std::string readCopy = out;
  EXPECT_NE(readCopy.find("/read/"), std::string::npos);
  std::string content;
  QFile restored(QString::fromStdString(missing));
  ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
  EXPECT_EQ(restored.readAll().toStdString(), bytes);
  QFile copy(QString::fromStdString(readCopy));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll().toStdString(), bytes);

  // A new block: the item comes out under a new prefix.
  const std::string changed = WriteFile("changed", "v2");
  ExtParamStoreFile(&host.descriptor, "eUSB2_RAP.cfg", changed.c_str());
  ASSERT_TRUE(ExtParamAccess(&host.descriptor, "eUSB2_RAP.cfg", nullptr, out, sizeof out));
  EXPECT_NE(std::string(out), readCopy);
}

TEST_F(ExtParamTest, WithoutDescriptorOrWithBadNames) {
  char out[8];
  EXPECT_TRUE(ExtParamAccess(nullptr, "x", "short", out, sizeof out));
  EXPECT_STREQ(out, "short");
  EXPECT_FALSE(ExtParamAccess(nullptr, "x", "far too long a path", out, sizeof out));
  EXPECT_EQ(ExtParamStoreFile(nullptr, "x", "/etc/hostname"), 0);
  Host host;
  const std::string file = WriteFile("f", "1");
  for (const char* bad : {"a/b", ".", "..", "", "c:d", "e\\f"}) {
    SCOPED_TRACE(bad);
    char path[256];
    EXPECT_FALSE(ExtParamAccess(&host.descriptor, bad, nullptr, path, sizeof path));
    EXPECT_EQ(ExtParamStoreFile(&host.descriptor, bad, file.c_str()), -1);
    EXPECT_EQ(ExtParamCompareFile(&host.descriptor, bad, file.c_str()), 0);
  }
  EXPECT_EQ(host.accepted, 0);
}

// Other processes' folders in the shared cache root stay, whether those
// processes run or not; this process removes only its own.
TEST_F(ExtParamTest, RemovesOnlyItsOwnFiles) {
  Host host;
  const std::string root = Root();
  QDir().mkpath(QString::fromStdString(root));
  QFile::setPermissions(QString::fromStdString(root), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A folder named like a process that no longer exists, and its file.
  const QString foreign = QString::fromStdString(root) + "/999999999/0000000000001234/read";
  ASSERT_TRUE(QDir().mkpath(foreign));
  QFile foreignFile(foreign + "/ABCDEF01_item");
  ASSERT_TRUE(foreignFile.open(QIODevice::WriteOnly));
  foreignFile.close();

  const std::string file = WriteFile("item", "payload");
  ExtParamStoreFile(&host.descriptor, "item", file.c_str());
  char out[512];
  ASSERT_TRUE(ExtParamAccess(&host.descriptor, "item", nullptr, out, sizeof out));
  EXPECT_TRUE(QFile::exists(out));
  const QString own = QString::fromStdString(root) + "/" + QString::number(getpid());
  EXPECT_TRUE(QDir(own).exists());

  extparam::RemoveOwnFiles();
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_FALSE(QDir(own).exists()) << "the process's own folders go at the end";
  EXPECT_TRUE(foreignFile.exists()) << "another process's file stays";
  EXPECT_TRUE(QDir(QString::fromStdString(root)).exists());
}

TEST_F(ExtParamTest, RefusesARootThatIsALink) {
  Host host;
  TempDir elsewhere;
  ASSERT_EQ(symlink(QFile::encodeName(elsewhere.path()).constData(), Root().c_str()), 0);
  host.SetPayload("{\"files\":{\"item\":{\"enc\":\"base64\",\"data\":\"eA==\"}}}");
  char out[512];
  EXPECT_FALSE(ExtParamAccess(&host.descriptor, "item", nullptr, out, sizeof out));
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing written through the link";
}

}  // namespace

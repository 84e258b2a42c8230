#include "ethernet/dissect/SomeIpCatalogue.h"
#include "ethernet/dissect/EthReportTexts.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(EthReportTexts, Formatters) {
  const struct {
    QString actual;
    const char* expected;
  } cases[] = {
      {FormatDurationUnits(1000), "0.0 us"},
      {FormatDurationUnits(999999999), "1000.0 us"},
      {FormatDurationUnits(1000000000), "1.000 ms"},
      {FormatDurationUnits(1000000000000ull), "1.000 s"},
      {FormatDurationUnits(0xFFFFFFFFFFFFFFFFull), "18446744.074 s"},
      {FormatPsAsSeconds(1500000), "0.000002"},
      {FormatHex16(0xab), "0x00AB"},
      {FormatHex8(0xf), "0x0F"},
      {EndpointText(QStringLiteral("fe80::1"), 30490), "[fe80::1]:30490"},
      {EndpointText(QStringLiteral("192.168.0.1"), 53), "192.168.0.1:53"},
      {FormatHexDump(QByteArray(), 16), ""},
      {FormatHexDump(QByteArray("ABCDEFGHIJKLMNOPQRST"), 16),
       "0000   41 42 43 44 45 46 47 48  49 4a 4b 4c 4d 4e 4f 50   ABCDEFGH IJKLMNOP\n... (4 more bytes not "
       "shown)\n"},
      {FormatHexDump(QByteArray("ABCDEFGHIJKLMNOP\x01xyz", 20), 100),
       "0000   41 42 43 44 45 46 47 48  49 4a 4b 4c 4d 4e 4f 50   ABCDEFGH IJKLMNOP\n"
       "0010   01 78 79 7a                                        \xC2\xB7xyz\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual.toStdString(), c.expected);
  EXPECT_EQ(HierarchyPathSeparator(), QChar(0x1F));
}

// The catalogue is process-wide: each test gives it its own folder and a
// clock it steps by hand.
class SomeIpCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ = 0;
    SomeIpCatalogue::Instance().SetClock([this] { return int64_t(now_); });
    folder_ = dir_.path() + QStringLiteral("/work");
    QDir().mkpath(folder_);
    path_ = folder_ + QStringLiteral("/SomeIpServices.json");
  }
  void TearDown() override {
    SomeIpCatalogue::Instance().SetFolder(QString());
    SomeIpCatalogue::Instance().SetClock(nullptr);
  }

  void Write(const QByteArray& json, int seconds_later = 0) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();
    // A distinct modification time, as an editor's save gives.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + seconds_later),
                                 QFileDevice::FileModificationTime));
  }

  bool Known(uint16_t service, uint16_t method, QString* method_name = nullptr, QString* name = nullptr) {
    QString n, c, m;
    const bool ok = SomeIpCatalogue::Instance().Lookup(service, method, n, c, m);
    if (method_name) *method_name = m;
    if (name) *name = n;
    return ok;
  }

  std::atomic<int64_t> now_{0};
  TempDir dir_;
  QString folder_;
  QString path_;
};

TEST_F(SomeIpCatalogueTest, SetFolderCopiesAWritableSampleAndKeepsAnExistingFile) {
  SomeIpCatalogue::Instance().SetFolder(folder_);
  ASSERT_TRUE(QFileInfo::exists(path_));
  EXPECT_TRUE(QFileInfo(path_).isWritable());
  QString method;
  ASSERT_TRUE(Known(0x1234, 0x8001, &method));
  EXPECT_EQ(method, QStringLiteral("DoorStateChanged"));
  EXPECT_EQ(SomeIpServiceText(0x4321), QStringLiteral("0x4321 (VehicleSpeed)"));
  EXPECT_EQ(SomeIpMethodText(0x4321, 0x0001), QStringLiteral("0x0001 (GetSpeed)"));
  EXPECT_EQ(SomeIpMethodText(0x4321, 0x8002), QStringLiteral("0x8002"));
  EXPECT_EQ(SomeIpServiceCategory(0xFFFF), QStringLiteral("SOME/IP-SD"));

  Write(R"({"services":[{"id":"0x0042","name":"Mine"}]})");
  SomeIpCatalogue::Instance().SetFolder(folder_);
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray(R"({"services":[{"id":"0x0042","name":"Mine"}]})"));
  EXPECT_TRUE(Known(0x0042, 0));
  EXPECT_FALSE(Known(0x1234, 0));
}

TEST_F(SomeIpCatalogueTest, IdFormsAndDuplicates) {
  Write(R"({"services":[
        {"id":"0x10","name":"hex","methods":[{"id":1},{"id":"0x8001","name":"ev"}]},
        {"id":" 17 ","name":"blanks"},
        {"id":18.7,"name":"number"},
        {"id":"020","name":"octal"},
        {"id":"65536","name":"too big"},
        {"id":-1,"name":"negative"},
        {"id":true,"name":"bool"},
        {"id":null,"name":"null"},
        {"id":"0x30","name":"first","methods":[{"id":1,"name":"a"}]},
        {"id":"0x30","name":"second"},
        {"id":"0x31"},
        "not an object"
    ]})");
  SomeIpCatalogue::Instance().SetFolder(folder_);
  QString method, name;
  EXPECT_TRUE(Known(16, 1, &method, &name));
  EXPECT_EQ(name, QStringLiteral("octal"));  // "020" is 16 too, and later
  EXPECT_TRUE(method.isEmpty());
  EXPECT_TRUE(Known(17, 0));
  EXPECT_TRUE(Known(18, 0));
  EXPECT_FALSE(Known(0, 0));
  EXPECT_TRUE(Known(0x30, 1, &method, &name));
  EXPECT_EQ(name, QStringLiteral("second"));
  EXPECT_TRUE(method.isEmpty()) << "the later service replaces the earlier one whole";
  EXPECT_TRUE(Known(0x31, 0, nullptr, &name));
  EXPECT_TRUE(name.isEmpty());
  const QByteArray ids[] = {"\"0x10\"", "\" 16 \"", "16", "16.7", "\"020\""};
  for (const QByteArray& id : ids) {
    uint16_t parsed = 0;
    EXPECT_TRUE(ParseCatalogueId(QJsonDocument::fromJson("[" + id + "]").array().at(0), parsed))
        << id.constData();
    EXPECT_EQ(parsed, 16) << id.constData();
  }
  for (const QByteArray& id : {QByteArray("\"65536\""), QByteArray("-1"), QByteArray("65536"),
                               QByteArray("true"), QByteArray("null")}) {
    uint16_t parsed = 0;
    EXPECT_FALSE(ParseCatalogueId(QJsonDocument::fromJson("[" + id + "]").array().at(0), parsed))
        << id.constData();
  }
}

TEST_F(SomeIpCatalogueTest, EditsAreSeenAfterTwoSecondsAndADeletedFileEmptiesIt) {
  Write(R"({"services":[{"id":1,"name":"old"}]})");
  SomeIpCatalogue::Instance().SetFolder(folder_);
  QString name;
  ASSERT_TRUE(Known(1, 0, nullptr, &name));
  EXPECT_EQ(name, QStringLiteral("old"));

  Write(R"({"services":[{"id":1,"name":"new"}]})", 10);
  now_ = 2000;
  ASSERT_TRUE(Known(1, 0, nullptr, &name));
  EXPECT_EQ(name, QStringLiteral("old")) << "within 2000 ms the old map answers";
  now_ = 2001;
  ASSERT_TRUE(Known(1, 0, nullptr, &name));
  EXPECT_EQ(name, QStringLiteral("new"));

  ASSERT_TRUE(QFile::remove(path_));
  now_ = 5000;
  EXPECT_FALSE(Known(1, 0));
}

}  // namespace

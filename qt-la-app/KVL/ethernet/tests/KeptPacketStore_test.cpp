// The kept-packets store: what a save writes byte for byte, what a load
// accepts and refuses, and how saves fail and clean up.
#include "ethernet/analysis/KeptPacketStore.h"

#include "TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

EthernetReportPacket Make(int32_t row, int64_t time_ps, const QString& dst, const QString& src, uint16_t type,
                          const QByteArray& data) {
  EthernetReportPacket p;
  p.row = row;
  p.time_ps = time_ps;
  p.dst = dst;
  p.src = src;
  p.ethertype = type;
  p.data = data;
  return p;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray IndexText(int count, const QStringList& parts, const QString& key = QStringLiteral("cap"),
                     int version = 1) {
  QJsonObject index{{QStringLiteral("count"), count},
                    {QStringLiteral("format"), QStringLiteral("EthernetReportPackets")},
                    {QStringLiteral("key"), key},
                    {QStringLiteral("parts"), QJsonArray::fromStringList(parts)},
                    {QStringLiteral("version"), version}};
  return QJsonDocument(index).toJson();
}

QByteArray PartText(const QByteArray& packets) {
  return "{\"format\":\"EthernetReportPackets\",\"version\":1,\"part\":0,\"packets\":[\n" + packets +
         "\n]}\n";
}

class KeptPacketStoreTest : public ::testing::Test {
 protected:
  QString Folder() const { return dir_.file(QStringLiteral("EthernetReport_tmp/packets")); }
  void SetUp() override { QDir().mkpath(dir_.file(QStringLiteral("EthernetReport_tmp"))); }

  QStringList Leftovers() const {
    return QDir(dir_.file(QStringLiteral("EthernetReport_tmp")))
        .entryList({QStringLiteral("*.part")}, QDir::AllEntries | QDir::System);
  }

  // Writes a store by hand: index and parts as given.
  void WriteStore(const QByteArray& index, const std::vector<std::pair<QString, QByteArray>>& parts) {
    QDir().mkpath(Folder());
    WriteFile(Folder() + QStringLiteral("/index.json"), index);
    for (const auto& part : parts) WriteFile(Folder() + QLatin1Char('/') + part.first, part.second);
  }

  TempDir dir_;
};

TEST_F(KeptPacketStoreTest, EmptyListWritesOnlyAnIndexAndLoadsBack) {
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("cap"), {}, nullptr));
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("index.json")});
  EXPECT_EQ(
      ReadFile(Folder() + QStringLiteral("/index.json")),
      QByteArray("{\n    \"count\": 0,\n    \"format\": \"EthernetReportPackets\",\n    \"key\": \"cap\",\n"
                 "    \"parts\": [\n    ],\n    \"version\": 1\n}\n"));
  EthernetReportPacketList loaded{Make(1, 1, {}, {}, 0, {})};
  EXPECT_TRUE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
  EXPECT_TRUE(loaded.isEmpty());
  EXPECT_EQ(ReadPacketStoreKey(Folder()), QStringLiteral("cap"));
  EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(KeptPacketStoreTest, PartFileBytesMatchTheGolden) {
  const EthernetReportPacketList packets{
      Make(1, 1500000, QStringLiteral("01-80-c2-00-00-0e"), QStringLiteral("02-00-00-00-00-01"), 0x88F7,
           QByteArray::fromHex("00ff10")),
      Make(2, -1, QStringLiteral("a\"b\\c\td\x01"), QString::fromUtf8("\xc3\xa9\x7f"), 0x0800, QByteArray()),
  };
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("cap"), packets, nullptr));
  const QByteArray written = ReadFile(Folder() + QStringLiteral("/packets_00000.json"));
  // QRX_UPDATE_GOLDEN=1 rewrites the committed part after an intended change.
  const QString golden = qEnvironmentVariable("QRX_SOURCE_DIR") +
                         QStringLiteral("/qt-la-app/KVL/ethernet/tests/data/kept_packets_part.json");
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) WriteFile(golden, written);
  const QByteArray committed = ReadFile(golden);
  ASSERT_FALSE(committed.isEmpty()) << golden.toStdString();
  EXPECT_EQ(written.toStdString(), committed.toStdString()) << "rerun with QRX_UPDATE_GOLDEN=1 and review";
}

TEST_F(KeptPacketStoreTest, PacketsRoundTripUnchanged) {
  const EthernetReportPacketList packets{
      Make(7, -1, QStringLiteral("quote\" back\\ tab\t \u00e9"), QStringLiteral("\u00e9\u4e2d"), 0x22F0,
           QByteArray()),
      Make(INT32_MAX, INT64_MAX, QString(), QStringLiteral("x"), 0xFFFF, QByteArray(300, '\xA5')),
      Make(0, INT64_MIN, QStringLiteral("\x01\x1f"), QString(), 0, QByteArray::fromHex("000102")),
  };
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("cap"), packets, nullptr));
  EthernetReportPacketList loaded;
  ASSERT_TRUE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
  ASSERT_EQ(loaded.size(), packets.size());
  for (int i = 0; i < packets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loaded[i].row, packets[i].row);
    EXPECT_EQ(loaded[i].time_ps, packets[i].time_ps);
    EXPECT_EQ(loaded[i].dst, packets[i].dst);
    EXPECT_EQ(loaded[i].src, packets[i].src);
    EXPECT_EQ(loaded[i].ethertype, packets[i].ethertype);
    EXPECT_EQ(loaded[i].data, packets[i].data);
  }
}

TEST_F(KeptPacketStoreTest, PartClosesAfterThePacketCrossingTheLimit) {
  // Each packet is about 1 MiB of hex text; find where the text crosses.
  EthernetReportPacketList packets;
  for (int i = 0; i < 40; ++i)
    packets << Make(i + 1, i, QStringLiteral("d"), QStringLiteral("s"), 0x0800,
                    QByteArray(512 * 1024 + i, char(i)));
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("cap"), packets, nullptr));
  const QJsonObject first = ReadPacketStoreJson(Folder() + QStringLiteral("/packets_00000.json"));
  const QJsonObject second = ReadPacketStoreJson(Folder() + QStringLiteral("/packets_00001.json"));
  const int in_first = first.value(QStringLiteral("packets")).toArray().size();
  ASSERT_GT(in_first, 0);
  EXPECT_EQ(in_first + second.value(QStringLiteral("packets")).toArray().size(), packets.size());
  EXPECT_EQ(second.value(QStringLiteral("part")).toInt(), 1);

  // The first part's text without its closing bytes has reached the limit,
  // and without its last packet it had not.
  const QByteArray text = ReadFile(Folder() + QStringLiteral("/packets_00000.json"));
  const int closing = 4;  // "\n]}\n"
  EXPECT_GE(text.size() - closing, kPacketPartBytes);
  const int last_packet = text.size() - closing - text.lastIndexOf(",\n{\"row\":");
  EXPECT_LT(text.size() - closing - last_packet, kPacketPartBytes);

  EthernetReportPacketList loaded;
  int calls = 0;
  ASSERT_TRUE(LoadKeptPackets(
      Folder(), QStringLiteral("cap"), loaded,
      [&](qint64 done, qint64 expected) {
        ++calls;
        EXPECT_EQ(expected, packets.size());
        EXPECT_EQ(done, calls == 1 ? in_first : packets.size());
      },
      nullptr));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(loaded.size(), packets.size());
  EXPECT_EQ(loaded.last().data, packets.last().data);
}

TEST_F(KeptPacketStoreTest, IndexesThatDoNotFitAreRefusedBeforeAnyPart) {
  const QByteArray part = PartText(
      "{\"row\":1,\"time_ps\":\"5\",\"dst\":\"d\",\"src\":\"s\",\"ethertype\":\"0x0800\",\"data\":\"aa\"}");
  const struct {
    const char* name;
    QByteArray index;
  } cases[] = {
      {"another key", IndexText(1, {QStringLiteral("packets_00000.json")}, QStringLiteral("other"))},
      {"version 2", IndexText(1, {QStringLiteral("packets_00000.json")}, QStringLiteral("cap"), 2)},
      {"not JSON", QByteArray("{\"count\": 1,")},
      {"a path as part name", IndexText(1, {QStringLiteral("../packets_00000.json")})},
      {"a foreign part name", IndexText(1, {QStringLiteral("packets_0.json")})},
      {"a missing part", IndexText(1, {QStringLiteral("packets_00007.json")})},
      {"a negative count", IndexText(-1, {QStringLiteral("packets_00000.json")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStore(c.index, {{QStringLiteral("packets_00000.json"), part}});
    EthernetReportPacketList loaded;
    int calls = 0;
    EXPECT_FALSE(LoadKeptPackets(
        Folder(), QStringLiteral("cap"), loaded, [&](qint64, qint64) { ++calls; }, nullptr));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(loaded.isEmpty());
  }
}

TEST_F(KeptPacketStoreTest, CountsThatDisagreeWithThePartsFail) {
  const QByteArray part = PartText(
      "{\"row\":1,\"time_ps\":\"5\",\"dst\":\"d\",\"src\":\"s\",\"ethertype\":\"0x0800\",\"data\":\"aa\"},\n"
      "{\"row\":2,\"time_ps\":\"6\",\"dst\":\"d\",\"src\":\"s\",\"ethertype\":\"0x0800\",\"data\":\"bb\"}");
  EthernetReportPacketList loaded;
  // One too many: every packet is read and the load still fails.
  WriteStore(IndexText(3, {QStringLiteral("packets_00000.json")}),
             {{QStringLiteral("packets_00000.json"), part}});
  EXPECT_FALSE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
  EXPECT_EQ(loaded.size(), 2);
  // A count no part could hold is not trusted for the room it reserves.
  WriteStore(IndexText(2000000000, {QStringLiteral("packets_00000.json")}),
             {{QStringLiteral("packets_00000.json"), part}});
  EXPECT_FALSE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
  EXPECT_EQ(loaded.size(), 2);
  EXPECT_LT(loaded.capacity(), 1000);
  // A part without packets.
  WriteStore(IndexText(0, {QStringLiteral("packets_00000.json")}),
             {{QStringLiteral("packets_00000.json"), PartText("")}});
  EXPECT_FALSE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
}

TEST_F(KeptPacketStoreTest, OversizedPartIsRefusedUnread) {
  WriteStore(IndexText(1, {QStringLiteral("packets_00000.json")}),
             {{QStringLiteral("packets_00000.json"), QByteArray()}});
  QFile part(Folder() + QStringLiteral("/packets_00000.json"));
  ASSERT_TRUE(part.resize(kPacketStoreFileLimit + 1));  // sparse
  EthernetReportPacketList loaded;
  EXPECT_FALSE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
  EXPECT_TRUE(ReadPacketStoreJson(part.fileName()).isEmpty());
}

TEST_F(KeptPacketStoreTest, FieldsReadInTheirAcceptedFormsAndDefaults) {
  const QByteArray part = PartText(
      "{\"row\":1,\"time_ps\":\"-1\",\"dst\":\"d\",\"src\":\"s\",\"ethertype\":\"0x88f7\",\"data\":\"0a0B\"},"
      "\n"
      "{\"row\":2,\"time_ps\":\"x\",\"dst\":\"d\",\"src\":\"s\",\"ethertype\":\"88F7\",\"data\":\"\"},\n"
      "{\"row\":\"3\",\"time_ps\":12,\"dst\":5,\"ethertype\":\"zz\"}");
  WriteStore(IndexText(3, {QStringLiteral("packets_00000.json")}),
             {{QStringLiteral("packets_00000.json"), part}});
  EthernetReportPacketList loaded;
  ASSERT_TRUE(LoadKeptPackets(Folder(), QStringLiteral("cap"), loaded, nullptr, nullptr));
  ASSERT_EQ(loaded.size(), 3);
  EXPECT_EQ(loaded[0].ethertype, 0x88F7);
  EXPECT_EQ(loaded[1].ethertype, 0x88F7);
  EXPECT_EQ(loaded[0].time_ps, -1);
  EXPECT_EQ(loaded[0].data, QByteArray::fromHex("0a0b"));
  EXPECT_EQ(loaded[1].time_ps, 0);
  // Values of the wrong type read as their defaults.
  EXPECT_EQ(loaded[2].row, 0);
  EXPECT_EQ(loaded[2].time_ps, 0);
  EXPECT_EQ(loaded[2].dst, QString());
  EXPECT_EQ(loaded[2].ethertype, 0);
}

TEST_F(KeptPacketStoreTest, SavingReplacesTheWholeStore) {
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("one"),
                              {Make(1, 1, QStringLiteral("d"), QStringLiteral("s"), 0x0800, "a")}, nullptr));
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("two"), {}, nullptr));
  EXPECT_EQ(ReadPacketStoreKey(Folder()), QStringLiteral("two"));
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("index.json")});
  EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(KeptPacketStoreTest, CancelledSaveKeepsThePreviousStoreAndNoTemporaryFolder) {
  const EthernetReportPacketList old{Make(1, 1, QStringLiteral("d"), QStringLiteral("s"), 0x0800, "old")};
  ASSERT_TRUE(SaveKeptPackets(Folder(), QStringLiteral("old"), old, nullptr));
  const std::atomic<int32_t> cancel{1};
  EXPECT_FALSE(SaveKeptPackets(Folder(), QStringLiteral("new"),
                               {Make(2, 2, QStringLiteral("d"), QStringLiteral("s"), 0x0800, "new")},
                               &cancel));
  EXPECT_TRUE(Leftovers().isEmpty());
  EthernetReportPacketList loaded;
  ASSERT_TRUE(LoadKeptPackets(Folder(), QStringLiteral("old"), loaded, nullptr, nullptr));
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0].data, QByteArray("old"));
  // A cancelled load stops before its first part.
  EXPECT_FALSE(LoadKeptPackets(Folder(), QStringLiteral("old"), loaded, nullptr, &cancel));
  EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(KeptPacketStoreTest, PreparingRemovesOnlyStaleTemporaryFoldersOfOurOwn) {
  const QString parent = dir_.file(QStringLiteral("EthernetReport_tmp"));
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const struct {
    const char* name;
    int age_seconds;
    bool removed;
  } cases[] = {
      {"packets.1a2b.part", 2 * 3600, true},
      {"packets.3c4d.part", 10 * 60, false},
      {"packets.notours.part", 2 * 3600, false},
      {"other.1a2b.part", 2 * 3600, false},
  };
  for (const auto& c : cases) {
    const QString path = parent + QLatin1Char('/') + QLatin1String(c.name);
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
    WriteFile(path + QStringLiteral("/inner/file"), "x");
    const struct timeval times[2] = {{time_t(now - c.age_seconds), 0}, {time_t(now - c.age_seconds), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
  }
  // A link in our naming pattern is not followed into what it names.
  const QString victim = dir_.file(QStringLiteral("victim"));
  ASSERT_TRUE(QDir().mkpath(victim));
  WriteFile(victim + QStringLiteral("/keep"), "x");
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                      QFile::encodeName(parent + QStringLiteral("/packets.dead.part")).constData()),
            0);

  EXPECT_EQ(PreparePacketStoreFolder(dir_.path()), parent + QStringLiteral("/packets"));
  for (const auto& c : cases)
    EXPECT_EQ(QFileInfo::exists(parent + QLatin1Char('/') + QLatin1String(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/keep")));
}

TEST_F(KeptPacketStoreTest, EmptyBaseUsesAPrivateFolderOfTheUser) {
  const QString folder = PreparePacketStoreFolder(QString());
  ASSERT_FALSE(folder.isEmpty());
  const QString cache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
  EXPECT_TRUE(folder.startsWith(cache + QLatin1Char('/'))) << folder.toStdString();
  EXPECT_TRUE(folder.endsWith(QStringLiteral("/EthernetReport_tmp/packets")));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(QFileInfo(folder).path()).path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(KeptPacketStoreTest, LinkedStoreParentIsRefused) {
  TempDir elsewhere;
  const QString base = dir_.file(QStringLiteral("base"));
  ASSERT_TRUE(QDir().mkpath(base));
  ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                      QFile::encodeName(base + QStringLiteral("/EthernetReport_tmp")).constData()),
            0);
  EXPECT_EQ(PreparePacketStoreFolder(base), QString());
}

TEST_F(KeptPacketStoreTest, SaveIntoAMissingParentFailsCleanly) {
  EXPECT_FALSE(
      SaveKeptPackets(dir_.file(QStringLiteral("missing/packets")), QStringLiteral("cap"), {}, nullptr));
  EXPECT_FALSE(QFileInfo::exists(dir_.file(QStringLiteral("missing"))));
}

TEST(KeptPacketStoreNames, PartNamesAndQuoting) {
  EXPECT_EQ(PacketPartFileName(0), QStringLiteral("packets_00000.json"));
  EXPECT_EQ(PacketPartFileName(123456), QStringLiteral("packets_123456.json"));
  EXPECT_EQ(JsonQuote(QStringLiteral("a\"\\\n\x7f")), QByteArray("\"a\\\"\\\\\\u000a\x7f\""));
}

}  // namespace

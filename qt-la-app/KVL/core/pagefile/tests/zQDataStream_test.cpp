#include "core/pagefile/zQDataStream.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QtEndian>

#include <vector>

namespace {

constexpr int kLimit = zQDataStream::kBlockLimit;

// Uncompressed sizes of the blocks stored after `plain` header bytes; -1
// marks a block that is damaged or runs past the end.
std::vector<qint64> BlockSizes(const QByteArray& out, int plain) {
  std::vector<qint64> sizes;
  int pos = plain;
  while (pos < out.size()) {
    if (out.size() - pos < 4) return {-1};
    const quint32 len = qFromBigEndian<quint32>(out.constData() + pos);
    pos += 4;
    if (len > quint32(out.size() - pos)) return {-1};
    sizes.push_back(qUncompress(out.mid(pos, int(len))).size());
    pos += int(len);
  }
  return sizes;
}

QByteArray Filler(int n, char c = 'a') { return QByteArray(n, c); }

TEST(zQDataStream, SmallContentIsOneBlockAtClose) {
  QByteArray out;
  zQDataStream s(&out, QIODevice::WriteOnly);
  s << qint32(12);
  s.SetCompressed(true);
  for (int i = 0; i < 1000; ++i) s << qint64(i) << QStringLiteral("row");
  EXPECT_EQ(out.size(), 4);  // nothing stored before Close
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(BlockSizes(out, 4), std::vector<qint64>{1000 * (8 + 4 + 6)});
}

TEST(zQDataStream, BlockEndsAfterTheWriteThatPassesTenMiB) {
  const QByteArray chunk = Filler(kLimit / 4);
  struct Case {
    const char* what;
    std::vector<int> writes;  // raw write lengths
    std::vector<qint64> blocks;
  } cases[] = {
      {"exactly 10 MiB does not flush", {kLimit / 2, kLimit / 2}, {kLimit}},
      {"the next write flushes with it", {kLimit / 2, kLimit / 2, 3, 5}, {kLimit + 3, 5}},
      {"one 30 MiB write is one block", {3 * kLimit}, {3 * kLimit}},
      {"nothing written, no block", {}, {}},
  };
  for (const Case& c : cases) {
    QByteArray out;
    zQDataStream s(&out, QIODevice::WriteOnly);
    s.SetCompressed(true);
    for (int n : c.writes) {
      const QByteArray data = Filler(n, 'q');
      EXPECT_EQ(s.writeRawData(data.constData(), n), n);
    }
    ASSERT_TRUE(s.Close());
    EXPECT_EQ(BlockSizes(out, 0), c.blocks) << c.what;
  }
}

TEST(zQDataStream, ValuesReadBackAcrossBlocks) {
  QByteArray out;
  const QByteArray big = Filler(kLimit - 100, 'z');
  const QRect rect(1, 2, 30, 40);
  const QVariant variant(QStringLiteral("cell"));
  {
    zQDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(0x800C) << QStringLiteral("plain");
    s.SetCompressed(true);
    s << qint8(-5) << qint16(-300) << bool(true) << 2.5 << "text";
    s.writeRawData(big.constData(), big.size());
    s << QByteArray("after the first block") << rect << variant;  // this write starts block 2
    s.writeBytes("xyz", 3);
    for (qint64 i = 0; i < 100; ++i) s << i;
    ASSERT_TRUE(s.Close());
  }
  ASSERT_EQ(BlockSizes(out, 4 + 4 + 10).size(), 2u);

  zQDataStream s(&out, QIODevice::ReadOnly);
  qint32 word;
  QString plain;
  s >> word >> plain;
  EXPECT_EQ(word, 0x800C);
  EXPECT_EQ(plain, "plain");
  s.SetCompressed(true);
  EXPECT_FALSE(s.atEnd());  // blocks remain in the outer stream
  qint8 a;
  qint16 b;
  bool c;
  double d;
  char* text = nullptr;
  s >> a >> b >> c >> d >> text;
  EXPECT_EQ(a, -5);
  EXPECT_EQ(b, -300);
  EXPECT_TRUE(c);
  EXPECT_EQ(d, 2.5);
  EXPECT_STREQ(text, "text");
  delete[] text;
  QByteArray back(big.size(), '\0');
  EXPECT_EQ(s.readRawData(back.data(), back.size()), big.size());
  EXPECT_EQ(back, big);
  QByteArray after;
  QRect r;
  QVariant v;
  s >> after >> r >> v;
  EXPECT_EQ(after, "after the first block");
  EXPECT_EQ(r, rect);
  EXPECT_EQ(v, variant);
  quint32 len;
  s.readRawData(reinterpret_cast<char*>(&len), 4);
  char xyz[3];
  s.readRawData(xyz, 3);
  EXPECT_EQ(QByteArray(xyz, 3), "xyz");
  for (qint64 i = 0; i < 100; ++i) {
    qint64 x = -1;
    EXPECT_FALSE(s.atEnd());
    s >> x;
    ASSERT_EQ(x, i);
  }
  EXPECT_TRUE(s.atEnd());
  EXPECT_EQ(s.status(), QDataStream::Ok);
  s.Close();
}

TEST(zQDataStream, UncompressedIsPlainQDataStream) {
  QByteArray ours, plain;
  {
    zQDataStream s(&ours, QIODevice::WriteOnly);
    s.SetCompressed(false);
    s << qint32(7) << qint64(-1) << 1.25 << QString() << QStringLiteral("Telvo PA files") << QByteArray()
      << QRect(0, 0, 5, 5) << QVariant(42) << static_cast<const char*>(nullptr) << "ab";
    s.writeBytes("raw", 3);
    s.writeRawData("!!", 2);
    s.Close();
  }
  {
    QDataStream s(&plain, QIODevice::WriteOnly);
    s << qint32(7) << qint64(-1) << 1.25 << QString() << QStringLiteral("Telvo PA files") << QByteArray()
      << QRect(0, 0, 5, 5) << QVariant(42) << static_cast<const char*>(nullptr) << "ab";
    s.writeBytes("raw", 3);
    s.writeRawData("!!", 2);
  }
  EXPECT_EQ(ours, plain);
}

TEST(zQDataStream, ClosingAStreamThatWasOnlyReadWritesNothing) {
  QByteArray data;
  {
    zQDataStream s(&data, QIODevice::WriteOnly);
    s.SetCompressed(true);
    s << qint32(1) << qint32(2);
    s.Close();
  }
  const QByteArray before = data;
  zQDataStream s(&data, QIODevice::ReadWrite);
  s.SetCompressed(true);
  qint32 v;
  s >> v;
  EXPECT_EQ(v, 1);
  s.Close();
  EXPECT_EQ(data, before);
}

TEST(zQDataStream, SwitchingCompressionOffStoresThePendingBlock) {
  QByteArray out;
  zQDataStream w(&out, QIODevice::WriteOnly);
  w.SetCompressed(true);
  w << qint32(1);
  w.SetCompressed(false);
  w << qint32(2);
  w.Close();
  zQDataStream r(&out, QIODevice::ReadOnly);
  qint32 a = 0, b = 0;
  r.SetCompressed(true);
  r >> a;
  r.SetCompressed(false);
  r >> b;
  r.Close();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(zQDataStream, DamagedInputReadsAsZeroAndReportsIt) {
  QByteArray good;
  {
    zQDataStream s(&good, QIODevice::WriteOnly);
    s << qint32(12);
    s.SetCompressed(true);
    for (int i = 1; i <= 50; ++i) s << qint32(i) << QStringLiteral("value");
    s.Close();
  }
  auto readAll = [](QByteArray data, QDataStream::Status* status) {
    zQDataStream s(&data, QIODevice::ReadOnly);
    qint32 head = 0;
    s >> head;
    s.SetCompressed(true);
    int read = 0;
    for (int i = 1; i <= 50; ++i) {
      qint32 v = 0;
      QString t;
      s >> v >> t;
      if (v == i && t == "value") ++read;
    }
    *status = s.status();
    s.Close();
    return read;
  };
  QDataStream::Status status;
  ASSERT_EQ(readAll(good, &status), 50);
  EXPECT_EQ(status, QDataStream::Ok);

  QByteArray hugeClaim = good;
  qToBigEndian(quint32(0x7FFFFFF0), hugeClaim.data() + 8);  // stored uncompressed size
  QByteArray badZlib = good;
  badZlib[good.size() / 2] = char(badZlib[good.size() / 2] ^ 0x5A);
  QByteArray badLength = good;
  qToBigEndian(quint32(0xFFFFFF00), badLength.data() + 4);
  const QByteArray damaged[] = {
      good.left(good.size() - 1), good.left(9), good.left(4), hugeClaim, badZlib, badLength};
  for (const QByteArray& d : damaged) {
    EXPECT_EQ(readAll(d, &status), 0);
    EXPECT_NE(status, QDataStream::Ok);
  }
}

TEST(zQDataStream, UncompressBlockRefusesImpossibleSizes) {
  const QByteArray packed = zQDataStream::CompressBlock(QByteArray(100000, 'x'));
  EXPECT_EQ(zQDataStream::UncompressBlock(packed).size(), 100000);
  QByteArray lie = packed;
  qToBigEndian(quint32(0xFFFFFFFF), lie.data());
  EXPECT_TRUE(zQDataStream::UncompressBlock(lie).isEmpty());
  EXPECT_TRUE(zQDataStream::UncompressBlock(QByteArray("\0\0", 2)).isEmpty());
}

// Full blocks are compressed on other cores; the stored bytes must be those
// of compressing every block in turn, in the writer's order, whatever mix of
// write sizes ended the blocks and however the stream is ended.
TEST(zQDataStream, BlocksCompressedSideBySideAreStoredAsInTurn) {
  struct Case {
    const char* what;
    int pieces;
    int pieceBytes;
    bool switchOff;  // ends with SetCompressed(false) and a plain value
  } cases[] = {
      {"many small writes, twenty blocks", 3200, 64 << 10, false},
      {"a few writes just past the limit", 12, kLimit + 1, false},
      {"compression switched off at the end", 700, 100 << 10, true},
  };
  for (const Case& c : cases) {
    // Bytes that differ from block to block, so a block out of order shows.
    QByteArray data(c.pieceBytes, Qt::Uninitialized);
    QByteArray out;
    QByteArray expected;
    {
      QDataStream plain(&expected, QIODevice::WriteOnly);
      plain << qint32(7);
      zQDataStream s(&out, QIODevice::WriteOnly);
      s << qint32(7);
      s.SetCompressed(true);
      QByteArray block;
      for (int p = 0; p < c.pieces; ++p) {
        for (int k = 0; k < data.size(); k += 4096) data[k] = char(p * 31 + k / 4096);
        ASSERT_EQ(s.writeRawData(data.constData(), data.size()), data.size());
        block += data;
        if (block.size() > kLimit) {
          plain << qCompress(block);
          block.clear();
        }
      }
      if (c.switchOff) {
        s.SetCompressed(false);
        s << qint32(99);
        if (!block.isEmpty()) plain << qCompress(block);
        plain << qint32(99);
      } else if (!block.isEmpty()) {
        plain << qCompress(block);
      }
      ASSERT_TRUE(s.Close());
    }
    EXPECT_EQ(out.size(), expected.size()) << c.what;
    EXPECT_TRUE(out == expected) << c.what;
  }
}

}  // namespace

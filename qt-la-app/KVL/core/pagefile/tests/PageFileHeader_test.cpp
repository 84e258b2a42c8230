#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/PageFileProbe.h"
#include "core/pagefile/PageFileSizePatch.h"
#include "core/pagefile/zQDataStream.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <QFile>

#include <random>

namespace {

using Status = PageFileHeader::Status;

// The fields of a header as an older program version wrote them; Build
// writes only what version v had, independently of PageFileHeader::Write.
struct OldHeader {
  int version = 12;
  bool uncompressedBit = false;
  QString type;  // empty: the right one for the version
  qint32 formatCode = 17;
  qint32 kind = 2;
  qint32 protocolId = 610;
  qint32 item5 = 55;
  qint32 modelCode = 0x1234;
  qint32 programVersion = 0x00020107;
  qint32 deviceCount = 2;
  QString serials[8] = {"SN-A", "SN-B"};
  qint64 storedSize = 0;

  QByteArray Build(const QByteArray& body = QByteArray("BODY")) const {
    const int v = version;
    QByteArray out;
    zQDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(uncompressedBit ? (v | 0x8000) : v);
    if (v >= 7) s << qint32(0x16118B03);
    if (v >= 11) s << storedSize;
    s.SetCompressed(!uncompressedBit && v >= 5);
    s << (type.isEmpty() ? QString(v <= 5 ? "Wendrixon files01" : "Telvo PA files") : type);
    if (v >= 8) s << formatCode;
    s << kind << serials[0] << protocolId;
    if (v >= 4) s << item5;
    if (v >= 9) {
      s << modelCode;
      if (!(v == 9 && protocolId == 2000)) s << programVersion;
    }
    if (v >= 10) {
      s << deviceCount;
      for (int i = 1; i < deviceCount && i < 8; ++i) s << serials[i];
    }
    s.writeRawData(body.constData(), body.size());
    s.Close();
    return out;
  }
};

Status ReadImage(const QByteArray& image, const QString& path, PageFileHeader* header,
                 QByteArray* body = nullptr, const PageFileHeader::ReadHooks& hooks = {}) {
  QByteArray copy = image;
  zQDataStream s(&copy, QIODevice::ReadOnly);
  const Status status = header->Read(s, path, image.size(), hooks);
  if (status == Status::Ok && body) {
    char buf[4] = {};
    body->clear();
    body->append(buf, s.readRawData(buf, 4));
  }
  s.Close();
  return status;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(PageFileHeader, CurrentHeaderRoundTripsCompressedAndPlain) {
  PageFileHeader written;
  written.pageKind = PageFileHeader::kZiziderov;
  written.protocolId = 612;
  written.deviceItem5 = -3;
  written.modelCode = 0x5A5A;
  written.slotCount = 3;
  written.serials[0] = "S0";
  written.serials[1] = "S1";
  written.serials[2] = QString::fromUtf8("S\xC3\xA9");
  for (bool compressed : {true, false}) {
    QByteArray image;
    zQDataStream out(&image, QIODevice::WriteOnly);
    written.Write(out, compressed);
    out.writeRawData("BODY", 4);
    out.Close();
    EXPECT_EQ(image.left(4), compressed ? QByteArray("\0\0\0\x0C", 4) : QByteArray("\0\0\x80\x0C", 4));
    EXPECT_EQ(image.mid(4, 12), QByteArray("\x16\x11\x8B\x03\0\0\0\0\0\0\0\0", 12));
    // Plain images carry the type text in the clear, right after the size.
    EXPECT_EQ(image.mid(16, 4) == QByteArray("\0\0\0\x1C", 4), !compressed);

    PageFileHeader read;
    QByteArray body;
    ASSERT_EQ(ReadImage(image, "a.KWF", &read, &body), Status::Ok) << compressed;
    EXPECT_EQ(read.version, 12);
    EXPECT_EQ(read.compressed, compressed);
    EXPECT_EQ(read.pageKind, 3);
    EXPECT_EQ(read.protocolId, 612);
    EXPECT_EQ(read.deviceItem5, -3);
    EXPECT_EQ(read.modelCode, 0x5A5A);
    EXPECT_EQ(read.programVersion, 0x00020208);
    EXPECT_EQ(read.slotCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read.serials[i], written.serials[i]);
    EXPECT_EQ(body, "BODY");
  }
}

TEST(PageFileHeader, EveryVersionReadsTheFieldsItHad) {
  for (int v = 0; v <= 12; ++v) {
    for (bool plainBit : {false, true}) {
      OldHeader h;
      h.version = v;
      h.uncompressedBit = plainBit;
      PageFileHeader read;
      QByteArray body;
      ASSERT_EQ(ReadImage(h.Build(), "old.kwf", &read, &body), Status::Ok) << v << plainBit;
      EXPECT_EQ(read.version, v);
      EXPECT_EQ(read.compressed, !plainBit && v >= 5) << v;
      EXPECT_EQ(read.pageKind, 2);
      EXPECT_EQ(read.serials[0], "SN-A");
      EXPECT_EQ(read.protocolId, 610);
      EXPECT_EQ(read.deviceItem5, v >= 4 ? 55 : 0) << v;
      EXPECT_EQ(read.modelCode, v >= 9 ? 0x1234 : 0) << v;
      EXPECT_EQ(read.programVersion, v >= 9 ? 0x00020107 : 0) << v;
      EXPECT_EQ(read.slotCount, v >= 10 ? 2 : 1) << v;
      EXPECT_EQ(read.serials[1], v >= 10 ? "SN-B" : "") << v;
      EXPECT_EQ(body, "BODY") << v;  // the stream is left at the body
    }
  }
}

TEST(PageFileHeader, RefusedHeaders) {
  struct Case {
    const char* what;
    OldHeader header;
    QString path;
    Status status;
  };
  auto with = [](auto change) {
    OldHeader h;
    change(h);
    return h;
  };
  const Case cases[] = {
      {"version 13", with([](OldHeader& h) { h.version = 13; }), "a.KWF", Status::BadVersion},
      {"version 0x800D", with([](OldHeader& h) { h.version = 13, h.uncompressedBit = true; }), "a.KWF",
       Status::BadVersion},
      {"version 5 with the new type text",
       with([](OldHeader& h) { h.version = 5, h.type = "Telvo PA files"; }), "a.KWF", Status::BadTypeString},
      {"version 6 with the old type text",
       with([](OldHeader& h) { h.version = 6, h.type = "Wendrixon files01"; }), "a.KWF",
       Status::BadTypeString},
      {"version 7 without .KWF in the path", with([](OldHeader& h) { h.version = 7; }), "/x/page.bin",
       Status::Foreign},
      {"format code 16, kind 1", with([](OldHeader& h) { h.formatCode = 16, h.kind = 1; }), "a.KWF",
       Status::Foreign},
      {"format code 16, kind 2", with([](OldHeader& h) { h.formatCode = 16; }), "a.KWF", Status::Foreign},
      {"format code 18, kind 3", with([](OldHeader& h) { h.formatCode = 18, h.kind = 3; }), "a.KWF",
       Status::Foreign},
      {"kind 4", with([](OldHeader& h) { h.kind = 4; }), "a.KWF", Status::BadKind},
      {"kind 0", with([](OldHeader& h) { h.kind = 0; }), "a.KWF", Status::BadKind},
      {"device count 9", with([](OldHeader& h) { h.deviceCount = 9; }), "a.KWF", Status::BadDeviceCount},
      {"device count -1", with([](OldHeader& h) { h.deviceCount = -1; }), "a.KWF", Status::BadDeviceCount},
      {"stored size past the end", with([](OldHeader& h) { h.storedSize = qint64(0x7FFF) << 48; }), "a.KWF",
       Status::Truncated},
  };
  for (const Case& c : cases) {
    PageFileHeader read;
    EXPECT_EQ(ReadImage(c.header.Build(), c.path, &read), c.status) << c.what;
    EXPECT_FALSE(PageFileHeader::StatusText(c.status).isEmpty());
  }
  QByteArray badMagic = OldHeader().Build();
  badMagic[4] = 0x17;
  PageFileHeader read;
  EXPECT_EQ(ReadImage(badMagic, "a.KWF", &read), Status::BadMagic);
}

TEST(PageFileHeader, OlderVersionDetails) {
  PageFileHeader read;
  OldHeader h;
  h.version = 7;
  EXPECT_EQ(ReadImage(h.Build(), "/x/PAGE.kwf", &read), Status::Ok);  // any letter case

  h.version = 10;
  h.deviceCount = 0;
  ASSERT_EQ(ReadImage(h.Build(), "a.KWF", &read), Status::Ok);
  EXPECT_EQ(read.slotCount, 0);
  EXPECT_EQ(read.serials[1], "");

  // Unknown protocols fall back to the logic analyzer before version 9 only.
  PageFileHeader::ReadHooks hooks;
  hooks.mapLegacyProtocolId = [](qint32 id) { return id == 610 ? 611 : id; };
  hooks.isProtocolKnown = [](qint32) { return false; };
  h = OldHeader();
  h.version = 8;
  ASSERT_EQ(ReadImage(h.Build(), "a.KWF", &read, nullptr, hooks), Status::Ok);
  EXPECT_EQ(read.protocolId, 300);
  h.version = 9;
  ASSERT_EQ(ReadImage(h.Build(), "a.KWF", &read, nullptr, hooks), Status::Ok);
  EXPECT_EQ(read.protocolId, 611);

  // A version-9 file of protocol 2000 has no program version: the body
  // follows the model code.
  h.protocolId = 2000;
  QByteArray body;
  ASSERT_EQ(ReadImage(h.Build(), "a.KWF", &read, &body), Status::Ok);
  EXPECT_EQ(read.programVersion, 0);
  EXPECT_EQ(body, "BODY");
}

TEST(PageFileHeader, EveryCutOfAHeaderIsRefused) {
  for (bool compressed : {true, false}) {
    OldHeader h;
    h.uncompressedBit = !compressed;
    const QByteArray full = h.Build(QByteArray());
    for (int n = 0; n < full.size(); ++n) {
      PageFileHeader read;
      EXPECT_NE(ReadImage(full.left(n), "a.KWF", &read), Status::Ok) << n;
    }
  }
}

// Random damage to a whole page image: header and body reads end in a
// refusal or in wrong values, never in a crash (run under AddressSanitizer).
TEST(PageFileHeader, RandomlyDamagedImagesAreReadSafely) {
  QByteArray body;
  {
    zQDataStream s(&body, QIODevice::WriteOnly);
    for (int i = 0; i < 300; ++i)
      s << qint32(i) << QStringLiteral("value %1").arg(i) << QByteArray(i % 17, 'b');
    s.Close();
  }
  OldHeader h;
  h.deviceCount = 3;
  const QByteArray good = h.Build(body);
  std::mt19937 random(20261217);
  for (int round = 0; round < 400; ++round) {
    QByteArray image = good;
    const int flips = 1 + int(random() % 8);
    for (int k = 0; k < flips; ++k) image[int(random() % quint32(image.size()))] = char(random());
    if (round % 3 == 0) image.truncate(int(random() % quint32(image.size())));
    zQDataStream s(&image, QIODevice::ReadOnly);
    PageFileHeader read;
    if (read.Read(s, "a.KWF", image.size()) == PageFileHeader::Status::Ok) {
      for (int i = 0; i < 300 && !s.atEnd(); ++i) {
        qint32 v;
        QString t;
        QByteArray b;
        s >> v >> t >> b;
      }
    }
    s.Close();
  }
}

TEST(PageFileSize, PatchOfAMillionByteFile) {
  TempDir dir;
  const QString path = dir.file("page.KWF");
  PageFileHeader header;
  QByteArray image;
  {
    zQDataStream s(&image, QIODevice::WriteOnly);
    header.Write(s, false);
    s.Close();
  }
  image.append(QByteArray(1000000 - image.size(), 'p'));
  WriteFile(path, image);

  ASSERT_TRUE(PatchPageFileSize(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray patched = f.readAll();
  f.close();
  EXPECT_EQ(patched.size(), 1000000);
  EXPECT_EQ(patched.mid(8, 8), QByteArray("\x40\x42\x0F\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(patched.left(8), image.left(8));
  EXPECT_EQ(patched.mid(16), image.mid(16));

  PageFileHeader read;
  EXPECT_EQ(ReadImage(patched, path, &read), Status::Ok);
  EXPECT_EQ(read.storedSize, 1000000);
  EXPECT_EQ(ReadImage(patched.left(999999), path, &read), Status::Truncated);
  EXPECT_EQ(ReadImage(image, path, &read), Status::Ok);  // size 0: never patched

  EXPECT_FALSE(PatchPageFileSize(dir.file("missing.KWF")));
  WriteFile(dir.file("short.KWF"), "tiny");
  EXPECT_FALSE(PatchPageFileSize(dir.file("short.KWF")));
}

TEST(PageFileProbe, KindOfPageFilesAndNothingElse) {
  TempDir dir;
  WriteFile(dir.file("notes.txt"), "These are notes, not a page file.\n");
  EXPECT_EQ(ProbePageFileType(dir.file("notes.txt")), 0);
  EXPECT_EQ(ProbePageFileType(dir.file("missing.KWF")), 0);

  OldHeader px;
  px.kind = 3;
  WriteFile(dir.file("px.KWF"), px.Build());
  EXPECT_EQ(ProbePageFileType(dir.file("px.KWF")), 3);
  px.version = 6;
  WriteFile(dir.file("old.KWF"), px.Build());
  EXPECT_EQ(ProbePageFileType(dir.file("old.KWF")), 3);
  px.kind = 77;  // stored as it is
  WriteFile(dir.file("odd.KWF"), px.Build());
  EXPECT_EQ(ProbePageFileType(dir.file("odd.KWF")), 77);

  OldHeader cut;
  cut.storedSize = 1 << 20;
  WriteFile(dir.file("cut.KWF"), cut.Build());
  EXPECT_EQ(ProbePageFileType(dir.file("cut.KWF")), 0);
}

}  // namespace

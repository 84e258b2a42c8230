#include "core/pagefile/zQDataStream.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace {

// Accepts the first `limit` bytes, then refuses every write (a full disk).
class FullDevice : public QIODevice {
 public:
  explicit FullDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 n) override {
    if (written_ + n > limit_) return -1;
    written_ += n;
    return n;
  }

 private:
  qint64 limit_;
  qint64 written_ = 0;
};

std::unique_ptr<WaveformArea> NewArea(FakePageLink* link) {
  auto area = std::make_unique<WaveformArea>(1, 16, 4);
  area->SetPageLink(link);
  area->resize(1000, 600);
  area->RecalcLayout(true);
  DecoderCatalogue catalogue;
  catalogue.pluginNames = QStringList{"I2C"};
  catalogue.displayNames = QStringList{"I2C"};
  catalogue.libraryPaths = QStringList{"/nonexistent/libI2C.so"};
  catalogue.createHandler = [] { return new FakeWaveformDecoder; };
  area->SetDecoderCatalogue(catalogue);
  return area;
}

void Fill(WaveformArea* area, const std::vector<quint64>& times, const std::vector<quint16>& values) {
  area->ReallocateWfmList(false);
  WfmDataStore* s = area->DataStore();
  s->SetSampleBits(16);
  for (size_t i = 0; i < times.size(); ++i) {
    const uchar bytes[2] = {uchar(values[i] & 0xFF), uchar(values[i] >> 8)};
    s->AppendSample(times[i], bytes, 2);
  }
  area->OnCaptureStored();
}

QByteArray Save(WaveformArea* area, bool settingsOnly = false, quint64 start = ~quint64(0),
                quint64 end = ~quint64(0)) {
  QByteArray bytes;
  zQDataStream s(&bytes, QIODevice::WriteOnly);
  EXPECT_TRUE(area->onSaveLAW(&s, settingsOnly, nullptr, start, end));
  s.Close();
  return bytes;
}

bool Load(WaveformArea* area, const QByteArray& bytes, int* progress = nullptr) {
  QByteArray copy = bytes;
  zQDataStream s(&copy, QIODevice::ReadOnly);
  bool stop = false;
  int p = 0;
  const bool ok = area->onLoadLAW(&s, progress ? progress : &p, &stop);
  s.Close();
  return ok;
}

std::vector<quint64> Times(WaveformArea* area) {
  std::vector<quint64> t;
  for (qint64 i = 0; i < area->DataStore()->Count(); ++i) t.push_back(area->DataStore()->TimeStampAt(i));
  return t;
}

std::vector<quint16> Values(WaveformArea* area) {
  std::vector<quint16> v;
  for (qint64 i = 0; i < area->DataStore()->Count(); ++i) {
    const uchar* p = area->DataStore()->SampleAt(i);
    v.push_back(quint16(p[0] | (p[1] << 8)));
  }
  return v;
}

// An area with a channel, a bus and a decoded protocol row, moved cursors,
// a short text note and a picture note, and six records.
class WaveformPageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = NewArea(&link);
    Fill(source.get(), {1000, 2000, 3500, 4000, 9000, 12000},
         {0x0001, 0x0003, 0x0102, 0x8000, 0x0000, 0x0000});
    source->AddChannelLabel("CLK", 0);
    source->AddBusLabel("DATA", {1, 2, 3, 8}, 16);
    const int proto = source->AddProtocolLabel("I2C-1", "I2C");
    source->StartDecode(proto);  // binds a handler to the row
    source->Cursors()->enabled[7] = true;
    source->Cursors()->time[7] = 3300;
    COMMENT_INFO note{};
    note.size = 136;
    note.kind = 0;
    note.visible = 100;
    std::strcpy(note.title, "Note 1");
    source->AddNote(note, QByteArray("short text"));
    note.kind = 1;
    std::strcpy(note.title, "Picture 2");
    source->AddNote(note, QByteArray(3000, '\x7f'));
  }

  FakePageLink link;
  std::unique_ptr<WaveformArea> source;
};

TEST_F(WaveformPageFileTest, CurrentVersionRoundTripsEverything) {
  ASSERT_NE(source->DecoderAt(2), nullptr);
  const QByteArray bytes = Save(source.get());
  auto target = NewArea(&link);
  target->AddChannelLabel("OLD", 5);
  int progress = 0;
  ASSERT_TRUE(Load(target.get(), bytes, &progress)) << target->LastFileError().toStdString();
  EXPECT_TRUE(target->LastFileError().isEmpty());
  EXPECT_EQ(progress, 500 + 500 + 3000 + 500 + 500);

  ASSERT_EQ(target->LabelCount(), 3);
  EXPECT_STREQ(target->Label(0)->name, "CLK");
  EXPECT_STREQ(target->Label(1)->name, "DATA");
  ASSERT_EQ(target->Label(1)->channelCount, 4);
  EXPECT_EQ(std::vector<int>(target->Label(1)->channels, target->Label(1)->channels + 4),
            (std::vector<int>{1, 2, 3, 8}));
  EXPECT_EQ(target->Label(1)->radix, 16);
  EXPECT_EQ(target->Label(2)->type, CHINFO::kProtocol);
  EXPECT_EQ(target->Label(2)->decoderIndex, 0);
  EXPECT_EQ(target->DecoderAt(0), nullptr);
  EXPECT_NE(target->DecoderAt(2), nullptr);
  EXPECT_TRUE(target->Cursors()->enabled[7]);
  EXPECT_EQ(target->Cursors()->time[7], 3300);

  EXPECT_EQ(Times(target.get()), Times(source.get()));
  EXPECT_EQ(Values(target.get()), Values(source.get()));
  EXPECT_EQ(target->DataStore()->recordBytes, 2);

  ASSERT_EQ(target->NoteCount(), 2);
  EXPECT_EQ(target->Note(0)->payload, QByteArray("short text"));
  EXPECT_EQ(target->Note(1)->payload.size(), 3000);
  EXPECT_STREQ(target->Note(1)->record.title, "Picture 2");

  // Saving what was loaded gives the same bytes (a 10-byte note stays 10
  // bytes), except the time/div index, which the load lowers to what six
  // records can use.
  EXPECT_LT(target->TimeDivIdx(), source->TimeDivIdx());
  const QByteArray again = Save(target.get());
  ASSERT_EQ(again.size(), bytes.size());
  const int timeDivAt = 4 + 4 + 1 + 3 * 8;
  for (int i = 0; i < bytes.size(); ++i) {
    if (i < timeDivAt || i >= timeDivAt + 4) {
      ASSERT_EQ(again[i], bytes[i]) << "byte " << i;
    }
  }
}

TEST_F(WaveformPageFileTest, SettingsOnlyLeavesTheStoreAlone) {
  const QByteArray bytes = Save(source.get(), true);
  auto target = NewArea(&link);
  Fill(target.get(), {10, 20}, {1, 2});
  ASSERT_TRUE(Load(target.get(), bytes));
  EXPECT_EQ(Times(target.get()), (std::vector<quint64>{10, 20}));
  EXPECT_EQ(target->LabelCount(), 3);
  EXPECT_EQ(target->NoteCount(), 2);
  EXPECT_NE(target->DecoderAt(2), nullptr);
}

TEST_F(WaveformPageFileTest, SavedRangeTakesTheSampleInForceAndTheGivenTimes) {
  struct Case {
    quint64 start, end;
    std::vector<quint64> times;
    std::vector<quint16> values;
  };
  const Case cases[] = {
      {~quint64(0), ~quint64(0), {1000, 2000, 3500, 4000, 9000, 12000}, {1, 3, 0x102, 0x8000, 0, 0}},
      {3000, 8000, {3000, 3500, 4000, 8000}, {3, 0x102, 0x8000, 0}},
      {3500, 3600, {3500, 3500, 3600}, {3, 0x102, 0x8000}},
      // An end of 0 means the last sample and keeps its own time stamp.
      {0, 0, {0, 2000, 3500, 4000, 9000, 12000}, {1, 3, 0x102, 0x8000, 0, 0}},
  };
  for (const Case& c : cases) {
    auto target = NewArea(&link);
    ASSERT_TRUE(Load(target.get(), Save(source.get(), false, c.start, c.end)));
    EXPECT_EQ(Times(target.get()), c.times) << c.start << ".." << c.end;
    EXPECT_EQ(Values(target.get()), c.values) << c.start << ".." << c.end;
  }
  QByteArray bytes;
  zQDataStream s(&bytes, QIODevice::WriteOnly);
  ASSERT_TRUE(source->onCvtSaveLAW(&s, 0, false, nullptr));
  s.Close();
  auto converted = NewArea(&link);
  ASSERT_TRUE(Load(converted.get(), bytes));
  EXPECT_EQ(Times(converted.get()).front(), 0u);
}

// Hand-made sections of older versions, written field by field from the
// layout rather than by the writer under test.
QByteArray OldSection(int version, bool trigValid) {
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  s << qint32(0x62179694) << qint32(version) << false << qint64(500) << qint64(4000) << qint64(0)
    << qint32(20) << qint32(7) << qint32(2) << QRect(QPoint(0, 0), QPoint(39, 149))
    << QRect(QPoint(0, 0), QPoint(299, 149)) << qint64(2500) << qint64(0);
  if (version >= 101) s << trigValid;
  if (version >= 103) s << qint32(12);
  if (version >= 107) s << qint32(1);
  auto label = [&](qint32 type, qint32 count, const char* name, const char* decoder) {
    uchar r[96] = {};
    qToLittleEndian(type, r);
    qToLittleEndian(count, r + 4);
    qToLittleEndian(qint32(45), r + 12);
    qToLittleEndian(qint32(99), r + 16);
    std::strncpy(reinterpret_cast<char*>(r + 48), decoder, 15);
    std::strncpy(reinterpret_cast<char*>(r + 64), name, 31);
    s.writeRawData(reinterpret_cast<const char*>(r), 96);
  };
  label(CHINFO::kBus, 2, "BUS", "");
  label(CHINFO::kProtocol, 0, "SPI-1", "SPI");
  const qint32 channels[2] = {qToLittleEndian(qint32(4)), qToLittleEndian(qint32(5))};
  s.writeRawData(reinterpret_cast<const char*>(channels), 8);
  uchar cursors[240] = {};
  cursors[3] = 1;
  qToLittleEndian(qint64(1234), cursors + 32 + 3 * 8);
  s.writeRawData(reinterpret_cast<const char*>(cursors), 240);
  const quint64 times[3] = {100, 200, 4000};
  if (version <= 105) {
    s << qint32(3);
    for (int i = 0; i < 3; ++i) {
      uchar rec[16] = {};
      qToLittleEndian(times[i], rec);
      rec[8] = uchar(0x10 + i);
      rec[15] = 0xEE;
      s.writeRawData(reinterpret_cast<const char*>(rec), 16);
    }
  } else {
    s << qint32(3) << qint32(1);
    for (quint64 t : times) {
      uchar b[8];
      qToLittleEndian(t, b);
      s.writeRawData(reinterpret_cast<const char*>(b), 8);
    }
    const char v[3] = {0x10, 0x11, 0x12};
    s.writeRawData(v, 3);
  }
  s << qint32(0) << qint8(0) << qint8(1);
  s << qint16(3) << qint64(100000);
  for (int i = 0; i < 32 + 256; ++i) s << qint32(i);
  if (version > 101) s << qint64(2);
  if (version > 104) s << qint32(1);
  if (version >= 104) {
    s << qint32(1);
    COMMENT_INFO note{};
    note.size = 136;
    note.dataLength = 5;
    s.writeRawData(reinterpret_cast<const char*>(&note), 136);
    s.writeRawData("hello", 5);
  }
  return bytes;
}

TEST(WaveformPageFileVersions, OlderSectionsLoad) {
  for (int version : {100, 101, 102, 103, 104, 105, 106, 107}) {
    SCOPED_TRACE(version);
    FakePageLink link;
    auto area = NewArea(&link);
    ASSERT_TRUE(Load(area.get(), OldSection(version, true))) << area->LastFileError().toStdString();
    ASSERT_EQ(area->LabelCount(), 2);
    EXPECT_STREQ(area->Label(0)->name, "BUS");
    EXPECT_EQ(std::vector<int>(area->Label(0)->channels, area->Label(0)->channels + 2),
              (std::vector<int>{4, 5}));
    EXPECT_EQ(area->Label(1)->decoderIndex, -1) << "SPI is not installed";
    EXPECT_NE(area->DecoderAt(1), nullptr);
    EXPECT_TRUE(area->Cursors()->enabled[3]);
    EXPECT_EQ(area->Cursors()->time[3], 1234);
    EXPECT_EQ(area->TriggerTimestamp(), version >= 101 ? 2500u : 0u);
    EXPECT_EQ(area->HasSelectedDecode(), true);
    EXPECT_EQ(Times(area.get()), (std::vector<quint64>{100, 200, 4000}));
    const int width = version <= 105 ? 8 : 1;
    EXPECT_EQ(area->DataStore()->recordBytes, width);
    EXPECT_EQ(area->DataStore()->SampleAt(2)[0], 0x12);
    if (width == 8) {
      EXPECT_EQ(area->DataStore()->SampleAt(2)[7], 0xEE);
    }
    EXPECT_EQ(area->NoteCount(), version >= 104 ? 1 : 0);
    // A span of 0 loads as 1; the 40-px label panel as the default; the
    // 300-px column is cut to 250.
    EXPECT_EQ(area->DisplayWidth(), 1);
    EXPECT_EQ(area->Layout().labelPanel.width(), 100);
  }
}

// Each damage turns a good section into one that must fail with a message
// and leave the area's labels as they were.
TEST(WaveformPageFileDamage, TruncatedAndCorruptSectionsFailCleanly) {
  FakePageLink link;
  const QByteArray good = OldSection(107, true);
  // Offsets in the hand-made section: header fields end at 97 (107 layout).
  const int labelCountAt = 4 + 4 + 1 + 8 * 3 + 4 + 4;
  const int labelsAt = labelCountAt + 4 + 16 + 16 + 8 + 8 + 1 + 4 + 4;
  const int channelListAt = labelsAt + 2 * 96;
  const int sampleCountAt = channelListAt + 8 + 240;
  const int stampsAt = sampleCountAt + 8;
  const int bindingsAt = stampsAt + 24 + 3 + 4;
  const int noteCountAt = bindingsAt + 2 + 2 + 8 + 288 * 4 + 8 + 4;
  auto be32 = [](QByteArray* b, int at, qint32 v) {
    qToBigEndian(v, reinterpret_cast<uchar*>(b->data()) + at);
  };
  auto le32 = [](QByteArray* b, int at, qint32 v) {
    qToLittleEndian(v, reinterpret_cast<uchar*>(b->data()) + at);
  };
  auto le64 = [](QByteArray* b, int at, qint64 v) {
    qToLittleEndian(v, reinterpret_cast<uchar*>(b->data()) + at);
  };
  struct Damage {
    const char* what;
    std::function<void(QByteArray*)> apply;
  };
  const std::vector<Damage> damages = {
      {"unknown version", [&](QByteArray* b) { be32(b, 4, 108); }},
      {"label count too large", [&](QByteArray* b) { be32(b, labelCountAt, 251); }},
      {"negative label count", [&](QByteArray* b) { be32(b, labelCountAt, -1); }},
      {"huge channel count", [&](QByteArray* b) { le32(b, labelsAt + 4, 0x7fffffff); }},
      {"negative channel count", [&](QByteArray* b) { le32(b, labelsAt + 4, -3); }},
      {"unknown label type", [&](QByteArray* b) { le32(b, labelsAt, 77); }},
      {"channel number out of range", [&](QByteArray* b) { le32(b, channelListAt, 70000); }},
      {"negative sample count", [&](QByteArray* b) { be32(b, sampleCountAt, -5); }},
      {"sample count beyond the data", [&](QByteArray* b) { be32(b, sampleCountAt, 0x10000000); }},
      {"odd sample width", [&](QByteArray* b) { be32(b, sampleCountAt + 4, 3); }},
      {"huge sample width", [&](QByteArray* b) { be32(b, sampleCountAt + 4, 1 << 20); }},
      {"zero sample width", [&](QByteArray* b) { be32(b, sampleCountAt + 4, 0); }},
      {"time stamps out of order", [&](QByteArray* b) { le64(b, stampsAt + 8, 50); }},
      {"binding mark not 0 or 1", [&](QByteArray* b) { (*b)[bindingsAt] = 7; }},
      {"note count too large", [&](QByteArray* b) { be32(b, noteCountAt, 11); }},
      {"note payload size huge", [&](QByteArray* b) { le32(b, noteCountAt + 4 + 120, 0x7ffffff0); }},
      {"note payload size negative", [&](QByteArray* b) { le32(b, noteCountAt + 4 + 120, -1); }},
      {"note payload past the end", [&](QByteArray* b) { le32(b, noteCountAt + 4 + 120, 6); }},
  };
  ASSERT_EQ(good.size(), noteCountAt + 4 + 136 + 5);
  for (const Damage& d : damages) {
    QByteArray bad = good;
    d.apply(&bad);
    auto area = NewArea(&link);
    area->AddChannelLabel("KEEP", 1);
    EXPECT_FALSE(Load(area.get(), bad)) << d.what;
    EXPECT_FALSE(area->LastFileError().isEmpty()) << d.what;
    ASSERT_EQ(area->LabelCount(), 1) << d.what;
    EXPECT_STREQ(area->Label(0)->name, "KEEP") << d.what;
  }
  // Every cut of the section fails.
  for (int cut = 0; cut < good.size(); ++cut) {
    auto area = NewArea(&link);
    EXPECT_FALSE(Load(area.get(), good.left(cut))) << "cut at " << cut;
    EXPECT_FALSE(area->LastFileError().isEmpty()) << "cut at " << cut;
  }
}

TEST_F(WaveformPageFileTest, WriteFailuresAreReported) {
  for (qint64 limit : {0, 50, 400, 900, 1500}) {
    FullDevice device(limit);
    zQDataStream s(&device);
    const bool saved = source->onSaveLAW(&s, false);
    const bool closed = s.Close();
    EXPECT_FALSE(saved && closed) << limit;
    EXPECT_FALSE(saved) << limit;
    EXPECT_FALSE(source->LastFileError().isEmpty()) << limit;
  }
}

TEST_F(WaveformPageFileTest, StoppedSaveReportsFailure) {
  QByteArray bytes;
  zQDataStream s(&bytes, QIODevice::WriteOnly);
  bool stop = true;
  EXPECT_FALSE(source->onSaveLAW(&s, false, nullptr, ~quint64(0), ~quint64(0), 0, &stop));
  s.Close();
}

TEST_F(WaveformPageFileTest, ParkingFreesSamplesOnlyAfterASafeWrite) {
  const auto times = Times(source.get());
  {
    FullDevice device(20);
    zQDataStream s(&device);
    EXPECT_FALSE(source->SaveSWFilterData(&s, true, nullptr, false));
    s.Close();
    EXPECT_EQ(Times(source.get()), times) << "a failed park keeps the samples";
  }
  QByteArray bytes;
  {
    zQDataStream s(&bytes, QIODevice::WriteOnly);
    ASSERT_TRUE(source->SaveSWFilterData(&s, true, nullptr, false));
    ASSERT_TRUE(s.Close());
  }
  EXPECT_EQ(source->DataStore()->Count(), 0);
  {
    zQDataStream s(&bytes, QIODevice::ReadOnly);
    ASSERT_TRUE(source->LoadSampleData(&s, nullptr));
    s.Close();
  }
  EXPECT_EQ(Times(source.get()), times);
  // A damaged block is refused.
  QByteArray bad = bytes;
  qToBigEndian(qint32(5), reinterpret_cast<uchar*>(bad.data()) + 4);
  zQDataStream s(&bad, QIODevice::ReadOnly);
  EXPECT_FALSE(source->LoadSampleData(&s, nullptr));
  EXPECT_FALSE(source->LastFileError().isEmpty());
  s.Close();
}

}  // namespace

namespace {

// A page file is read on a file job's worker thread, which changes the rows:
// the row-change signal must cross to the GUI thread's listeners.
TEST(WaveformAreaRowSignals, RowChangesFromAFileJobReachTheGuiThread) {
  FakePageLink link;
  std::unique_ptr<WaveformArea> area = NewArea(&link);
  QObject listener;
  int heard = 0;
  QObject::connect(area.get(), &WaveformArea::sig_LabelUpdate, &listener,
                   [&](LPCHINFO, int, LPCHINFO) { ++heard; });
  std::thread job([&] { emit area->sig_LabelUpdate(nullptr, 0, nullptr); });
  job.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, 1);
}

}  // namespace

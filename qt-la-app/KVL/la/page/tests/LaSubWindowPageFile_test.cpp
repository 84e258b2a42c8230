// The LA page body in page files: a saved page reopens with its waveform
// and capture settings, older body versions load, and damaged bodies fail
// with a message instead of loading half a page.
#include <QReadLocker>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include "core/pagefile/zQDataStream.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

namespace {

QByteArray StoreImage(LaSubWindow& page) {
  WfmDataStore* store = page.Waveform()->DataStore();
  QReadLocker lock(&store->lock);
  QByteArray image;
  for (qint64 i = 0; i < store->Count(); ++i) {
    const quint64 t = store->TimeStampAt(i);
    image.append(reinterpret_cast<const char*>(&t), sizeof t);
    image.append(reinterpret_cast<const char*>(store->SampleAt(i)), store->recordBytes);
  }
  return image;
}

QByteArray Body(LaSubWindow& page, bool settingsOnly) {
  QByteArray bytes;
  zQDataStream out(&bytes, QIODevice::WriteOnly);
  const bool ok =
      settingsOnly ? page.SaveSettingsToStream(&out) : page.SaveToStream(&out, false, true, -1, -1, nullptr);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(out.Close());
  return bytes;
}

bool Load(LaSubWindow& page, QByteArray bytes) {
  zQDataStream in(&bytes, QIODevice::ReadOnly);
  const bool ok = page.LoadFromStream(&in, 0);
  in.Close();
  return ok;
}

QByteArray BigEndian32(qint32 v) {
  QByteArray b(4, '\0');
  qToBigEndian(v, b.data());
  return b;
}

QByteArray BigEndian64(qint64 v) {
  QByteArray b(8, '\0');
  qToBigEndian(v, b.data());
  return b;
}

QByteArray Tagged(qint32 tag, qint32 count, const QByteArray& bytes) {
  return BigEndian32(tag) + BigEndian32(count) + BigEndian32(bytes.size()) + bytes;
}

// Bytes of the tagged part of a body without an imported trigger text:
// the layout record and the end tag.
constexpr int kTaggedTail = 4 + 4 + 4 + LaSubWindow::kLayoutBytes + 4;

class LaPageBody : public ::testing::Test {
 protected:
  void SetUp() override {
    saved.ChannelCount = 8;
    saved.GenerateDemoCapture(20000, 5);
    saved.Capture()->setSampleRate(50000000);
  }
  LaSubWindow saved;
};

TEST_F(LaPageBody, AFilteredCaptureIsSavedAsCaptured) {
  const QByteArray captured = StoreImage(saved);
  quint8 enables[XRN_LaCapture::kSwFilterChannels] = {};
  for (int c = 0; c < 8; ++c) enables[c] = 1;
  saved.Capture()->ApplySWFilterSetting(enables, 0, 1000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !saved.Capture()->IsSWFilterRunning(); }, 10000));
  ASSERT_NE(StoreImage(saved), captured) << "the filter changed the samples";
  ASSERT_GT(saved.Capture()->SWFilteredSampleCount(), 0);
  LaSubWindow reopened;
  ASSERT_TRUE(Load(reopened, Body(saved, false))) << reopened.LastFileError().toStdString();
  EXPECT_EQ(StoreImage(reopened), captured);
}

TEST_F(LaPageBody, ASavedPageReopensWithItsWaveformAndSettings) {
  ASSERT_GT(saved.SampleCount(), 1000);
  const QByteArray body = Body(saved, false);
  LaSubWindow reopened;
  ASSERT_TRUE(Load(reopened, body)) << reopened.LastFileError().toStdString();
  EXPECT_TRUE(reopened.EndFileLoad());
  EXPECT_EQ(StoreImage(reopened), StoreImage(saved));
  EXPECT_EQ(reopened.Waveform()->LabelCount(), saved.Waveform()->LabelCount());
  EXPECT_EQ(reopened.Capture()->GetSelectedSampleRate(), 50000000u);

  // The body opens with its version date and closes with the end tag.
  EXPECT_EQ(qFromBigEndian<qint64>(body.constData()), LaSubWindow::kBodyVersion);
  EXPECT_EQ(qFromBigEndian<qint32>(body.constData() + body.size() - 4), LaSubWindow::kEndTag);
  EXPECT_EQ(qFromBigEndian<qint32>(body.constData() + body.size() - kTaggedTail), LaSubWindow::kLayoutTag);
}

TEST_F(LaPageBody, ASettingsBodyReplacesTheCaptureWithNone) {
  const QByteArray body = Body(saved, true);
  LaSubWindow reopened;
  reopened.GenerateDemoCapture(3000, 9);
  ASSERT_TRUE(Load(reopened, body)) << reopened.LastFileError().toStdString();
  EXPECT_EQ(reopened.SampleCount(), 0);
  EXPECT_EQ(reopened.Capture()->GetSelectedSampleRate(), 50000000u);
}

TEST_F(LaPageBody, OlderBodyVersionsLoad) {
  const QByteArray body = Body(saved, false);
  // Waveform section and capture settings, as every version carries them.
  const QByteArray middle = body.mid(16, body.size() - 16 - 4 - kTaggedTail);
  const struct {
    const char* name;
    QByteArray bytes;
    bool loads;
  } cases[] = {
      {"20150920, no zoom field", BigEndian64(20150920) + middle, true},
      {"20150923, 4-byte zoom field", BigEndian64(20150923) + BigEndian32(2) + middle, true},
      {"20180409, 8-byte zoom field", BigEndian64(20180409) + BigEndian64(1) + middle, true},
      {"before the oldest version", BigEndian64(20150917) + middle, false},
      {"from the future", BigEndian64(20991231) + BigEndian64(0) + middle, false},
  };
  for (const auto& c : cases) {
    LaSubWindow reopened;
    EXPECT_EQ(Load(reopened, c.bytes), c.loads) << c.name;
    if (c.loads) {
      EXPECT_EQ(StoreImage(reopened), StoreImage(saved)) << c.name;
    }
  }
}

TEST_F(LaPageBody, TaggedRecordsAreCheckedAndUnknownOnesSkipped) {
  const QByteArray body = Body(saved, true);
  const QByteArray head = body.left(body.size() - kTaggedTail);
  const QByteArray end = BigEndian32(LaSubWindow::kEndTag);
  const struct {
    const char* name;
    QByteArray tail;
    bool loads;
  } cases[] = {
      {"unknown tag", Tagged(999, 5, "abcde") + end, true},
      {"layout longer than its block", Tagged(LaSubWindow::kLayoutTag, 120, QByteArray(120, '\1')) + end,
       true},
      {"no tagged records at all", QByteArray(), true},
      {"count disagrees with the array", Tagged(LaSubWindow::kLayoutTag, 96, QByteArray(10, '\0')) + end,
       false},
      {"negative count", BigEndian32(999) + BigEndian32(-4) + BigEndian32(0) + end, false},
      {"huge count", BigEndian32(999) + BigEndian32(0x7FFFFFFF) + BigEndian32(0) + end, false},
      {"record cut short", Tagged(999, 50, QByteArray(50, '\0')).left(30), false},
  };
  for (const auto& c : cases) {
    LaSubWindow reopened;
    EXPECT_EQ(Load(reopened, head + c.tail), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_FALSE(reopened.LastFileError().isEmpty()) << c.name;
    }
  }
}

TEST_F(LaPageBody, ATruncatedBodyFailsCleanly) {
  const QByteArray body = Body(saved, false);
  // Every cut up to the tagged records ends inside the waveform section or
  // the capture settings.
  const int last = body.size() - 4 - kTaggedTail;
  for (int cut = 0; cut < last; cut += qMax(1, last / 29)) {
    LaSubWindow reopened;
    EXPECT_FALSE(Load(reopened, body.left(cut))) << "cut at " << cut << " of " << body.size();
  }
}

}  // namespace

// The audio conversions of the media export: format resolution, PCM byte
// order, the per-channel view, channel isolation and resampling, checked
// against numpy's FFT and python3's wave module where a table cannot say it.
#include "ethernet/media/AvtpAudioPcm.h"
#include "ethernet/media/MediaFileWriters.h"
#include "ethernet/tests/EthPcapFile.h"

#include "TempDir.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

AvtpMediaStream Audio(uint8_t nsr, uint16_t channels, uint8_t depth, const QByteArray& payload = {},
                      uint8_t format = 4) {
  AvtpMediaStream s;
  s.audio = true;
  s.aaf_format = format;
  s.aaf_nsr = nsr;
  s.aaf_channels = channels;
  s.aaf_bit_depth = depth;
  s.payload = payload;
  return s;
}

QString RunPython(const QString& script, const QStringList& args) {
  QByteArray out;
  QString error;
  // Debian's python3, whose numpy the setup script installs.
  EXPECT_TRUE(ethtest::RunProgram(QStringLiteral("/usr/bin/python3"),
                                  QStringList{QStringLiteral("-c"), script} + args, &out, &error))
      << error.toStdString();
  return QString::fromUtf8(out).trimmed();
}

TEST(AvtpAudioPcm, ResolveAudioFormat) {
  struct Case {
    uint8_t nsr, format, depth;
    uint16_t channels;
    bool manual;
    AvtpAudioFormat expected;
  } cases[] = {
      {5, 4, 16, 2, false, {48000, 2, 16, false}},  {4, 3, 24, 8, false, {44100, 8, 24, false}},
      {0, 4, 0, 0, false, {48000, 1, 16, false}},    // nothing usable in the header
      {14, 4, 16, 1, false, {48000, 1, 16, false}},  // a code outside the table
      {7, 1, 32, 2, false, {96000, 2, 32, true}},    // FLOAT_32BIT
      {7, 1, 0, 2, false, {96000, 2, 32, true}},     // float is 32 bits whatever the depth says
      {5, 1, 32, 2, true, {22050, 3, 8, false}},     // manual is taken as given, floats too
  };
  const AvtpAudioFormat manual{22050, 3, 8, true};
  for (const Case& c : cases) {
    const AvtpAudioFormat f =
        ResolveAudioFormat(Audio(c.nsr, c.channels, c.depth, {}, c.format), c.manual ? &manual : nullptr);
    SCOPED_TRACE(testing::Message() << "nsr " << int(c.nsr) << " format " << int(c.format));
    EXPECT_EQ(f.rate, c.expected.rate);
    EXPECT_EQ(f.channels, c.expected.channels);
    EXPECT_EQ(f.bits, c.expected.bits);
    EXPECT_EQ(f.float_samples, c.expected.float_samples);
  }
}

TEST(AvtpAudioPcm, StreamPcmSwapsEverySampleAndDropsATrailingPart) {
  const QByteArray payload = QByteArray::fromHex("0102030405060708090a0b");
  struct Case {
    int bits;
    const char* hex;
  } cases[] = {
      {8, "0102030405060708090a0b"},
      {16, "0201040306050807 0a09"},
      {24, "030201060504090807"},
      {32, "0403020108070605"},
  };
  for (const Case& c : cases) {
    const QByteArray pcm = StreamPcm(Audio(5, 1, 0, payload), AvtpAudioFormat{48000, 1, c.bits, false});
    EXPECT_EQ(pcm.toHex(), QByteArray::fromHex(QByteArray(c.hex).replace(' ', "")).toHex()) << c.bits;
  }
}

TEST(AvtpAudioPcm, SplitChannelsKeepsTheTop16BitsOfEveryDepth) {
  struct Case {
    int bits;
    const char* payload;  // two frames of two channels, big-endian
    QVector<int16_t> left, right;
  } cases[] = {
      {8, "00ff80 7f", {-32768, 0}, {32512, -256}},
      {16, "1234fedc 80007fff", {0x1234, -32768}, {int16_t(0xFEDC), 0x7FFF}},
      {24, "123456 fedcba 800001 7fffff", {0x1234, -32768}, {int16_t(0xFEDC), 0x7FFF}},
      {32, "12345678 fedcba98 80000001 7fffffff", {0x1234, -32768}, {int16_t(0xFEDC), 0x7FFF}},
  };
  for (const Case& c : cases) {
    QByteArray payload = QByteArray::fromHex(QByteArray(c.payload).replace(' ', ""));
    payload += QByteArray(1, '\x55');  // a partial frame is ignored
    const auto split = SplitChannels(Audio(5, 2, 0, payload), AvtpAudioFormat{48000, 2, c.bits, false});
    ASSERT_EQ(split.size(), 2) << c.bits;
    EXPECT_EQ(split[0], c.left) << c.bits;
    EXPECT_EQ(split[1], c.right) << c.bits;
  }
  // No channels count as one.
  EXPECT_EQ(
      SplitChannels(Audio(5, 0, 16, QByteArray::fromHex("00010002")), AvtpAudioFormat{48000, 0, 16, false}),
      (QVector<QVector<int16_t>>{{1, 2}}));
}

TEST(AvtpAudioPcm, IsolateChannelZeroesTheOthers) {
  const QByteArray pcm =
      QByteArray::fromHex("1111222233331111222233334444");  // 3 ch x 16-bit, 2 frames + rest
  EXPECT_EQ(IsolateChannel(pcm, 3, 2, 1).toHex(), QByteArray("0000222200000000222200004444"));
  EXPECT_EQ(IsolateChannel(pcm, 3, 2, 3), pcm);   // outside 0..C-1
  EXPECT_EQ(IsolateChannel(pcm, 1, 2, 0), pcm);   // mono
  EXPECT_EQ(IsolateChannel(pcm, 3, 2, -1), pcm);  // all channels
}

TEST(AvtpAudioPcm, ResamplingKeepsTheTonesFrequency) {
  QByteArray pcm;
  for (int i = 0; i < 48000; ++i) {
    const auto v = qint16(std::lround(20000 * std::sin(2 * M_PI * 1000 * i / 48000.0)));
    char b[2];
    qToLittleEndian<qint16>(v, b);
    pcm.append(b, 2);
  }
  const QByteArray out = ResamplePcm16(pcm, 1, 48000, 44100);
  EXPECT_EQ(out.size(), 44099 * 2) << "trunc(48000 / (48000 / 44100.0)) frames";
  TempDir dir;
  const QString path = dir.path() + QStringLiteral("/r.wav");
  ASSERT_TRUE(WriteWavFile(path, out, 44100, 1, 16));
  const QString peak = RunPython(QStringLiteral("import wave,sys,numpy as np\nw=wave.open(sys.argv[1])\n"
                                                "x=np.frombuffer(w.readframes(w.getnframes()),dtype='<i2')\n"
                                                "s=np.abs(np.fft.rfft(x))\n"
                                                "print(round(np.argmax(s)*w.getframerate()/len(x)))"),
                                 {path});
  EXPECT_EQ(peak, QStringLiteral("1000"));
  // Same rates, no channels or an empty input come back unchanged.
  EXPECT_EQ(ResamplePcm16(pcm, 1, 48000, 48000), pcm);
  EXPECT_EQ(ResamplePcm16(pcm, 0, 48000, 44100), pcm);
  EXPECT_EQ(ResamplePcm16(QByteArray(), 1, 48000, 44100), QByteArray());
  // Two channels are interpolated each on its own.
  const QByteArray stereo = QByteArray::fromHex(
      "00000010"
      "6400f00f");  // (0, 4096), (100, 4080)
  EXPECT_EQ(ResamplePcm16(stereo, 2, 2, 4).toHex(), QByteArray("000000103200f80f6400f00f6400f00f"));
}

TEST(AvtpAudioPcm, FloatSamplesBecomeTheSameSineInInt32) {
  // A 32-bit float AAF stream, big-endian as it travels.
  QByteArray payload;
  QVector<double> truth;
  for (int i = 0; i < 480; ++i) {
    const float v = float(0.5 * std::sin(2 * M_PI * 1000 * i / 48000.0));
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    char b[4];
    qToBigEndian<quint32>(bits, b);
    payload.append(b, 4);
    truth << double(v);
  }
  const AvtpMediaStream stream = Audio(5, 1, 32, payload, kAafFormatFloat32);
  const AvtpAudioFormat format = ResolveAudioFormat(stream, nullptr);
  const QByteArray pcm = StreamPcm(stream, format);
  TempDir dir;
  const QString path = dir.path() + QStringLiteral("/f.wav");
  ASSERT_TRUE(WriteWavFile(path, pcm, format.rate, format.channels, format.bits));
  const QString read =
      RunPython(QStringLiteral("import wave,sys,struct\nw=wave.open(sys.argv[1])\n"
                               "n=w.getnframes()\nx=struct.unpack('<%di'%n,w.readframes(n))\n"
                               "print(w.getsampwidth(),n,' '.join(str(v) for v in x[:121:30]))"),
                {path});
  QStringList expected{QStringLiteral("4"), QStringLiteral("480")};
  for (int i = 0; i <= 120; i += 30) expected << QString::number(qint64(truth[i] * 2147483648.0));
  EXPECT_EQ(read, expected.join(QLatin1Char(' ')));
  // The waveform sees the same sine, and full scale is clipped, not wrapped.
  const auto split = SplitChannels(stream, format);
  EXPECT_EQ(split[0][12], 16384);                           // the crest, 0.5
  EXPECT_EQ(FloatSampleToInt32(0x3F800000u), INT32_MAX);    // 1.0
  EXPECT_EQ(FloatSampleToInt32(0xC0000000u), INT32_MIN);    // -2.0
  EXPECT_EQ(FloatSampleToInt32(0x7FC00000u), 0);            // NaN
  EXPECT_EQ(FloatSampleToInt32(0xBF000000u), -1073741824);  // -0.5
}

}  // namespace

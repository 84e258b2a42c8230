// AVTP media streams: frame reassembly, the stream scan and its cache, and
// the WAV, AVI and raw stream files, checked with cjpeg/djpeg, ffmpeg,
// ffprobe, python3's wave module and tshark.
#include "ethernet/media/AvtpStreamScan.h"
#include "ethernet/media/H264FrameAssembler.h"
#include "ethernet/media/MediaFileWriters.h"
#include "ethernet/media/MjpegFrameAssembler.h"
#include "ethernet/tests/AvtpTestPackets.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/tests/EthTestBytes.h"

#include "TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

using namespace avtptest;
using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

QString Tool(const char* name) { return QStandardPaths::findExecutable(QLatin1String(name)); }

QByteArray RunTool(const QString& program, const QStringList& args) {
  QByteArray out;
  QString error;
  EXPECT_TRUE(ethtest::RunProgram(program, args, &out, &error)) << error.toStdString();
  return out;
}

// The scan data of a baseline JPEG (after the SOS segment), its DQT tables in
// zig-zag order and its restart interval.
struct JpegParts {
  QByteArray scan;
  QByteArray tables;
  uint16_t restart = 0;
};

JpegParts SplitJpeg(const QByteArray& jpeg) {
  JpegParts parts;
  int i = 2;
  while (i + 4 <= jpeg.size()) {
    const uint8_t marker = uint8_t(jpeg[i + 1]);
    const int length = uint8_t(jpeg[i + 2]) << 8 | uint8_t(jpeg[i + 3]);
    if (marker == 0xDB) {
      for (int k = i + 4; k < i + 2 + length; k += 65) parts.tables += jpeg.mid(k + 1, 64);
    } else if (marker == 0xDD) {
      parts.restart = uint16_t(uint8_t(jpeg[i + 4]) << 8 | uint8_t(jpeg[i + 5]));
    } else if (marker == 0xDA) {
      parts.scan = jpeg.mid(i + 2 + length);
      return parts;
    }
    i += 2 + length;
  }
  return parts;
}

class AvtpMediaTest : public ::testing::Test {
 protected:
  TempDir dir_;
  QString Path(const char* name) { return dir_.path() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(AvtpMediaTest, QuantTablesAndHeader) {
  const QByteArray q50 = MakeJpegQuantTables(50);
  EXPECT_EQ(uint8_t(q50[0]), 16);
  EXPECT_EQ(uint8_t(q50[64]), 17);
  EXPECT_EQ(MakeJpegQuantTables(99), MakeJpegQuantTables(120));
  EXPECT_EQ(uint8_t(MakeJpegQuantTables(1)[10]), 255);
  EXPECT_TRUE(BuildJpegHeader(2, 64, 64, 0, q50).isEmpty());
  EXPECT_TRUE(BuildJpegHeader(0, 64, 64, 0, q50.left(127)).isEmpty());
  const QByteArray header = BuildJpegHeader(1, 320, 240, 4, q50);
  // SOI, DQT 134, DRI 6, SOF0 19, DHT 420, SOS 14.
  EXPECT_EQ(header.size(), 2 + 134 + 6 + 19 + 420 + 14);
  EXPECT_TRUE(header.contains(QByteArray::fromHex("ffc0001108") + Be16(240) + Be16(320) +
                              QByteArray::fromHex("03012200")));
  EXPECT_TRUE(header.contains(QByteArray::fromHex("ffdd00040004")));
  EXPECT_FALSE(BuildJpegHeader(0, 320, 240, 0, q50).contains(QByteArray::fromHex("ffdd")));
}

TEST_F(AvtpMediaTest, MjpegFragmentsAreReassembledToTheEncodersPixels) {
  const QString cjpeg = Tool("cjpeg"), djpeg = Tool("djpeg");
  ASSERT_FALSE(cjpeg.isEmpty() || djpeg.isEmpty()) << "cjpeg/djpeg (libjpeg-turbo-progs) are the reference";
  // A test picture with detail in every block.
  QImage picture(96, 64, QImage::Format_RGB888);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
  ASSERT_TRUE(picture.save(Path("in.ppm"), "PPM"));
  const struct {
    const char* sample;
    uint8_t type;
    int quality;
    int restart;
    bool in_band;
  } cases[] = {
      {"2x1", 0, 75, 0, false}, {"2x2", 1, 50, 0, false}, {"2x1", 0, 90, 2, false}, {"2x2", 1, 60, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 q%2 restart %3 in-band %4")
                     .arg(c.sample)
                     .arg(c.quality)
                     .arg(c.restart)
                     .arg(c.in_band)
                     .toStdString());
    QStringList args{QStringLiteral("-baseline"), QStringLiteral("-quality"), QString::number(c.quality),
                     QStringLiteral("-sample"), QLatin1String(c.sample) + QStringLiteral(",1x1,1x1")};
    if (c.restart) args << QStringLiteral("-restart") << QStringLiteral("%1B").arg(c.restart);
    args << Path("in.ppm");
    const QByteArray jpeg = RunTool(cjpeg, args);
    ASSERT_FALSE(jpeg.isEmpty());
    const JpegParts parts = SplitJpeg(jpeg);
    ASSERT_EQ(parts.tables.size(), 128);
    const int q = c.in_band ? 255 : c.quality;
    if (!c.in_band) {
      ASSERT_EQ(MakeJpegQuantTables(q), parts.tables) << "cjpeg scales the tables as RFC 2435 does";
    }

    MjpegFrameAssembler assembler;
    QByteArray frame;
    int32_t dropped = 0;
    const QList<QByteArray> fragments = MjpegFragments(parts.scan, c.type, q, 96, 64, 300, parts.restart,
                                                       c.in_band ? parts.tables : QByteArray());
    bool complete = false;
    for (int i = 0; i < fragments.size(); ++i)
      complete = assembler.Push(fragments[i], i == fragments.size() - 1, frame, dropped);
    ASSERT_TRUE(complete);
    EXPECT_EQ(dropped, 0);
    QFile out(Path("frame.jpg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(frame);
    out.close();
    QFile in(Path("in.jpg"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(jpeg);
    in.close();
    EXPECT_EQ(RunTool(djpeg, {QStringLiteral("-ppm"), Path("frame.jpg")}),
              RunTool(djpeg, {QStringLiteral("-ppm"), Path("in.jpg")}));
  }
}

TEST_F(AvtpMediaTest, MjpegLossAndHeaderCases) {
  const QByteArray scan(900, char(0x55));
  auto push_all = [](MjpegFrameAssembler& a, const QList<QByteArray>& fragments, int32_t& dropped,
                     int skip = -1) {
    QByteArray frame;
    int frames = 0;
    for (int i = 0; i < fragments.size(); ++i)
      if (i != skip) frames += a.Push(fragments[i], i == fragments.size() - 1, frame, dropped);
    return frames;
  };
  {
    SCOPED_TRACE("a lost middle fragment drops the frame once; the next frame comes through");
    MjpegFrameAssembler a;
    int32_t dropped = 0;
    const QList<QByteArray> f = MjpegFragments(scan, 0, 50, 64, 64, 200);
    EXPECT_EQ(push_all(a, f, dropped, 2), 0);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(push_all(a, f, dropped), 1);
    EXPECT_EQ(dropped, 1);
  }
  {
    SCOPED_TRACE("a first fragment while a frame is open drops the open one");
    MjpegFrameAssembler a;
    int32_t dropped = 0;
    QByteArray frame;
    const QList<QByteArray> f = MjpegFragments(scan, 0, 50, 64, 64, 200);
    a.Push(f[0], false, frame, dropped);
    EXPECT_EQ(push_all(a, f, dropped), 1);
    EXPECT_EQ(dropped, 1);
  }
  {
    SCOPED_TRACE("type 65: restart header, type 1, DRI and sampling 22");
    MjpegFrameAssembler a;
    int32_t dropped = 0;
    QByteArray frame;
    const QList<QByteArray> f = MjpegFragments(scan, 1, 50, 64, 64, 1000, 8);
    ASSERT_TRUE(a.Push(f[0], true, frame, dropped));
    EXPECT_TRUE(frame.contains(QByteArray::fromHex("ffdd00040008")));
    EXPECT_TRUE(frame.contains(QByteArray::fromHex("03012200")));
    EXPECT_TRUE(frame.endsWith(QByteArray::fromHex("ffd9")));
  }
  {
    SCOPED_TRACE("type 2 drops on its marker; in-band length 256 drops at once");
    MjpegFrameAssembler a;
    int32_t dropped = 0;
    QByteArray frame;
    EXPECT_FALSE(a.Push(MjpegFragments(scan, 2, 50, 64, 64, 1000)[0], true, frame, dropped));
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(
        a.Push(MjpegFragments(scan, 0, 255, 64, 64, 1000, 0, QByteArray(256, 1))[0], true, frame, dropped));
    EXPECT_EQ(dropped, 2);
    EXPECT_FALSE(a.Push(QByteArray(7, 0), true, frame, dropped));
    EXPECT_EQ(dropped, 2);
  }
}

TEST_F(AvtpMediaTest, H264Cases) {
  H264FrameAssembler a;
  QByteArray frame;
  int32_t dropped = 0;
  EXPECT_TRUE(a.Push(Bytes({0x65, 1, 2}), true, 200, frame, dropped)) << "the first packet never damages";
  EXPECT_EQ(frame, QByteArray::fromHex("0000000165") + Bytes({1, 2}));
  for (int s = 201; s <= 255; ++s) a.Push(Bytes({0x41, 9}), true, s, frame, dropped);
  EXPECT_TRUE(a.Push(Bytes({0x41, 9}), true, 0, frame, dropped)) << "255 to 0 is no loss";
  EXPECT_EQ(dropped, 0);
  EXPECT_FALSE(a.Push(Bytes({0x7C, 0x85, 1}), false, 1, frame, dropped));
  EXPECT_FALSE(a.Push(Bytes({0x41, 9}), true, 2, frame, dropped)) << "FU-A start without end";
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(a.Push(Bytes({0x78, 0}), true, 3, frame, dropped)) << "a 2-byte STAP-A adds nothing";
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(a.Push(Bytes({0x41}), false, 5, frame, dropped));
  EXPECT_FALSE(a.Push(Bytes({0x41}), true, 6, frame, dropped)) << "sequence 4 missing";
  EXPECT_EQ(dropped, 2);
  const QByteArray stap = Bytes({0x78}) + Be16(2) + Bytes({0x67, 1}) + Be16(1) + Bytes({0x68});
  ASSERT_TRUE(a.Push(stap, true, 7, frame, dropped));
  EXPECT_EQ(frame, QByteArray::fromHex("0000000167010000000168"));
}

// An x264 clip packetized as single NAL units, STAP-A and FU-A comes back
// byte for byte with ffprobe's frame count.
TEST_F(AvtpMediaTest, H264ClipReassemblesInEveryPacketization) {
  const QString ffmpeg = Tool("ffmpeg"), ffprobe = Tool("ffprobe");
  ASSERT_FALSE(ffmpeg.isEmpty() || ffprobe.isEmpty()) << "ffmpeg/ffprobe are the reference";
  RunTool(
      ffmpeg,
      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
       QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=10"), QStringLiteral("-frames:v"),
       QStringLiteral("12"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-bsf:v"),
       QStringLiteral("h264_mp4toannexb"), QStringLiteral("-f"), QStringLiteral("h264"), Path("clip.h264")});
  QFile file(Path("clip.h264"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray clip = file.readAll();
  const int frames =
      RunTool(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                        QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                        QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames"),
                        QStringLiteral("-of"), QStringLiteral("csv=p=0"), Path("clip.h264")})
          .trimmed()
          .toInt();
  ASSERT_EQ(frames, 12);
  // Access units: NAL units up to and including each slice (types 1 and 5).
  QList<QList<QByteArray>> units;
  QList<QByteArray> current;
  int start = clip.indexOf(QByteArray::fromHex("00000001"));
  while (start >= 0) {
    int next = clip.indexOf(QByteArray::fromHex("000001"), start + 4);
    int end = next < 0 ? clip.size() : (clip[next - 1] == 0 ? next - 1 : next);
    QByteArray nal = clip.mid(start + 4, end - start - 4);
    if (clip.mid(start, 4) != QByteArray::fromHex("00000001")) nal = clip.mid(start + 3, end - start - 3);
    current << nal;
    const int type = uint8_t(nal[0]) & 0x1F;
    if (type == 1 || type == 5) {
      units << current;
      current.clear();
    }
    start = next < 0 ? -1 : (clip[next - 1] == 0 ? next - 1 : next);
  }
  ASSERT_EQ(units.size(), 12);
  // The encoder writes three-byte start codes inside an access unit; the
  // reassembled stream writes four everywhere, which decoders take alike.
  QByteArray annex_b;
  for (const QList<QByteArray>& unit : units)
    for (const QByteArray& nal : unit) annex_b += QByteArray::fromHex("00000001") + nal;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode == 0 ? "single NAL units" : mode == 1 ? "STAP-A" : "FU-A");
    QVector<EthernetMediaPacket> packets;
    int seq = 0;
    for (int u = 0; u < units.size(); ++u) {
      QList<QByteArray> payloads;
      if (mode == 1 && units[u].size() > 1) {
        QByteArray stap = Bytes({0x18});
        for (int k = 0; k + 1 < units[u].size(); ++k)
          stap += Be16(uint32_t(units[u][k].size())) + units[u][k];
        payloads << stap << units[u].last();
      } else if (mode == 2) {
        for (const QByteArray& nal : units[u]) {
          if (nal.size() < 200) {
            payloads << nal;
            continue;
          }
          for (int o = 1; o < nal.size(); o += 150) {
            const bool first = o == 1, last = o + 150 >= nal.size();
            payloads << Bytes({(uint8_t(nal[0]) & 0xE0) | 28,
                               (first ? 0x80 : 0) | (last ? 0x40 : 0) | (uint8_t(nal[0]) & 0x1F)}) +
                            nal.mid(o, 150);
          }
        }
      } else {
        payloads = units[u];
      }
      for (int k = 0; k < payloads.size(); ++k)
        packets << Media(Cvf(0x0200AC5E00010001ull, uint8_t(seq++), 1, k == payloads.size() - 1, payloads[k]),
                         int64_t(packets.size() + 1) * 1000000);
    }
    const QVector<AvtpMediaStream> streams = ScanAvtpStreams(packets);
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].frame_offsets.size(), 12);
    EXPECT_EQ(streams[0].dropped_frames, 0);
    EXPECT_EQ(streams[0].payload, annex_b) << "every NAL unit comes back behind a four-byte start code";
  }
}

TEST_F(AvtpMediaTest, ScanCases) {
  QVector<EthernetMediaPacket> packets;
  const uint64_t audio = 0x10, mj = 0x20, jp = 0x30, h = 0x40;
  packets << Media(Aaf(audio, 0, 5, 2, 16, QByteArray(8, 1)), 50);
  packets << Media(Aaf(audio, 1, 5, 4, 16, QByteArray(8, 2)), 60);  // later channel count is ignored
  packets << Media(Cvf(jp, 0, 2, false, QByteArray(10, 'a')), 70);
  packets << Media(Cvf(jp, 1, 2, false, QByteArray(12, 'b')), 80);
  packets << Media(Cvf(h, 0, 1, true, Bytes({0x65, 1})), 90);
  packets << Media(Cvf(h, 1, 0, true, Bytes({0x41, 2})), 95);  // later MJPEG subtype: still H.264
  const QByteArray scan(300, char(0x33));
  const QList<QByteArray> f = MjpegFragments(scan, 0, 50, 64, 64, 200);
  packets << Media(Cvf(mj, 0, 0, false, f[0]), 10);  // out of time order: scanned first
  packets << Media(Cvf(mj, 1, 0, true, f[1]), 20);
  packets << Media(Cvf(mj, 2, 0, false, f[0]), 100);  // the capture ends inside this frame
  // stream_data_length 0 takes the rest of the PDU.
  QByteArray rest = Aaf(0x50, 0, 5, 1, 8, QByteArray(6, 7));
  rest[20] = 0;
  rest[21] = 0;
  packets << Media(rest, 100);
  int progress_calls = 0;
  const QVector<AvtpMediaStream> streams = ScanAvtpStreams(packets, [&](int, int) { ++progress_calls; });
  EXPECT_EQ(progress_calls, 1);
  ASSERT_EQ(streams.size(), 5);
  EXPECT_EQ(streams[0].stream_id, mj) << "first appearance by time";
  EXPECT_EQ(streams[0].frame_offsets.size(), 1);
  EXPECT_EQ(streams[0].dropped_frames, 1);
  EXPECT_EQ(streams[0].frame_times_ps, QVector<int64_t>{20});
  EXPECT_EQ(streams[1].stream_id, audio);
  EXPECT_EQ(streams[1].aaf_channels, 2);
  EXPECT_EQ(streams[1].payload, QByteArray(8, 1) + QByteArray(8, 2));
  EXPECT_EQ(streams[1].first_packet_time_ps, 50);
  EXPECT_EQ(streams[2].FrameBytes(1), QByteArray(12, 'b')) << "JPEG2000: one frame per packet";
  EXPECT_EQ(streams[3].cvf_format_subtype, 1);
  EXPECT_EQ(streams[3].frame_offsets.size(), 2);
  EXPECT_EQ(streams[4].payload, QByteArray(6, 7));
  EXPECT_TRUE(streams[0].FrameBytes(-1).isEmpty());
  EXPECT_TRUE(streams[0].FrameBytes(1).isEmpty());
}

TEST_F(AvtpMediaTest, CacheRoundTripAndRefusals) {
  QVector<EthernetMediaPacket> packets;
  packets << Media(Aaf(1, 0, 5, 2, 16, QByteArray(8, 1)), 5);
  packets << Media(Cvf(2, 0, 2, true, QByteArray(9, 'v')), 6);
  packets << Media(Cvf(3, 0, 2, true, QByteArray(9, 'w')), 7);
  const QVector<AvtpMediaStream> streams = ScanAvtpStreams(packets);
  const QString path = StreamCachePath(dir_.path());
  ASSERT_TRUE(path.endsWith(QStringLiteral("/EthernetMediaExport_tmp/stream_cache.bin")));
  ASSERT_TRUE(WriteStreamCache(path, streams));
  QVector<AvtpMediaStream> loaded;
  ASSERT_TRUE(ReadStreamCache(path, loaded));
  ASSERT_EQ(loaded.size(), 3);
  EXPECT_EQ(loaded[2].payload, streams[2].payload);
  EXPECT_EQ(loaded[2].frame_times_ps, streams[2].frame_times_ps);
  EXPECT_EQ(loaded[0].aaf_channels, 2);

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  file.close();
  auto load = [&](const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    QVector<AvtpMediaStream> kept{AvtpMediaStream()};
    const bool ok = ReadStreamCache(path, kept);
    return ok ? kept.size() : -1;
  };
  QByteArray version4 = whole;
  version4[5] = 4;
  EXPECT_EQ(load(version4), -1);
  EXPECT_EQ(load(whole.left(whole.size() - 10)), -1) << "cut in the third entry";
  QByteArray huge = whole;
  huge[6] = 0x7F;  // stream count far beyond the file
  EXPECT_EQ(load(huge), -1);
  QByteArray payload_claim = whole;
  payload_claim[10 + 29] = 0x7F;  // the first payload claims ~2 GB
  EXPECT_EQ(load(payload_claim), -1);
  ASSERT_TRUE(WriteStreamCache(path, {}));
  QVector<AvtpMediaStream> empty{AvtpMediaStream()};
  EXPECT_TRUE(ReadStreamCache(path, empty));
  EXPECT_TRUE(empty.isEmpty());
}

TEST_F(AvtpMediaTest, WavFilesReadByPythonAndBack) {
  const QByteArray pcm = QByteArray::fromHex("0102030405060708090a0b0c");
  ASSERT_TRUE(WriteWavFile(Path("a.wav"), pcm, 48000, 2, 24));
  QByteArray out;
  QString error;
  ASSERT_TRUE(ethtest::RunProgram(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import wave,sys\nw=wave.open(sys.argv[1])\n"
                      "print(w.getframerate(),w.getnchannels(),w.getsampwidth(),w.readframes(9).hex())"),
       Path("a.wav")},
      &out, &error))
      << error.toStdString();
  EXPECT_EQ(out.trimmed(), QByteArray("48000 2 3 0102030405060708090a0b0c"));
  QByteArray back;
  int32_t rate = 0, channels = 0, bits = 0;
  ASSERT_TRUE(ReadWavFile(Path("a.wav"), back, rate, channels, bits));
  EXPECT_EQ(back, pcm);
  EXPECT_EQ(bits, 24);
  // "fmt " after "data" is still found; data past the end and short files are refused.
  QByteArray swapped = QByteArray("RIFF") + QByteArray(4, 0) + "WAVE" + "data" +
                       QByteArray::fromHex("04000000") + "abcd" + "fmt " + QByteArray::fromHex("10000000") +
                       QByteArray::fromHex("0100010044ac0000885801000200100000");
  QFile f(Path("b.wav"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(swapped.left(swapped.size() - 1));
  f.close();
  ASSERT_TRUE(ReadWavFile(Path("b.wav"), back, rate, channels, bits));
  EXPECT_EQ(back, QByteArray("abcd"));
  EXPECT_EQ(rate, 44100);
  QByteArray past = swapped;
  past[16] = 100;
  QFile g(Path("c.wav"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(past);
  g.close();
  EXPECT_FALSE(ReadWavFile(Path("c.wav"), back, rate, channels, bits));
  QFile h(Path("d.wav"));
  ASSERT_TRUE(h.open(QIODevice::WriteOnly));
  h.write("RIFF\0\0\0\0WAVEdat", 19);
  h.close();
  EXPECT_FALSE(ReadWavFile(Path("d.wav"), back, rate, channels, bits));
}

AviExportInputs MjpegInputs(int frames, int64_t interval_ms) {
  AviExportInputs in;
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  in.video_selected = true;
  in.video_is_mjpeg = true;
  for (int i = 0; i < frames; ++i) {
    in.frames << jpeg;
    in.frame_times_ms << i * interval_ms;
  }
  in.video_start_ms = 0;
  in.frame_interval_ms = interval_ms;
  in.video_end_ms = (frames - 1) * interval_ms + interval_ms;
  in.total_ms = in.video_end_ms;
  return in;
}

TEST_F(AvtpMediaTest, AviFilesPlayInFfmpeg) {
  const QString ffprobe = Tool("ffprobe"), ffmpeg = Tool("ffmpeg");
  ASSERT_FALSE(ffprobe.isEmpty() || ffmpeg.isEmpty());
  AviExportInputs in = MjpegInputs(10, 100);
  in.audio_selected = true;
  in.rate = 48000;
  in.channels = 2;
  in.bits = 16;
  in.pcm = QByteArray(48000 * 4 / 2, 1);  // 500 ms
  in.audio_start_ms = 500;
  QString error;
  ASSERT_TRUE(WriteAviFile(Path("a.avi"), in, error)) << error.toStdString();
  const QByteArray streams = RunTool(
      ffprobe,
      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
       QStringLiteral("-show_entries"),
       QStringLiteral("stream=codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,channels"),
       QStringLiteral("-of"), QStringLiteral("compact=p=0:nk=1"), Path("a.avi")});
  EXPECT_TRUE(streams.contains("mjpeg|64|48|10/1|11")) << streams.constData();
  EXPECT_TRUE(streams.contains("pcm_s16le|48000|2")) << streams.constData();
  QByteArray quiet;
  ASSERT_TRUE(
      ethtest::RunProgram(ffmpeg,
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), Path("a.avi"),
                           QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                          &quiet, &error));
  EXPECT_TRUE(quiet.trimmed().isEmpty()) << quiet.constData();
  QFile file(Path("a.avi"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray avi = file.readAll();
  EXPECT_EQ(qFromLittleEndian<quint32>(avi.constData() + 16), 294u);
  // 500 ms of silence at 48000 Hz, 2 ch, 16 bit comes first.
  const int movi = avi.indexOf("movi");
  const int first_audio = avi.indexOf("01wb", movi);
  ASSERT_GT(first_audio, 0);
  EXPECT_EQ(avi.mid(first_audio + 8, 16), QByteArray(16, 0));

  const struct {
    int frames;
    int64_t interval;
    uint32_t rv;
    uint32_t us;
  } rates[] = {{1, 100, 15000, 66666}, {3, 1, 120000, 8333}, {3, 5000, 1000, 1000000}};
  for (const auto& r : rates) {
    AviExportInputs v = MjpegInputs(r.frames, r.interval);
    ASSERT_TRUE(WriteAviFile(Path("r.avi"), v, error)) << error.toStdString();
    QFile f(Path("r.avi"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 32), r.us) << r.frames << "/" << r.interval;
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 108 + 24), r.rv);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 16), 192u);
  }
  AviExportInputs zero = MjpegInputs(1, 100);
  zero.total_ms = 0;
  ASSERT_TRUE(WriteAviFile(Path("z.avi"), zero, error));
  QFile z(Path("z.avi"));
  ASSERT_TRUE(z.open(QIODevice::ReadOnly));
  EXPECT_EQ(qFromLittleEndian<quint32>(z.readAll().constData() + 48), 1u) << "duration 0: one slot";

  AviExportInputs h264 = MjpegInputs(2, 100);
  h264.video_is_mjpeg = false;
  EXPECT_FALSE(WriteAviFile(Path("h.avi"), h264, error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Only MJPEG video")));
  EXPECT_FALSE(QFile::exists(Path("h.avi")));
  AviExportInputs none;
  EXPECT_FALSE(WriteAviFile(Path("n.avi"), none, error));
  EXPECT_EQ(error, QStringLiteral("Select a video stream first."));
}

TEST_F(AvtpMediaTest, AShortAviWriteDeletesThePartialFile) {
  AviExportInputs in = MjpegInputs(200, 40);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit limit = old;
  limit.rlim_cur = 20000;
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  QString error;
  const bool ok = WriteAviFile(Path("big.avi"), in, error);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, QStringLiteral("Failed to write the output file."));
  EXPECT_FALSE(QFile::exists(Path("big.avi")));
}

// The generated stream packets carry what tshark reads as their stream id,
// rate, bit depth, sequence number and M bit.
TEST_F(AvtpMediaTest, GeneratedPacketsReadAsIntendedByTshark) {
  QList<QByteArray> frames;
  auto frame = [](const QByteArray& avtp) {
    return QByteArray::fromHex("91e0f000fe00") + QByteArray::fromHex("020000000001") + Be16(0x22F0) + avtp;
  };
  frames << frame(Aaf(0x0200AC5E00010001ull, 7, 5, 2, 16, QByteArray(8, 1)));
  frames << frame(Cvf(0x0200AC5E00010002ull, 9, 0, true, QByteArray(16, 2)));
  ASSERT_TRUE(ethtest::WritePcap(Path("m.pcap"), frames));
  QStringList args = ethtest::TsharkBaseArgs(Path("m.pcap"));
  args << QStringLiteral("-T") << QStringLiteral("fields") << QStringLiteral("-e")
       << QStringLiteral("aaf.stream_id") << QStringLiteral("-e") << QStringLiteral("aaf.nominal_sample_rate")
       << QStringLiteral("-e") << QStringLiteral("aaf.bit_depth") << QStringLiteral("-e")
       << QStringLiteral("aaf.seqnum") << QStringLiteral("-e") << QStringLiteral("cvf.stream_id")
       << QStringLiteral("-e") << QStringLiteral("cvf.seqnum") << QStringLiteral("-e")
       << QStringLiteral("cvf.marker_bit");
  const QList<QByteArray> lines = RunTool(ethtest::Tshark(), args).split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QByteArray("0x0200ac5e00010001\t0x0005\t16\t7\t\t\t"));
  EXPECT_EQ(lines[1], QByteArray("\t\t\t\t0x0200ac5e00010002\t9\t1"));
}

}  // namespace
